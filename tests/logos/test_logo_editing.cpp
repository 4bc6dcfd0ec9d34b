// The logo archive editor's operations without its window: opening and the shipped set,
// the backup slot, the deletes, the import of the ticked groups and the five name tools.
#include "support/playlist_fixture.h"
#include "support/sql_fixture.h"
#include "support/temp_program_folder.h"

#include "logos/logo_editing.h"
#include "logos/logo_name_tools.h"
#include "store/database.h"
#include "store/exact_text.h"
#include "store/logo_file.h"
#include "store/sql.h"

#include <QSqlQuery>
#include <QtTest>

#include <memory>

using testing_support::TempProgramFolder;

namespace {

// Rows "izberi|Grupa|TVGname|Logo" of an archive table, or "izberi|Grupa" of a group list.
QStringList rows(const QSqlDatabase& db, const QString& table) {
    // A name starting with Logo_Grupa selects the two-column group-list form. Any other table is
    // read with the four archive columns, so both shapes compare as plain "a|b|…" strings.
    const bool groupList = table.startsWith(QStringLiteral("Logo_Grupa"));
    // Ordering by rowid makes the result follow insertion order. The expected lists in the tests
    // depend on that order.
    QSqlQuery query = testing_support::mustRun(
        db, groupList ? QStringLiteral("SELECT izberi, Grupa FROM %1 ORDER BY rowid").arg(table)
                      : QStringLiteral("SELECT izberi, Grupa, TVGname, Logo FROM %1 ORDER BY rowid")
                            .arg(table));
    // Each row becomes one "|"-joined string. For example, a ticked row of group Sport, name S2,
    // logo s2.png reads "1|Sport|S2|s2.png".
    QStringList result;
    while (query.next()) {
        // NULL is printed as "<null>" so a missing value can be told apart from an empty string,
        // which prints as nothing between the bars.
        QStringList fields;
        for (int column = 0; column < (groupList ? 2 : 4); ++column)
            fields << (query.value(column).isNull() ? QStringLiteral("<null>")
                                                    : query.value(column).toString());
        result << fields.join(QLatin1Char('|'));
    }
    return result;
}

// "Grupa:TVGname:Logo[:ticked]" entries separated by ";" into an archive table.
void fill(const QSqlDatabase& db, const QString& table, const QString& entries) {
    // Empty entries from a trailing or doubled ";" are skipped. Missing parts come back empty from
    // QStringList::value, so "G:d:" stores an empty Logo, and a row is ticked only when its fourth
    // part is exactly "1".
    for (const QString& entry : entries.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        // The three text columns use the store::kExactText placeholder, and their values pass
        // through store::exactText. On a failed insert, QVERIFY returns from this helper only: the
        // remaining entries are not inserted and the test is marked failed.
        QVERIFY(testing_support::mustExecute(
            db,
            QStringLiteral("INSERT INTO %1 (izberi, Grupa, TVGname, Logo) VALUES (?, %2, %2, %2)")
                .arg(table, QLatin1String(store::kExactText)),
            {parts.value(3) == QStringLiteral("1") ? 1 : 0, store::exactText(parts.value(0)),
             store::exactText(parts.value(1)), store::exactText(parts.value(2))}));
    }
}

// Writes straight into Logo_Grupa, bypassing the list rebuild, so a test can set up a tick or a
// stale group that openArchive would not produce.
void addGroupRow(const QSqlDatabase& db, const QString& group, bool ticked) {
    QVERIFY(testing_support::mustExecute(
        db, QStringLiteral("INSERT INTO Logo_Grupa (izberi, Grupa) VALUES (?, ?)"),
        {ticked ? 1 : 0, group}));
}

// Gives "name=logo" for every Playlist row of the main database, in rowid order and joined by
// blanks. A channel without a logo reads "a=", as the import rows expect.
QString channelLogos() {
    QStringList logos;
    QSqlQuery query =
        testing_support::mustRun(Funkcije::Main_Database(),
                                 QStringLiteral("SELECT name, logo FROM Playlist ORDER BY rowid"));
    while (query.next())
        logos << query.value(0).toString() + QLatin1Char('=') + query.value(1).toString();
    return logos.join(QLatin1Char(' '));
}

} // namespace

