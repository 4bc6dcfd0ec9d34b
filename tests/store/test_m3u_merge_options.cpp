/*
 * Checks the reader settings used by the merge window. The first checks run the per-field cleaning
 * lists over the group, display name and tvg-name of an entry line. Others check the table pair
 * and switches that mergeWindowOptions returns, and a full read into Playlist_Second where a group
 * key far into a long line is no longer found. The data-driven test puts one text into all three
 * fields through lineWith and compares each cleaned field with its own expected column, so a rule
 * can belong to one list and not the others. The last test needs a temporary program folder to
 * exist before readPlaylist runs.
 */
#include "store/database.h"
#include "store/import_observer.h"
#include "store/m3u_fields.h"
#include "store/m3u_merge_options.h"
#include "store/program_folder.h"
#include "store/sql.h"
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include <QSqlQuery>
#include <QTest>

using namespace m3u;

namespace {

// The three folded fields of an entry line as the merge window's reader cleans them.
struct Cleaned {
    QString group;
    QString name;
    QString tvgName;
};

// Each field is pulled out of the line by its own extractor and cleaned by its own list, in the
// order group, display name, tvg-name. A line without an attribute gives an empty string for that
// field, as missingAttributesGiveEmptyFields expects.
Cleaned cleaned(const QString& line) {
    return {mergeGroupCleaning().apply(groupText(line)),
            mergeDisplayNameCleaning().apply(displayNameText(line)),
            mergeTvgNameCleaning().apply(tvgNameText(line))};
}

// An entry line carrying `text` in all three folded fields.
QString lineWith(const QString& text) {
    // The same text goes into tvg-name, group-title and the name after the comma, because arg
    // fills every %1. One table row therefore checks all three lists on identical input.
    return QStringLiteral("#EXTINF:-1 tvg-name=\"%1\" group-title=\"%1\",%1").arg(text);
}

} // namespace

class TestM3uMergeOptions : public QObject {
    Q_OBJECT

private slots:
    void eachFieldHasItsOwnList_data();
    void eachFieldHasItsOwnList();
    void missingAttributesGiveEmptyFields();
    void optionsPointAtTheSideTables();
    void groupKeyFarIntoTheLineGivesNoGroup();
};

// Each row gives the input text and then the expected cleaned group, display name and tvg-name.
// For example "*A*" loses its asterisks in the group and name but keeps them in tvg-name, so only
// tvg-name's list leaves asterisks alone.
void TestM3uMergeOptions::eachFieldHasItsOwnList_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("tvgName");

    // These three strings are used only as inputs, each behind a leading "a"; what each field must
    // become is given whole in the rows that use them.
    const QString row24 = QStringLiteral(u"\u00E2\u015B\u00E2\u015B\u00E2\u015B");
    const QString row25 = QStringLiteral(u"\u00E2\u0081\u02DD\u00E1\u00B6\u015B\u00E2\u0081\u013E");
    const QString row9 = QStringLiteral(u"\u0139\u02DD");
    QTest::newRow("asterisks") << "*A*"
                               << "A"
                               << "A"
                               << "*A*";
    QTest::newRow("I?1 and e acute stay")
        << QStringLiteral(u"I?1\u00E9") << QStringLiteral(u"I?1\u00E9")
        << QStringLiteral(u"I?1\u00E9") << QStringLiteral(u"I?1\u00E9");
    // Only the group list drops this letter: "x" plus it cleans to "x" in the group, while name
    // and tvg-name keep it.
    QTest::newRow("R caron") << QStringLiteral(u"x\u0158") << "x" << QStringLiteral(u"x\u0158")
                             << QStringLiteral(u"x\u0158");
    QTest::newRow("three question marks") << "a???"
                                          << "a---"
                                          << "a???"
                                          << "a???";
    QTest::newRow("row 24") << "a" + row24 << "a"
                            << "a-----"
                            << "a" + row24;
    QTest::newRow("row 25") << "a" + row25 << "a" + row25 << "a"
                            << "a" + row25;
    QTest::newRow("misread Z") << "a" + row9 << "a" + row9 << "aZ"
                               << "aZ";
    QTest::newRow("misread N before lone A") << QStringLiteral(u"\u0102\u2018\u0102") << "NA"
                                             << "NA"
                                             << "NA";
    QTest::newRow("exact case") << QStringLiteral(u"\u017D\u017E") << "Zz"
                                << "Zz"
                                << "Zz";
    // All three lists strip apostrophes and semicolons, so "a'b;c" becomes "abc" in every field.
    QTest::newRow("apostrophe, semicolon") << "a'b;c"
                                           << "abc"
                                           << "abc"
                                           << "abc";
}

