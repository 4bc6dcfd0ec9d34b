// The logo archive without windows: the export of the playlist's logos into the user's
// archive, the import of archived logos by tvg-name prefix, and the name index behind it.
#include "support/playlist_fixture.h"
#include "support/sql_fixture.h"
#include "support/temp_program_folder.h"

#include "logos/logo_archive.h"
#include "logos/prefix_index.h"
#include "store/database.h"
#include "store/logo_file.h"
#include "store/sql.h"

#include <QSqlQuery>
#include <QtTest>

#include <memory>

using playlist_fixture::Channel;
using testing_support::TempProgramFolder;

namespace {

QSqlDatabase mainDb() {
    return Funkcije::Main_Database();
}

// "Grupa|TVGname|Logo" per row of a logo table, in table order.
QStringList logoRows(const QSqlDatabase& logoDb, const QString& table) {
    // Each row also carries izberi, the tick column, as a fourth field, so the expected rows end
    // in "|0".
    QStringList rows;
    QSqlQuery query = testing_support::mustRun(
        logoDb,
        QStringLiteral("SELECT Grupa, TVGname, Logo, izberi FROM %1 ORDER BY rowid").arg(table));
    while (query.next())
        rows << QStringLiteral("%1|%2|%3|%4")
                    .arg(query.value(0).toString(), query.value(1).toString(),
                         query.value(2).toString(), query.value(3).toString());
    return rows;
}

// Every row goes to group G. The QVariant parameters let a test pass NULL as well as text.
void addArchiveRow(const QSqlDatabase& logoDb, const QString& table, const QVariant& tvgname,
                   const QVariant& logo) {
    testing_support::mustExecute(
        logoDb,
        QStringLiteral("INSERT INTO %1 (Grupa, TVGname, Logo) VALUES ('G', ?, ?)").arg(table),
        {tvgname, logo});
}

// A channel of group "G" with a tvg-name and a logo ("<null>" stores NULL).
void addChannel(const QString& name, const QString& tvgname, const QString& logo, qint64 broj) {
    // "<null>" stores NULL. Any other text, the empty one included, is stored as text.
    auto value = [](const QString& text) {
        if (text == QStringLiteral("<null>"))
            return QVariant();
        // A null text would be stored as NULL; these are the empty text.
        return text.isEmpty() ? QVariant(QStringLiteral("")) : QVariant(text);
    };
    Channel channel;
    channel.grupa = QStringLiteral("G");
    channel.name = name;
    channel.tvgname = value(tvgname);
    channel.logo = value(logo);
    channel.broj = broj;
    playlist_fixture::addChannel(mainDb(), channel);
}

// The logo of every channel, "name=logo" in table order ("<null>" for NULL).
QString channelLogos() {
    // Rows follow rowid, which is the order the channels were added in.
    QStringList logos;
    QSqlQuery query = testing_support::mustRun(
        mainDb(), QStringLiteral("SELECT name, logo FROM Playlist ORDER BY rowid"));
    while (query.next())
        logos << query.value(0).toString() + QLatin1Char('=') +
                     (query.value(1).isNull() ? QStringLiteral("<null>")
                                              : query.value(1).toString());
    return logos.join(QLatin1Char(' '));
}

} // namespace

// init() gives each test a fresh folder and an open logo.mdb. cleanup() closes the archive before
// removing the folder.
class TestLogoArchive : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void exportTakesLogosOfLiveGroups();
    void exportFailureKeepsTheArchive();

    void importByPrefix_data();
    void importByPrefix();
    void importUsesTheShippedSetOnlyWhileTheUserArchiveIsEmpty();
    void importWithAMissingTableChangesNothing();

    void prefixIndexTakesTheFirstName();

private:
    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<store::LogoFile> logo_;
};

void TestLogoArchive::init() {
    folder_ = std::make_unique<TempProgramFolder>();
    QVERIFY(folder_->isValid());
    logo_ = std::make_unique<store::LogoFile>();
    QVERIFY2(logo_->isOpen(), qPrintable(logo_->error()));
}

void TestLogoArchive::cleanup() {
    logo_.reset();
    folder_.reset();
}