// Each test runs on a fresh temporary program folder and a freshly opened logo file. init builds
// both and cleanup drops them, so no rows or temp triggers carry over between tests.
class TestLogoEditing : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void openingCopiesTheShippedSetOnce();
    void openingKeepsAUserArchive();
    void shippedSetRestoreAndAppend();
    void emptyShippedSetChangesNothing();
    void backupRoundTripKeepsTicks();
    void emptyBackupSlotChangesNothing();
    void deleteGroupsTickedOrCurrent();
    void deleteRowsWithoutPng();
    void failedDeleteChangesNothing();

    // Qt Test runs importTickedGroups once for each row added here, fetching the row's columns by
    // name.
    void importTickedGroups_data();
    void importTickedGroups();

    void capitalisedNames_data();
    void capitalisedNames();
    void nameToolsRewriteEveryRow();
    void replaceInNames_data();
    void replaceInNames();

private:
    // Every call asks the open LogoFile for its connection. The helpers and the logos:: commands
    // all work on that same database.
    QSqlDatabase logo() const { return logo_->database(); }
    std::unique_ptr<TempProgramFolder> folder_;
    std::unique_ptr<store::LogoFile> logo_;
};

// The folder is built before the LogoFile. A failure to open reports the file's own error text.
void TestLogoEditing::init() {
    folder_ = std::make_unique<TempProgramFolder>();
    QVERIFY(folder_->isValid());
    logo_ = std::make_unique<store::LogoFile>();
    QVERIFY2(logo_->isOpen(), qPrintable(logo_->error()));
}

// Released in the reverse order of init, so the logo file is closed before its folder is dropped.
void TestLogoEditing::cleanup() {
    logo_.reset();
    folder_.reset();
}

// The lowercase "sport" entry folds into the "Sport" group. The list comes out sorted as News then
// Sport, with every tick cleared even though S2 was shipped ticked.
void TestLogoEditing::openingCopiesTheShippedSetOnce() {
    // One group's shipped rows differ in their tick: still one group row, each row once.
    fill(logo(), QStringLiteral("Logo_Orginal"),
         QStringLiteral("Sport:S1:s1.png;News:N1:n1.png;Sport:S2:s2.png:1;sport:S3:s3.png"));
    const store::CommandOutcome opened = logos::openArchive(logo());
    QVERIFY2(opened.ok, qPrintable(opened.error));
    // The reported count of 2 matches the number of groups built, not the four rows copied.
    QCOMPARE(opened.rows, qint64(2));
    QCOMPARE(rows(logo(), QStringLiteral("Logo_Grupa")),
             (QStringList{QStringLiteral("0|News"), QStringLiteral("0|Sport")}));
    QCOMPARE(rows(logo(), QStringLiteral("Logo_User")).size(), 4);
    // Opening again rebuilds the list and copies nothing more.
    QVERIFY(logos::openArchive(logo()).ok);
    QCOMPARE(rows(logo(), QStringLiteral("Logo_User")).size(), 4);
    QCOMPARE(rows(logo(), QStringLiteral("Logo_Grupa")).size(), 2);
}

// With Logo_User already holding a row, opening copies nothing from Logo_Orginal, and the stale
// ticked "Stale" row is replaced by the rebuilt list.
void TestLogoEditing::openingKeepsAUserArchive() {
    fill(logo(), QStringLiteral("Logo_Orginal"), QStringLiteral("Shipped:S:s.png"));
    fill(logo(), QStringLiteral("Logo_User"), QStringLiteral("Mine:M:m.png"));
    addGroupRow(logo(), QStringLiteral("Stale"), true);
    QVERIFY(logos::openArchive(logo()).ok);
    QCOMPARE(rows(logo(), QStringLiteral("Logo_User")),
             QStringList{QStringLiteral("0|Mine|M|m.png")});
    // The list is rebuilt, so ticks never survive a reopening.
    QCOMPARE(rows(logo(), QStringLiteral("Logo_Grupa")), QStringList{QStringLiteral("0|Mine")});
}

