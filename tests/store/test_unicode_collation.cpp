// The store's case rule compares most texts character by character as it decodes them and
// hands the rest to a full UTF-16 comparison. These tests hold the two to the same order.
#include "store/database.h"
#include "store/raw_handle.h"
#include "support/temp_program_folder.h"

#include <QRandomGenerator>
#include <QStringDecoder>
#include <QTest>
#include <sqlite3.h>

using testing_support::TempProgramFolder;

namespace {

int sign(int value) {
    return (value > 0) - (value < 0);
}

// The order by the full comparison: the identical start of the two texts skipped (back
// to the start of the character it ends in, in either text), the rests decoded, a mark at
// their start kept, and compared without regard to case.
int fullOrder(const QByteArray& a, const QByteArray& b) {
    qsizetype start = 0;
    while (start < a.size() && start < b.size() && a[start] == b[start])
        ++start;
    if (start == a.size() && start == b.size())
        return 0;
    auto continues = [&](qsizetype at) {
        auto continuation = [](char byte) {
            return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
        };
        return (at < a.size() && continuation(a[at])) || (at < b.size() && continuation(b[at]));
    };
    while (start > 0 && continues(start))
        --start;
    constexpr auto flags =
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
    QStringDecoder decodeA(QStringConverter::Utf8, flags);
    QStringDecoder decodeB(QStringConverter::Utf8, flags);
    const QString restA = decodeA(QByteArrayView(a).sliced(start));
    const QString restB = decodeB(QByteArrayView(b).sliced(start));
    return sign(QString::compare(restA, restB, Qt::CaseInsensitive));
}

// Pieces the texts are made of: ASCII in both cases, letters of the basic plane whose
// folding differs from their lower case or reaches ASCII (Kelvin sign, long s, final
// sigma, dotted I), a mark, letters beyond the basic plane, and bad sequences.
const QList<QByteArray>& pieces() {
    static const QList<QByteArray> list = {
        "a",
        "A",
        "b",
        "B",
        "k",
        "K",
        "s",
        "S",
        "z",
        "0",
        "9",
        " ",
        "|",
        "-",
        "~",
        "\xC3\xA9",         // é
        "\xC3\x89",         // É
        "\xC3\x9F",         // ß
        "\xC4\x8C",         // Č
        "\xC4\x8D",         // č
        "\xC5\xBF",         // ſ
        "\xC4\xB0",         // İ
        "\xC4\xB1",         // ı
        "\xCE\xA3",         // Σ
        "\xCF\x83",         // σ
        "\xCF\x82",         // ς
        "\xD0\x96",         // Ж
        "\xD0\xB6",         // ж
        "\xE1\xBA\x9E",     // ẞ
        "\xE2\x84\xAA",     // Kelvin sign
        "\xE4\xB8\xAD",     // 中
        "\xEF\xBB\xBF",     // mark
        "\xEF\xBC\xA1",     // fullwidth A
        "\xEF\xBD\x81",     // fullwidth a
        "\xF0\x90\x90\x80", // Deseret capital long I
        "\xF0\x90\x90\xA8", // its small letter
        "\xF0\x9F\x98\x80", // emoji
        "\xFF",
        "\xC3",
        "\xE2\x84",
        "\xC0\xAF",
        "\xE0\x80\x80",
        "\xED\xA0\x80",
        "\x80",
    };
    return list;
}

QByteArray randomText(QRandomGenerator& random, const QByteArray& start) {
    QByteArray text = start;
    const int count = random.bounded(0, 6);
    for (int i = 0; i < count; ++i)
        text += pieces()[random.bounded(int(pieces().size()))];
    return text;
}

// The order the store gives two texts, through its NOCASE collation.
class StoreOrder {
public:
    explicit StoreOrder(const QSqlDatabase& db) {
        sqlite3_prepare_v2(store::rawHandle(db),
                           "SELECT (?1 > ?2 COLLATE NOCASE) - (?1 < ?2 COLLATE NOCASE)", -1,
                           &statement_, nullptr);
    }
    ~StoreOrder() { sqlite3_finalize(statement_); }
    bool isValid() const { return statement_ != nullptr; }