void TestLogoArchive::exportTakesLogosOfLiveGroups() {
    const QSqlDatabase db = mainDb();
    // This hand-made row is gone after the export, so the export replaces the whole of Logo_User
    // rather than adding to it.
    addArchiveRow(logo_->database(), QStringLiteral("Logo_User"), QStringLiteral("Made by hand"),
                  QStringLiteral("x.png"));
    playlist_fixture::addGroups(
        db, QStringLiteral("Sport:2 News:1 Films:3:VOD Radio:4:Radio Mixed:5:Live/VOD Old:0"));
    auto add = [&](const char* group, const char* tvgname, const QVariant& logo, qint64 broj,
                   const char* type = "Live") {
        Channel channel;
        channel.grupa = QString::fromUtf8(group);
        channel.name = QString::fromUtf8(tvgname);
        channel.tvgname = QString::fromUtf8(tvgname);
        channel.logo = logo;
        channel.broj = broj;
        channel.type = QString::fromUtf8(type);
        playlist_fixture::addChannel(db, channel);
    };
    // S2 is added before S1 but has the higher number.
    add("Sport", "S2", QStringLiteral("s2.png"), 4);
    add("Sport", "S1", QStringLiteral("s1.png"), 3);
    add("Sport", "Sradio", QStringLiteral("radio.png"), 5, "Radio");
    add("Sport", "Snone", QStringLiteral(""), 6);
    add("Sport", "Sbracket", QStringLiteral("["), 7);
    add("Sport", "Sbrackets", QStringLiteral("[]"), 8);
    add("Sport", "Snull", QVariant(), 9);
    add("news", "N1", QStringLiteral("n1.png"), 1);
    add("Films", "F1", QStringLiteral("f.png"), 10, "VOD");
    add("Radio", "R1", QStringLiteral("r.png"), 11, "Radio");
    add("Mixed", "M1", QStringLiteral("m.png"), 12);
    add("Old", "O1", QStringLiteral("o.png"), 13);

    // The expected rows show that only Sport and News are exported; VOD, Radio, "Live/VOD" and the
    // group numbered 0 are left out. Rows follow the group number, then the channel number, and
    // keep the channel's own group spelling, "news". The Radio-type channel of a Live group is
    // included, while empty, "[", "[]" and NULL logos are dropped.
    const store::CommandOutcome exported = logos::exportToArchive(db, logo_->database());
    QVERIFY2(exported.ok, qPrintable(exported.error));
    const QStringList expected{
        QStringLiteral("news|N1|n1.png|0"),
        QStringLiteral("Sport|S1|s1.png|0"),
        QStringLiteral("Sport|S2|s2.png|0"),
        QStringLiteral("Sport|Sradio|radio.png|0"),
    };
    QCOMPARE(logoRows(logo_->database(), QStringLiteral("Logo_User")), expected);
    QCOMPARE(exported.rows, qint64(expected.size()));
    // The editor's group list is left alone; it is rebuilt when the editor opens.
    QCOMPARE(testing_support::tableDump(logo_->database(), QStringLiteral("Logo_Grupa")),
             QString());
}

void TestLogoArchive::exportFailureKeepsTheArchive() {
    addArchiveRow(logo_->database(), QStringLiteral("Logo_User"), QStringLiteral("Kept"),
                  QStringLiteral("k.png"));
    playlist_fixture::addGroups(mainDb(), QStringLiteral("G:1"));
    addChannel(QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("a.png"), 1);
    // A TEMP trigger exists only on this connection. It makes every insert into Logo_User abort
    // with a known text.
    testing_support::mustExecute(
        logo_->database(), QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE INSERT ON Logo_User "
                                          "BEGIN SELECT RAISE(ABORT, 'archive is full'); END"));
    const store::CommandOutcome exported = logos::exportToArchive(mainDb(), logo_->database());
    QVERIFY(!exported.ok);
    QVERIFY(exported.error.contains(QStringLiteral("archive is full")));
    // Although the export clears Logo_User before filling it, the old row survives the failed
    // insert. The two steps therefore succeed or fail together, and the trigger's message reaches
    // the outcome's error.
    QCOMPARE(logoRows(logo_->database(), QStringLiteral("Logo_User")),
             QStringList{QStringLiteral("G|Kept|k.png|0")});
}