// Appending adds the shipped row beside the user's own, and appending again duplicates it.
// Restoring instead replaces the user archive with the shipped set.
void TestLogoEditing::shippedSetRestoreAndAppend() {
    fill(logo(), QStringLiteral("Logo_Orginal"), QStringLiteral("Shipped:S:s.png"));
    fill(logo(), QStringLiteral("Logo_User"), QStringLiteral("Mine:M:m.png"));
    const store::CommandOutcome appended = logos::appendShippedSet(logo());
    QVERIFY(appended.ok);
    // One shipped row was copied, so the count is 1.
    QCOMPARE(appended.rows, qint64(1));
    QVERIFY(logos::appendShippedSet(logo()).ok); // rows are not compared: now twice
    QCOMPARE(rows(logo(), QStringLiteral("Logo_User")).size(), 3);
    // The duplicated Shipped rows still give one group row, and the rebuilt list has no ticks.
    QCOMPARE(rows(logo(), QStringLiteral("Logo_Grupa")),
             (QStringList{QStringLiteral("0|Mine"), QStringLiteral("0|Shipped")}));

    const store::CommandOutcome restored = logos::restoreShippedSet(logo());
    QVERIFY(restored.ok);
    QCOMPARE(restored.rows, qint64(1));
    QCOMPARE(rows(logo(), QStringLiteral("Logo_User")),
             QStringList{QStringLiteral("0|Shipped|S|s.png")});
    QCOMPARE(rows(logo(), QStringLiteral("Logo_Grupa")), QStringList{QStringLiteral("0|Shipped")});
}

// Logo_Orginal is left empty here. Both shipped-set commands then report success with 0 rows and
// leave even the ticked "Mine" group row untouched, so no rebuild happens.
void TestLogoEditing::emptyShippedSetChangesNothing() {
    fill(logo(), QStringLiteral("Logo_User"), QStringLiteral("Mine:M:m.png"));
    addGroupRow(logo(), QStringLiteral("Mine"), true);
    const QStringList before = testing_support::tableDumps(
        logo(), {QStringLiteral("Logo_User"), QStringLiteral("Logo_Grupa")});
    for (const auto& command : {&logos::restoreShippedSet, &logos::appendShippedSet}) {
        // A call through a function pointer gets no default arguments, so the second parameter is
        // passed as {} explicitly.
        const store::CommandOutcome outcome = command(logo(), {});
        QVERIFY(outcome.ok);
        QCOMPARE(outcome.rows, qint64(0));
        QCOMPARE(testing_support::tableDumps(
                     logo(), {QStringLiteral("Logo_User"), QStringLiteral("Logo_Grupa")}),
                 before);
    }
}

// The backup slot holds the group list as well as the archive. After a save, delete-all and
// restore, A's tick comes back along with both rows.
void TestLogoEditing::backupRoundTripKeepsTicks() {
    fill(logo(), QStringLiteral("Logo_User"), QStringLiteral("A:a:a.png;B:b:b.png"));
    addGroupRow(logo(), QStringLiteral("A"), true);
    addGroupRow(logo(), QStringLiteral("B"), false);
    const QStringList before = testing_support::tableDumps(
        logo(), {QStringLiteral("Logo_User"), QStringLiteral("Logo_Grupa")});
    QVERIFY(logos::saveBackup(logo()).ok);
    QVERIFY(logos::deleteAllLogos(logo()).ok);
    QVERIFY(rows(logo(), QStringLiteral("Logo_User")).isEmpty());
    const store::CommandOutcome restored = logos::restoreBackup(logo());
    QVERIFY(restored.ok);
    // Only a positive count is checked, since it is not pinned to a row or group total.
    QVERIFY(restored.rows > 0);
    QCOMPARE(testing_support::tableDumps(
                 logo(), {QStringLiteral("Logo_User"), QStringLiteral("Logo_Grupa")}),
             before);
}

// Nothing was ever saved to the backup slot, so restoring reports 0 rows and keeps the current
// archive and its group list as they are.
void TestLogoEditing::emptyBackupSlotChangesNothing() {
    fill(logo(), QStringLiteral("Logo_User"), QStringLiteral("A:a:a.png"));
    addGroupRow(logo(), QStringLiteral("A"), false);
    const store::CommandOutcome restored = logos::restoreBackup(logo());
    QVERIFY(restored.ok);
    QCOMPARE(restored.rows, qint64(0));
    QCOMPARE(rows(logo(), QStringLiteral("Logo_User")), QStringList{QStringLiteral("0|A|a|a.png")});
    QCOMPARE(rows(logo(), QStringLiteral("Logo_Grupa")), QStringList{QStringLiteral("0|A")});
}

