#include "store/database.h"
#include "store/exact_text.h"
#include "store/raw_handle.h"
#include "store/raw_statement.h"
#include "store/readable_text.h"
#include "store/sql.h"
#include "support/temp_program_folder.h"

#include <QSqlQuery>
#include <QTest>

using testing_support::TempProgramFolder;

namespace {

QString units(std::initializer_list<char16_t> list) {
    QString text;
    for (const char16_t unit : list)
        text.append(QChar(unit));
    return text;
}

// What Qt's driver hands back for the only row of the scratch table.
QString readThroughQt(const QSqlDatabase& db) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT t FROM Scratch")) || !query.next())
        return QStringLiteral("<unread>");
    return query.value(0).toString();
}

// The stored bytes of the only row of the scratch table.
QByteArray storedBytes(const QSqlDatabase& db) {
    store::RawStatement row(store::rawHandle(db), QStringLiteral("SELECT t FROM Scratch"));
    return row.step() == store::RawStatement::Step::Row ? row.text(0).toByteArray()
                                                        : QByteArray("<unread>");
}

} // namespace

// The store's one text rule: every text that enters the store takes the form Qt's SQLite
// driver hands back, so a name read from the store finds its rows again.
class TestReadableText : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void storedBytesAreReadableExactlyWhenQtReadsThemBack_data();
    void storedBytesAreReadableExactlyWhenQtReadsThemBack();
    void everyWayOfBindingStoresTheReadableForm_data();
    void everyWayOfBindingStoresTheReadableForm();

private:
    std::unique_ptr<TempProgramFolder> folder_;
};

void TestReadableText::initTestCase() {
    folder_ = std::make_unique<TempProgramFolder>();
    QVERIFY(folder_->isValid());
    QVERIFY(store::execute(Funkcije::Main_Database(),
                           QStringLiteral("CREATE TEMP TABLE Scratch (t TEXT)")));
}

void TestReadableText::init() {
    QVERIFY(store::execute(Funkcije::Main_Database(), QStringLiteral("DELETE FROM Scratch")));
}

void TestReadableText::cleanupTestCase() {
    folder_.reset();
}

void TestReadableText::storedBytesAreReadableExactlyWhenQtReadsThemBack_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("readable");

    QTest::newRow("ASCII") << QByteArray("News 24") << true;
    QTest::newRow("Cyrillic") << QByteArray("\xD0\x9F\xD0\xB5\xD1\x80\xD0\xB2\xD1\x8B\xD0\xB9")
                              << true;
    QTest::newRow("Turkish dotted capital I and sharp s")
        << QByteArray("\xC4\xB0stanbul Stra\xC3\x9F"
                      "e")
        << true;
    QTest::newRow("leading U+FEFF") << QByteArray("\xEF\xBB\xBFNews") << true;
    QTest::newRow("U+FFFD") << QByteArray("\xEF\xBF\xBDNews") << true;
    QTest::newRow("Hangul just below the surrogates") << QByteArray("\xED\x9F\xBF") << true;
    QTest::newRow("four bytes") << QByteArray("TV \xF0\x9F\x93\xBA") << true;
    QTest::newRow("noncharacter U+FDD0") << QByteArray("\xEF\xB7\x90") << true;
    QTest::newRow("noncharacter U+1FFFE") << QByteArray("\xF0\x9F\xBF\xBE") << true;
    QTest::newRow("highest character") << QByteArray("\xF4\x8F\xBF\xBF") << true;
    QTest::newRow("a zero byte inside") << QByteArray("a\0b", 3) << true;
    QTest::newRow("U+FFFE") << QByteArray("\xEF\xBF\xBENews") << false;
    QTest::newRow("U+FFFE at the end") << QByteArray("News\xEF\xBF\xBE") << false;
    QTest::newRow("U+FFFF") << QByteArray("\xEF\xBF\xBFNews") << false;
    QTest::newRow("lone surrogate") << QByteArray("a\xED\xA0\x80"
                                                  "b")
                                    << false;
    QTest::newRow("surrogate pair in three-byte halves")
        << QByteArray("\xED\xA0\xBD\xED\xB3\xBA") << false;
    QTest::newRow("overlong zero") << QByteArray("a\xC0\x80") << false;
    QTest::newRow("overlong slash in three bytes") << QByteArray("\xE0\x80\xAF") << false;
    QTest::newRow("overlong U+07FF") << QByteArray("\xE0\x9F\xBF") << false;
    QTest::newRow("overlong four bytes") << QByteArray("\xF0\x8F\xBF\xBF") << false;
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
    QTest::newRow("lone continuation byte") << QByteArray("a\x80") << false;
    QTest::newRow("cut sequence") << QByteArray("a\xE2\x82") << false;
    QTest::newRow("byte F8") << QByteArray("\xF8\x88\x80\x80\x80") << false;
}