    int operator()(const QByteArray& a, const QByteArray& b) {
        sqlite3_bind_text(statement_, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(statement_, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        const int order =
            sqlite3_step(statement_) == SQLITE_ROW ? sqlite3_column_int(statement_, 0) : 99;
        sqlite3_reset(statement_);
        return order;
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

} // namespace

class TestUnicodeCollation : public QObject {
    Q_OBJECT

private slots:
    void orderOfChosenPairs_data();
    void orderOfChosenPairs();
    void characterWalkAgreesWithFullComparison();
};

void TestUnicodeCollation::orderOfChosenPairs_data() {
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");

    QTest::newRow("ascii case") << QByteArray("Sport HD") << QByteArray("sport hd");
    QTest::newRow("ascii order") << QByteArray("News 2") << QByteArray("news 10");
    QTest::newRow("prefix") << QByteArray("UK | Kino") << QByteArray("uk | kino 1");
    QTest::newRow("cyrillic case")
        << QByteArray("\xD0\x96\xD0\xB0") << QByteArray("\xD0\xB6\xD0\x90");
    QTest::newRow("two scripts") << QByteArray("UK | \xD0\x9C\xD0\xB8\xD1\x80")
                                 << QByteArray("UK | \xCE\xA3\xCE\xBA");
    QTest::newRow("kelvin sign") << QByteArray("\xE2\x84\xAA") << QByteArray("k");
    QTest::newRow("final sigma") << QByteArray("\xCF\x82") << QByteArray("\xCE\xA3");
    QTest::newRow("beyond the basic plane")
        << QByteArray("x\xF0\x90\x90\x80") << QByteArray("X\xF0\x90\x90\xA8");
    QTest::newRow("emoji against a basic letter")
        << QByteArray("a\xF0\x9F\x98\x80") << QByteArray("a\xEF\xBD\x81");
    QTest::newRow("bad byte") << QByteArray("ab\xFF") << QByteArray("AB\xFE");
    QTest::newRow("cut sequence") << QByteArray("a\xC3") << QByteArray("a\xC3\xA9");
    QTest::newRow("surrogate bytes") << QByteArray("\xED\xA0\x80") << QByteArray("\xEF\xBF\xBD");
    QTest::newRow("mark inside") << QByteArray("0\xEF\xBB\xBF") << QByteArray("0x");
}

void TestUnicodeCollation::orderOfChosenPairs() {
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    TempProgramFolder folder;
    StoreOrder order(Funkcije::Main_Database());
    QVERIFY(order.isValid());
    QCOMPARE(order(a, b), fullOrder(a, b));
    QCOMPARE(order(b, a), fullOrder(b, a));
}

// Random texts with shared starts of every kind, so the walk begins inside or after
// multi-byte characters, meets every piece first, and ends on either side.
void TestUnicodeCollation::characterWalkAgreesWithFullComparison() {
    TempProgramFolder folder;
    StoreOrder order(Funkcije::Main_Database());
    QVERIFY(order.isValid());
    QRandomGenerator random(20261214);
    for (int i = 0; i < 20000; ++i) {
        const QByteArray start = randomText(random, QByteArray());
        const QByteArray a = randomText(random, start);
        const QByteArray b = randomText(random, start);
        const int expected = fullOrder(a, b);
        if (order(a, b) != expected || order(b, a) != -expected)
            QFAIL(qPrintable(
                QStringLiteral("%1 / %2 should be %3")
                    .arg(QString::fromLatin1(a.toHex(' ')), QString::fromLatin1(b.toHex(' ')))
                    .arg(expected)));
    }
}

QTEST_GUILESS_MAIN(TestUnicodeCollation)
#include "test_unicode_collation.moc"