// The lowercase "a" archive row belongs to group "A" for deletion purposes. The current group is
// passed as its Logo_Grupa rowid.
void TestLogoEditing::deleteGroupsTickedOrCurrent() {
    fill(logo(), QStringLiteral("Logo_User"),
         QStringLiteral("A:a:a.png;B:b:b.png;C:c:c.png;D:d:d.png;a:a2:x.png"));
    for (const char* group : {"A", "B", "C", "D"})
        addGroupRow(logo(), QString::fromLatin1(group), false);
    const qint64 rowOfB =
        store::scalar(logo(), QStringLiteral("SELECT rowid FROM Logo_Grupa WHERE Grupa = 'B'"))
            .toLongLong();
    // No tick: the current group goes, with its rows.
    QVERIFY(logos::deleteGroups(logo(), rowOfB).ok);
    // With no ticks, only B's group row and B's single archive row go: 4 groups drop to 3 and 5
    // rows drop to 4.
    QCOMPARE(rows(logo(), QStringLiteral("Logo_Grupa")).size(), 3);
    QCOMPARE(rows(logo(), QStringLiteral("Logo_User")).size(), 4);
    // Ticks: exactly the ticked groups go, not the current one; names match in any case.
    QVERIFY(testing_support::mustExecute(
        logo(), QStringLiteral("UPDATE Logo_Grupa SET izberi = 1 WHERE Grupa IN ('A', 'C')")));
    const qint64 rowOfD =
        store::scalar(logo(), QStringLiteral("SELECT rowid FROM Logo_Grupa WHERE Grupa = 'D'"))
            .toLongLong();
    const store::CommandOutcome deleted = logos::deleteGroups(logo(), rowOfD);
    QVERIFY(deleted.ok);
    // The count is of groups removed (A and C), not the three archive rows A, a and C that go with
    // them.
    QCOMPARE(deleted.rows, qint64(2));
    QCOMPARE(rows(logo(), QStringLiteral("Logo_Grupa")), QStringList{QStringLiteral("0|D")});
    QCOMPARE(rows(logo(), QStringLiteral("Logo_User")), QStringList{QStringLiteral("0|D|d|d.png")});
}

// Logos keep their row when "png" appears anywhere in any case, whether in a folder name or an
// extension. The extra row inserted here has a NULL Logo, its TVGname being the text 'null'.
void TestLogoEditing::deleteRowsWithoutPng() {
    fill(logo(), QStringLiteral("Logo_User"),
         QStringLiteral("G:a:logos/y.PNG;G:b:png/y.jpg;G:c:x.jpg;G:d:;G:e:50%_png"));
    QVERIFY(testing_support::mustExecute(
        logo(), QStringLiteral("INSERT INTO Logo_User (Grupa, TVGname) VALUES ('G', 'null')")));
    const store::CommandOutcome deleted = logos::deleteRowsWithoutPng(logo());
    QVERIFY(deleted.ok);
    // The three rows removed are c (x.jpg), d (empty logo) and the NULL-logo row.
    QCOMPARE(deleted.rows, qint64(3));
    QCOMPARE(rows(logo(), QStringLiteral("Logo_User")),
             (QStringList{QStringLiteral("0|G|a|logos/y.PNG"), QStringLiteral("0|G|b|png/y.jpg"),
                          QStringLiteral("0|G|e|50%_png")}));
}

// Every delete on Logo_User is made to abort, so each command must report the trigger's message
// and leave both tables exactly as before.
void TestLogoEditing::failedDeleteChangesNothing() {
    fill(logo(), QStringLiteral("Logo_User"), QStringLiteral("A:a:a.png;A:b:b.jpg"));
    addGroupRow(logo(), QStringLiteral("A"), true);
    const QStringList tables{QStringLiteral("Logo_User"), QStringLiteral("Logo_Grupa")};
    const QStringList before = testing_support::tableDumps(logo(), tables);
    QVERIFY(logos::saveBackup(logo()).ok); // so the restore has something to bring back
    QVERIFY(testing_support::mustExecute(
        logo(), QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE DELETE ON Logo_User "
                               "BEGIN SELECT RAISE(ABORT, 'locked'); END")));
    // The braced list runs all four commands before the loop checks any of them. The dumps can
    // only match after each step because every failed command leaves everything as it was.
    // restoreBackup fails here too, so it deletes from Logo_User before copying back.
    for (const store::CommandOutcome& outcome :
         {logos::deleteGroups(logo(), -1), logos::deleteAllLogos(logo()),
          logos::deleteRowsWithoutPng(logo()), logos::restoreBackup(logo())}) {
        QVERIFY(!outcome.ok);
        QVERIFY(outcome.error.contains(QStringLiteral("locked")));
        QCOMPARE(testing_support::tableDumps(logo(), tables), before);
    }
}