void TestLogoArchive::importByPrefix_data() {
    QTest::addColumn<QString>("archive");  // "TVGname=logo;..." in table order
    QTest::addColumn<QString>("channels"); // "name:tvgname:logo,..." in table order
    QTest::addColumn<QString>("after");    // channelLogos() afterwards
    QTest::addColumn<qint64>("count");

    // HBO is a prefix of "HBO 2", the first channel in table order, so it takes h1. The "HBO 2"
    // row then finds its only candidate taken, and b stays empty. Each channel takes at most one
    // row.
    QTest::newRow("first channel by table order, each row once") << "HBO=h1;HBO 2=h2"
                                                                 << "a:HBO 2:,b:HBO:"
                                                                 << "a=h1 b=" << qint64(1);
    QTest::newRow("a later row fills the next channel") << "HBO=h1;HBO=h2"
                                                        << "a:HBO 2:,b:HBO:"
                                                        << "a=h1 b=h2" << qint64(2);
    QTest::newRow("case ignored") << "hbo=h"
                                  << "a:HBO Family:"
                                  << "a=h" << qint64(1);
    QTest::newRow("case ignored in every script") << "česká=c"
                                                  << "a:ČESKÁ TV:"
                                                  << "a=c" << qint64(1);
    // A channel that already has a logo is passed over, and the next matching channel gets the
    // row.
    QTest::newRow("a channel with a logo is kept") << "HBO=h"
                                                   << "a:HBO:old.png,b:HBO:"
                                                   << "a=old.png b=h" << qint64(1);
    QTest::newRow("empty, bracket and null logos are no logo")
        << "A=1;A=2;A=3;A=4;A=5"
        << "a:A:[,b:A:[],c:A:<null>,d:A:,e:A:x.png"
        << "a=1 b=2 c=3 d=4 e=x.png" << qint64(4);
    QTest::newRow("no tvg-name never qualifies") << "A=1"
                                                 << "a:<null>:"
                                                 << "a=" << qint64(0);
    // Empty and blank names are skipped. Otherwise, as a prefix, they would match every tvg-name.
    QTest::newRow("empty and blank archive names skipped") << "=e; =b"
                                                           << "a::,b: x:"
                                                           << "a= b=" << qint64(0);
    // "HBO " is not trimmed, so it matches only "HBO 2", which has the space.
    QTest::newRow("untrimmed name") << "HBO =h"
                                    << "a:HBO:,b:HBO 2:"
                                    << "a= b=h" << qint64(1);
    // The wildcard rows check that "*", "?", "#", "[...]", "%" and "_" each match only themselves,
    // never as a pattern.
    QTest::newRow("star is literal") << "A*=s"
                                     << "a:AB:,b:A*B:"
                                     << "a= b=s" << qint64(1);
    QTest::newRow("question mark is literal") << "A?=q"
                                              << "a:AB:,b:A?:"
                                              << "a= b=q" << qint64(1);
    QTest::newRow("hash is literal") << "A#=h"
                                     << "a:A1:,b:A#1:"
                                     << "a= b=h" << qint64(1);
    QTest::newRow("bracket is literal") << "[AB]=b"
                                        << "a:A:,b:[AB] x:"
                                        << "a= b=b" << qint64(1);
    QTest::newRow("percent is literal") << "50%=p"
                                        << "a:500:,b:50% off:"
                                        << "a= b=p" << qint64(1);
    QTest::newRow("underscore is literal") << "A_=u"
                                           << "a:AB:,b:A_B:"
                                           << "a= b=u" << qint64(1);
    QTest::newRow("no match") << "Z=z"
                              << "a:A:"
                              << "a=" << qint64(0);
}