// Tied to the driver itself: bytes the rule calls readable come back as the characters
// they encode, and every other form comes back as something else.
void TestReadableText::storedBytesAreReadableExactlyWhenQtReadsThemBack() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, readable);
    const QSqlDatabase db = Funkcije::Main_Database();
    store::RawStatement insert(store::rawHandle(db),
                               QStringLiteral("INSERT INTO Scratch VALUES (?)"));
    QVERIFY(insert.bind(1, QVariant(bytes)));
    QCOMPARE(insert.step(), store::RawStatement::Step::Done);
    QCOMPARE(storedBytes(db), bytes);
    QCOMPARE(store::isReadableUtf8(bytes), readable);
    QCOMPARE(readThroughQt(db).toUtf8() == bytes, readable);
    // The store's raw decoding agrees with Qt's on every readable text.
    if (readable)
        QCOMPARE(store::storedText(bytes), readThroughQt(db));
}

void TestReadableText::everyWayOfBindingStoresTheReadableForm_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("readable");

    const QString mark = units({0xFEFF});
    const QString replacement = units({0xFFFD});
    QTest::newRow("plain") << QStringLiteral("News") << QStringLiteral("News");
    QTest::newRow("Turkish and Cyrillic")
        << QStringLiteral(u"İstanbul Первый") << QStringLiteral(u"İstanbul Первый");
    QTest::newRow("leading U+FEFF kept") << mark + "News" << mark + "News";
    QTest::newRow("U+FFFD kept") << replacement + "News" << replacement + "News";
    QTest::newRow("emoji pair kept") << QStringLiteral(u"TV 📺") << QStringLiteral(u"TV 📺");
    QTest::newRow("leading U+FFFE") << units({0xFFFE}) + "News" << replacement + "News";
    QTest::newRow("U+FFFE inside") << "Ne" + units({0xFFFE}) + "ws"
                                   << "Ne" + replacement + "ws";
    QTest::newRow("U+FFFF at the end") << "News" + units({0xFFFF}) << "News" + replacement;
    QTest::newRow("lone high surrogate") << "a" + units({0xD83D}) + "b"
                                         << "a" + replacement + "b";
    QTest::newRow("lone low surrogate at the end") << "a" + units({0xDCFA}) << "a" + replacement;
    QTest::newRow("pair reversed") << units({0xDCFA, 0xD83D}) << replacement + replacement;
    QTest::newRow("leading U+FEFF, then U+FFFE")
        << mark + units({0xFFFE}) + "News" << mark + replacement + "News";
}

// Through a statement of the store (plain and exact), a raw statement and a grid's exact
// value, a text is stored in the form Qt reads back, and that form is the rule's.
void TestReadableText::everyWayOfBindingStoresTheReadableForm() {
    QFETCH(QString, text);
    QFETCH(QString, readable);
    QCOMPARE(store::readableText(text), readable);
    QVERIFY(store::isReadableText(readable));
    QCOMPARE(store::readableText(readable), readable);

    const QSqlDatabase db = Funkcije::Main_Database();
    const auto stored = [&](const char* how) {
        if (readThroughQt(db) != readable || storedBytes(db) != readable.toUtf8())
            qWarning("%s: read back \"%s\"", how, qPrintable(readThroughQt(db)));
        const bool same = readThroughQt(db) == readable && storedBytes(db) == readable.toUtf8();
        return store::execute(db, QStringLiteral("DELETE FROM Scratch")) && same;
    };
    // A plain binding loses a leading U+FEFF (SQLite takes it for a byte-order mark); names
    // that may start with one are bound exactly.
    if (!text.startsWith(QChar(0xFEFF))) {
        QVERIFY(store::execute(db, QStringLiteral("INSERT INTO Scratch VALUES (?)"), {text}));
        QVERIFY(stored("plain"));
    }
    const QString exactInsert =
        QStringLiteral("INSERT INTO Scratch VALUES (%1)").arg(QLatin1String(store::kExactText));
    QVERIFY(store::execute(db, exactInsert, {store::exactText(text)}));
    QVERIFY(stored("exact"));
    store::RawStatement insert(store::rawHandle(db),
                               QStringLiteral("INSERT INTO Scratch VALUES (?)"));
    QVERIFY(insert.bind(1, QVariant(text)));
    QCOMPARE(insert.step(), store::RawStatement::Step::Done);
    QVERIFY(stored("raw"));
    // And a name that was stored so is found by the text Qt read for it.
    QVERIFY(store::execute(db, exactInsert, {store::exactText(text)}));
    QCOMPARE(store::scalar(db,
                           QStringLiteral("SELECT COUNT(*) FROM Scratch WHERE t = %1")
                               .arg(QLatin1String(store::kExactText)),
                           {store::exactText(readThroughQt(db))})
                 .toInt(),
             1);
}

QTEST_GUILESS_MAIN(TestReadableText)
#include "test_readable_text.moc"