// In each row, "after" is the expected channelLogos() output and "count" the expected number of
// channel updates.
void TestLogoEditing::importTickedGroups_data() {
    QTest::addColumn<QString>("archive");  // fill() entries of Logo_User
    QTest::addColumn<QString>("ticked");   // ticked group names, "," separated
    QTest::addColumn<QString>("channels"); // "name:tvgname:logo,..." in table order
    QTest::addColumn<QString>("after");
    QTest::addColumn<qint64>("count");

    // An archive key gives its logo to the first channel in table order whose tvgname it matches,
    // here "HBO 2". A later key can overwrite it: HBO sets h1, then HBO 2 sets h2. Both count, so
    // the total is 2, while channel b stays empty.
    QTest::newRow("HBO then HBO 2: both fill the first HBO channel") << "G:HBO:h1;G:HBO 2:h2"
                                                                     << "G"
                                                                     << "a:HBO 2:,b:HBO:"
                                                                     << "a=h2 b=" << qint64(2);
    // The lowercase key "hbo" matches the longer "HBO Family", and an existing logo is replaced.
    QTest::newRow("a logo already set is overwritten, in any case") << "G:hbo:new"
                                                                    << "G"
                                                                    << "a:HBO Family:old"
                                                                    << "a=new" << qint64(1);
    QTest::newRow("leading blanks of the key are dropped") << "G:  CNN:c"
                                                           << "G"
                                                           << "a:CNN Intl:"
                                                           << "a=c" << qint64(1);
    // Keys that are empty once leading blanks go match nothing, not even channel b's empty
    // tvgname.
    QTest::newRow("blank and empty keys give nothing") << "G:   :x;G::y"
                                                       << "G"
                                                       << "a:A:,b::"
                                                       << "a= b=" << qint64(0);
    // "%", "_", "[x]" and "*" match only themselves. 50% fits "50% off" but not "50 pct", a_b fits
    // "a_b" but not "axb", [x] fits "[x] one", and "*" fits nothing, which gives 3.
    QTest::newRow("pattern characters are literal")
        << "G:50%:p;G:a_b:u;G:[x]:b;G:*:s"
        << "G"
        << "a:50 pct:,b:50% off:,c:axb:,d:a_b:,e:[x] one:,f:x:"
        << "a= b=p c= d=u e=b f=" << qint64(3);
    QTest::newRow("non-ASCII letters match in any case") << "G:česká:c"
                                                         << "G"
                                                         << "a:ČESKÁ TV:"
                                                         << "a=c" << qint64(1);
    QTest::newRow("quotes in names") << "G:Kid's \"TV\":q"
                                     << "G"
                                     << "a:KID'S \"TV\" 2:"
                                     << "a=q" << qint64(1);
    // Group H is the only one ticked, so only its key B is used and A's logo is never applied.
    QTest::newRow("only ticked groups give logos") << "G:A:g;H:B:h"
                                                   << "H"
                                                   << "a:A:,b:B:"
                                                   << "a= b=h" << qint64(1);
    QTest::newRow("a logo starting with U+FEFF goes in as it stands")
        << QStringLiteral(u"G:HBO:\uFEFFh") << "G"
        << "a:HBO:" << QStringLiteral(u"a=\uFEFFh") << qint64(1);
}