void TestM3uMergeOptions::eachFieldHasItsOwnList() {
    QFETCH(QString, text);
    const Cleaned out = cleaned(lineWith(text));
    QTEST(out.group, "group");
    QTEST(out.name, "name");
    QTEST(out.tvgName, "tvgName");
}

// The group key here is written as Group-Title and no comma is followed by a name, so every
// extractor finds nothing. QCOMPARE with QString() passes because a null QString and an empty one
// compare equal.
void TestM3uMergeOptions::missingAttributesGiveEmptyFields() {
    const Cleaned none = cleaned(QStringLiteral("#EXTINF:-1 Group-Title=\"G\" tvg-id=\"x\""));
    QCOMPARE(none.group, QString());
    QCOMPARE(none.name, QString());
    QCOMPARE(none.tvgName, QString());
    // " tvg-logo=" inside the group value goes before anything else.
    QCOMPARE(mergeGroupCleaning().apply(QStringLiteral("A tvg-logo=B")), QStringLiteral("AB"));
}

// The merge window reads into the Playlist_Second and Grupa_Second pair and empties no further
// tables. It takes no load snapshot, keeps no guide address and leaves group tags in names.
void TestM3uMergeOptions::optionsPointAtTheSideTables() {
    const ReaderOptions options = mergeWindowOptions();
    QCOMPARE(options.tables.channels, QStringLiteral("Playlist_Second"));
    QCOMPARE(options.tables.groups, QStringLiteral("Grupa_Second"));
    QVERIFY(options.alsoEmptied.isEmpty());
    QVERIFY(!options.takeLoadSnapshot);
    QVERIFY(!options.keepGuideAddress);
    QVERIFY(!options.dropGroupTagFromName);
    QVERIFY(options.tvgNameTrueJudgesKindOnName);
}

// The test builds two entries whose group-title key starts at a chosen index, by padding a
// tvg-logo value with 'a'. The prefix plus the padding take at-2 bytes, then the closing quote and
// a blank bring the key to exactly index at.
void TestM3uMergeOptions::groupKeyFarIntoTheLineGivesNoGroup() {
    testing_support::TempProgramFolder folder;
    QVERIFY(folder.isValid());
    // "group-title=" starting at index 32753 is the last one found; at 32754 it is not.
    auto entry = [](int at, const QByteArray& name) {
        QByteArray line = "#EXTINF:-1 tvg-logo=\"";
        line += QByteArray(at - line.size() - 2, 'a');
        line += "\" group-title=\"G\"," + name;
        return QString::fromLatin1(line);
    };
    // This checks the padding arithmetic before the file relies on it: for at = 32753 the key is
    // found at 32753.
    QCOMPARE(entry(32753, "Near").indexOf(QStringLiteral("group-title=")), 32753);
    const QString path = store::ProgramFolder::file(QStringLiteral("far.m3u"));
    QVERIFY(playlist_fixture::writeFile(
        path, playlist_fixture::crlf({"#EXTM3U", entry(32753, "Near"), "http://s/near",
                                      entry(32754, "Far"), "http://s/far"})));
    ImportObserver observer;
    const ReadResult result =
        readPlaylist(Funkcije::Main_Database(), path, mergeWindowOptions(), observer);
    QCOMPARE(result.status, LoadStatus::Complete);
    QSqlQuery rows =
        store::select(Funkcije::Main_Database(),
                      QStringLiteral("SELECT name, grupa FROM Playlist_Second ORDER BY rowid"));
    QStringList out;
    // Each row is read as name:group in rowid order, so Near comes before Far.
    while (rows.next())
        out << rows.value(0).toString() + u':' + rows.value(1).toString();
    QCOMPARE(out, (QStringList{"Near:G", "Far:"}));
}

QTEST_GUILESS_MAIN(TestM3uMergeOptions)
#include "test_m3u_merge_options.moc"