void TestLogoArchive::importByPrefix() {
    QFETCH(QString, archive);
    QFETCH(QString, channels);
    QFETCH(QString, after);
    QFETCH(qint64, count);
    // The archive text is split on ";" and "=", and the channel text on "," and ":". An empty part
    // becomes an empty tvg-name or logo.
    for (const QString& row : archive.split(QLatin1Char(';'))) {
        const QStringList parts = row.split(QLatin1Char('='));
        addArchiveRow(logo_->database(), QStringLiteral("Logo_User"), parts.at(0), parts.at(1));
    }
    int broj = 0;
    for (const QString& channel : channels.split(QLatin1Char(','))) {
        const QStringList parts = channel.split(QLatin1Char(':'));
        addChannel(parts.at(0), parts.at(1), parts.at(2), ++broj);
    }
    const store::CommandOutcome imported = logos::importFromArchive(mainDb(), logo_->database());
    QVERIFY2(imported.ok, qPrintable(imported.error));
    QCOMPARE(channelLogos(), after);
    QCOMPARE(imported.rows, count);
}

void TestLogoArchive::importUsesTheShippedSetOnlyWhileTheUserArchiveIsEmpty() {
    addArchiveRow(logo_->database(), QStringLiteral("Logo_Orginal"), QStringLiteral("A"),
                  QStringLiteral("shipped.png"));
    // Both channels have the empty logo, and only the shipped table has rows yet.
    addChannel(QStringLiteral("a"), QStringLiteral("A"), QString(), 1);
    addChannel(QStringLiteral("b"), QStringLiteral("A"), QString(), 2);
    logos::importFromArchive(mainDb(), logo_->database());
    // The single shipped row is used once, so only the first channel gets it.
    QCOMPARE(channelLogos(), QStringLiteral("a=shipped.png b="));

    addArchiveRow(logo_->database(), QStringLiteral("Logo_User"), QStringLiteral("A"),
                  QStringLiteral("user.png"));
    // Now that Logo_User has a row, the shipped table is no longer read. The count of 1 and b's
    // user.png show that the user row alone was applied.
    const store::CommandOutcome imported = logos::importFromArchive(mainDb(), logo_->database());
    QCOMPARE(imported.rows, qint64(1));
    QCOMPARE(channelLogos(), QStringLiteral("a=shipped.png b=user.png"));
}

void TestLogoArchive::importWithAMissingTableChangesNothing() {
    addChannel(QStringLiteral("a"), QStringLiteral("A"), QString(), 1);
    const QString before = playlist_fixture::dump(mainDb());
    // Logo_User exists but is empty, so the import must read Logo_Orginal. The failure names that
    // table and leaves the playlist exactly as dumped before.
    testing_support::mustExecute(logo_->database(), QStringLiteral("DROP TABLE Logo_Orginal"));
    const store::CommandOutcome imported = logos::importFromArchive(mainDb(), logo_->database());
    QVERIFY(!imported.ok);
    QVERIFY(imported.error.contains(QStringLiteral("Logo_Orginal")));
    QCOMPARE(playlist_fixture::dump(mainDb()), before);
}

void TestLogoArchive::prefixIndexTakesTheFirstName() {
    logos::PrefixIndex index;
    // Names are numbered by the order they are added: bc 0, ab 1, abc 2, b 3, ab 4, a 5.
    const QByteArrayList names{"bc", "ab", "abc", "b", "ab", "a"};
    for (const QByteArray& name : names)
        index.add(name);
    // build() comes after the last add() and before the first take.
    index.build();
    // Lowest number first among the names that begin with the key, each taken once.
    QCOMPARE(index.takeFirstWithPrefix("ab"), 1);
    QCOMPARE(index.takeFirstWithPrefix("ab"), 2);
    QCOMPARE(index.takeFirstWithPrefix("ab"), 4);
    QCOMPARE(index.takeFirstWithPrefix("ab"), -1);
    QCOMPARE(index.takeFirstWithPrefix("a"), 5);
    QCOMPARE(index.takeFirstWithPrefix("b"), 0);
    QCOMPARE(index.takeFirstWithPrefix("b"), 3);
    QCOMPARE(index.takeFirstWithPrefix("b"), -1);
    QCOMPARE(index.takeFirstWithPrefix("c"), -1);
    QCOMPARE(index.takeFirstWithPrefix("abcd"), -1);

    // An empty index, once built, answers -1 to any key.
    logos::PrefixIndex empty;
    empty.build();
    QCOMPARE(empty.takeFirstWithPrefix("a"), -1);
}

QTEST_GUILESS_MAIN(TestLogoArchive)
#include "test_logo_archive.moc"