// Ticks are set by group name after openArchive, because opening rebuilds the list with every tick
// cleared.
void TestLogoEditing::importTickedGroups() {
    QFETCH(QString, archive);
    QFETCH(QString, ticked);
    QFETCH(QString, channels);
    QFETCH(QString, after);
    QFETCH(qint64, count);
    fill(logo(), QStringLiteral("Logo_User"), archive);
    QVERIFY(logos::openArchive(logo()).ok);
    for (const QString& group : ticked.split(QLatin1Char(',')))
        QVERIFY(testing_support::mustExecute(
            logo(), QStringLiteral("UPDATE Logo_Grupa SET izberi = 1 WHERE Grupa = ?"), {group}));
    // Channels all go into group "P" and are numbered 1, 2, … in the order listed. Rows are added
    // in that order, which fixes which channel counts as first.
    qint64 broj = 0;
    for (const QString& entry : channels.split(QLatin1Char(','))) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        playlist_fixture::Channel channel;
        channel.grupa = QStringLiteral("P");
        channel.name = parts.value(0);
        channel.tvgname = parts.value(1);
        channel.logo = parts.value(2);
        channel.broj = ++broj;
        playlist_fixture::addChannel(Funkcije::Main_Database(), channel);
    }
    const store::CommandOutcome imported =
        logos::importTickedGroups(Funkcije::Main_Database(), logo());
    QVERIFY2(imported.ok, qPrintable(imported.error));
    QCOMPARE(channelLogos(), after);
    QCOMPARE(imported.rows, count);
}

// Names and groups differ only for some words. "4k uhd" becomes "4K UHD" as a name but "4K Uhd" as
// a group, and "super rtv sport" keeps RTV only as a name. Blanks are kept as they stand, a
// hyphenated word gets only its first letter raised, and non-ASCII letters change case too, as
// "İZMİR" becoming "İzmir" shows.
void TestLogoEditing::capitalisedNames_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("asName");
    QTest::addColumn<QString>("asGroup");
    // Each row is named after its input text.
    auto row = [](const char* text, const char* asName, const char* asGroup) {
        QTest::newRow(text) << QString::fromUtf8(text) << QString::fromUtf8(asName)
                            << QString::fromUtf8(asGroup);
    };
    row("hbo 2 hd", "HBO 2 HD", "HBO 2 HD");
    row("BBC NEWS", "BBC News", "BBC News");
    row("tv slo 1", "TV Slo 1", "TV Slo 1");
    row("ab  cd", "AB  Cd", "AB  Cd");
    row("rtv slo 2 hd", "RTV Slo 2 HD", "RTV Slo 2 HD");
    row("discovery hd  (hr)", "Discovery HD  (hr)", "Discovery HD  (hr)");
    row("rtl", "RTL", "RTL");
    row("cnn", "CNN", "CNN");
    row("a b", "A B", "A B");
    row("4k uhd", "4K UHD", "4K Uhd");
    row("super rtv sport", "Super RTV Sport", "Super Rtv Sport");
    row("Sport-HEVC", "Sport-hevc", "Sport-hevc");
    row("", "", "");
    row("čEŠKÁ televize", "Češká Televize", "Češká Televize");
    row("trt İZMİR", "TRT İzmir", "TRT İzmir");
    row("TÜRKİYE ᾀσμα", "Türkiye ᾈσμα", "Türkiye ᾈσμα");
    row("kid's \"tv\" 50%_a", "Kid's \"tv\" 50%_a", "Kid's \"tv\" 50%_a");
}

void TestLogoEditing::capitalisedNames() {
    QFETCH(QString, text);
    QFETCH(QString, asName);
    QFETCH(QString, asGroup);
    QCOMPARE(logos::capitalisedArchiveName(text), asName);
    QCOMPARE(logos::capitalisedArchiveGroup(text), asGroup);
}

// The NULL row shows that these commands leave NULL columns NULL and keep each row's tick.
void TestLogoEditing::nameToolsRewriteEveryRow() {
    fill(logo(), QStringLiteral("Logo_User"),
         QStringLiteral("4k uhd:hbo 2 hd:h.png;other:super rtv sport:s.png:1"));
    QVERIFY(testing_support::mustExecute(
        logo(),
        QStringLiteral("INSERT INTO Logo_User (Grupa, TVGname, Logo) VALUES (NULL, NULL, 'n')")));
    QVERIFY(logos::openArchive(logo()).ok);

    // Capitalising names rewrites TVGname only, so the Grupa column still reads "4k uhd".
    QVERIFY(logos::capitaliseArchiveNames(logo()).ok);
    QCOMPARE(rows(logo(), QStringLiteral("Logo_User")),
             (QStringList{QStringLiteral("0|4k uhd|HBO 2 HD|h.png"),
                          QStringLiteral("1|other|Super RTV Sport|s.png"),
                          QStringLiteral("0|<null>|<null>|n")}));
    // Capitalising groups rewrites both the group list and the Grupa column of every archive row.
    // The NULL-group row never appears in the list, which holds two rows.
    QVERIFY(logos::capitaliseArchiveGroups(logo()).ok);
    QCOMPARE(rows(logo(), QStringLiteral("Logo_Grupa")),
             (QStringList{QStringLiteral("0|4K Uhd"), QStringLiteral("0|Other")}));
    QCOMPARE(rows(logo(), QStringLiteral("Logo_User")).first(),
             QStringLiteral("0|4K Uhd|HBO 2 HD|h.png"));
    QVERIFY(logos::upperCaseArchiveGroups(logo()).ok);
    QVERIFY(logos::upperCaseArchiveNames(logo()).ok);
    QCOMPARE(rows(logo(), QStringLiteral("Logo_User")),
             (QStringList{QStringLiteral("0|4K UHD|HBO 2 HD|h.png"),
                          QStringLiteral("1|OTHER|SUPER RTV SPORT|s.png"),
                          QStringLiteral("0|<null>|<null>|n")}));
    QCOMPARE(rows(logo(), QStringLiteral("Logo_Grupa")),
             (QStringList{QStringLiteral("0|4K UHD"), QStringLiteral("0|OTHER")}));

    // A failed pass leaves every row as it was.
    const QStringList before = rows(logo(), QStringLiteral("Logo_User"));
    // Every update on Logo_User now aborts, so a capitalising pass that fails part way must leave
    // no row changed.
    QVERIFY(testing_support::mustExecute(
        logo(), QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON Logo_User "
                               "BEGIN SELECT RAISE(ABORT, 'read only'); END")));
    const store::CommandOutcome failed = logos::capitaliseArchiveNames(logo());
    QVERIFY(!failed.ok);
    QCOMPARE(rows(logo(), QStringLiteral("Logo_User")), before);
}

// Replacement is case-exact and literal. It is never re-applied to inserted text: "aa" with a→aa
// gives "aaaa", not an endless loop. An empty search leaves the name alone.
void TestLogoEditing::replaceInNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replaceBy");
    QTest::addColumn<QString>("after");
    QTest::newRow("HD to FHD") << "HBO HD"
                               << "HD"
                               << "FHD"
                               << "HBO FHD";
    QTest::newRow("exact case") << "HBO HD"
                                << "hd"
                                << "x"
                                << "HBO HD";
    QTest::newRow("blank removed") << "HBO 2 HD"
                                   << " "
                                   << ""
                                   << "HBO2HD";
    QTest::newRow("no second look") << "aa"
                                    << "a"
                                    << "aa"
                                    << "aaaa";
    QTest::newRow("pattern characters literal") << "50% [a]_b"
                                                << "%"
                                                << "_"
                                                << "50_ [a]_b";
    QTest::newRow("empty find does nothing") << "HBO"
                                             << ""
                                             << "x"
                                             << "HBO";
    QTest::newRow("a leading U+FEFF stays") << QStringLiteral(u"\uFEFFHBO HD") << "HD"
                                            << "FHD" << QStringLiteral(u"\uFEFFHBO FHD");
}

// A single archive row is inserted, so the unfiltered scalar query reads back just that row's
// TVGname.
void TestLogoEditing::replaceInNames() {
    QFETCH(QString, name);
    QFETCH(QString, find);
    QFETCH(QString, replaceBy);
    QFETCH(QString, after);
    QVERIFY(testing_support::mustExecute(
        logo(),
        QStringLiteral("INSERT INTO Logo_User (Grupa, TVGname, Logo) VALUES ('G', %1, 'l')")
            .arg(QLatin1String(store::kExactText)),
        {store::exactText(name)}));
    QVERIFY(logos::replaceInArchiveNames(logo(), find, replaceBy).ok);
    QCOMPARE(store::scalar(logo(), QStringLiteral("SELECT TVGname FROM Logo_User")).toString(),
             after);
}

// Runs the tests under a QCoreApplication without widgets.
QTEST_GUILESS_MAIN(TestLogoEditing)
#include "test_logo_editing.moc"
