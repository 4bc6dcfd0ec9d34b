// The channel and group grid layouts: columns from the settings, fixed group columns,
// footers with counts and parental codes, and the one-group count.
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include "main_window/glavna.h"
#include "store/database.h"
#include "store/group_counts.h"
#include "store/ini_handling.h"
#include "store/sql.h"

#include <QtTest>

namespace {
// Grid index of the optional columns 1..6 (name, tvgname, tvgid, link, logo, type).
const int kOptionalColumn[7] = {-1, 2, 3, 4, 5, 6, 8};
} // namespace

// Each test function gets a new temporary program folder from init and loses it in cleanup, so
// files written there by one test are gone before the next one starts.
class TestGridLayouts : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function; if the folder did not set up, QVERIFY ends the test before
    // any window or settings file is touched.
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
    }
    void cleanup() { folder_.reset(); }

    // Each row gives Settings.ini lines, then the expected visibility and width of optional
    // columns 1..6, read by position so index 0 is column 1. The rows pin these rules: a numeric
    // Prikaz value hides the column, whether it is 0 or 2. A word such as "hidden" leaves it
    // shown. An empty Sirina value falls back to the default width.
    void columnsFromSettings_data() {
        QTest::addColumn<QStringList>("lines"); // "section/key=value" written to Settings.ini
        QTest::addColumn<QList<bool>>("shown");
        QTest::addColumn<QList<int>>("widths");
        const QList<bool> all{true, true, true, true, true, true};
        const QList<int> defaults{3200, 3200, 3200, 7000, 7000, 3200};
        QTest::newRow("no sections") << QStringList() << all << defaults;
        QTest::newRow("link hidden by 0")
            << QStringList{"Prikaz/4=0"} << QList<bool>{true, true, true, false, true, true}
            << defaults;
        QTest::newRow("any other number hides")
            << QStringList{"Prikaz/4=2", "Prikaz/1=0"}
            << QList<bool>{false, true, true, false, true, true} << defaults;
        QTest::newRow("a word shows") << QStringList{"Prikaz/4=hidden"} << all << defaults;
        QTest::newRow("width set") << QStringList{"Sirina/2=4500"} << all
                                   << QList<int>{3200, 4500, 3200, 7000, 7000, 3200};
        QTest::newRow("empty width is the default") << QStringList{"Sirina/2="} << all << defaults;
        QTest::newRow("type hidden, logo narrow")
            << QStringList{"Prikaz/6=0", "Sirina/5=900"}
            << QList<bool>{true, true, true, true, true, false}
            << QList<int>{3200, 3200, 3200, 7000, 900, 3200};
    }
    // Settings.ini is removed first, so the "no sections" row really runs without the file and the
    // defaults must come from the window itself.
    void columnsFromSettings() {
        QFETCH(QStringList, lines);
        QFETCH(QList<bool>, shown);
        QFETCH(QList<int>, widths);
        const QString settings = folder_->file(QStringLiteral("Settings.ini"));
        QFile::remove(settings);
        // Each line is split at its first '/' into section and rest, and the rest at its first '='
        // into key and value. For example, "Sirina/2=" gives section Sirina, key 2 and an empty
        // value.
        for (const QString& line : lines) {
            const QString section = line.section(QLatin1Char('/'), 0, 0);
            const QString rest = line.section(QLatin1Char('/'), 1);
            INIhandling::Write_Ini(section, rest.section(QLatin1Char('='), 0, 0),
                                   rest.section(QLatin1Char('='), 1), settings);
        }
        Glavna window;
        window.Load();
        // k is mapped through kOptionalColumn. For example, k=4 (link) checks grid column 5
        // against shown.at(3) and widths.at(3), which is 7000 by default.
        for (int k = 1; k <= 6; ++k) {
            QCOMPARE(window.TDBGrid1->columnVisible(kOptionalColumn[k]), shown.at(k - 1));
            QCOMPARE(window.TDBGrid1->columnWidthTwips(kOptionalColumn[k]), widths.at(k - 1));
        }
        // The grid columns outside the optional set must stay hidden for every row, whatever the
        // settings lines say.
        for (int never : {0, 1, 7, 9, 10, 11, 12, 13})
            QVERIFY(!window.TDBGrid1->columnVisible(never));
    }

    // Column 3 (optional column 2) is set to 1234 by hand after Load. Then "wide" is written to
    // Sirina/2 and the layout is applied again. The width must stay 1234 rather than fall back to
    // 3200, so a non-numeric width leaves the column as it was.
    void widthThatIsNoNumberKeepsTheColumn() {
        Glavna window;
        window.Load();
        window.TDBGrid1->setColumnWidthTwips(3, 1234);
        INIhandling::Write_Ini(QStringLiteral("Sirina"), QStringLiteral("2"),
                               QStringLiteral("wide"),
                               folder_->file(QStringLiteral("Settings.ini")));
        window.Nastavitve_Grida();
        QCOMPARE(window.TDBGrid1->columnWidthTwips(3), 1234);
    }

    // Group A's channels carry the codes "0000" and empty. Group B's carry "0", "1234" and "5678",
    // in store order.
    void channelGridPresentation() {
        playlist_fixture::fill(
            Funkcije::Main_Database(),
            {{QStringLiteral("A"), QStringLiteral("Live"), 1},
             {QStringLiteral("B"), QStringLiteral("Live"), 2}},
            {{QStringLiteral("A"), QStringLiteral("a1"), 1, QStringLiteral("0000")},
             {QStringLiteral("A"), QStringLiteral("a2"), 2, QString()},
             {QStringLiteral("B"), QStringLiteral("b1"), 3, QStringLiteral("0")},
             {QStringLiteral("B"), QStringLiteral("b2"), 4, QStringLiteral("1234")},
             {QStringLiteral("B"), QStringLiteral("b3"), 5, QStringLiteral("5678")}});
        Glavna window;
        window.Load();
        controls::DataGrid* grid = window.TDBGrid1;
        QCOMPARE(grid->columnCaption(0), QStringLiteral("sel."));
        QCOMPARE(grid->columnCaption(4), QStringLiteral("EPG ID"));
        QCOMPARE(grid->columnCaption(5), QStringLiteral("Link"));
        QCOMPARE(grid->columnCaption(6), QStringLiteral("Logo"));
        QCOMPARE(grid->columnCaption(8), QStringLiteral("type"));
        QCOMPARE(grid->columnBackground(4), QColor(236, 236, 236));
        QCOMPARE(grid->columnBackground(6), QColor(220, 230, 240));
        QCOMPARE(grid->columnAlignment(5), Qt::AlignLeft);
        QCOMPARE(grid->columnAlignment(0), Qt::AlignHCenter);
        QVERIFY(grid->footerVisible());
        // The count of the rows shown: group A's channels.
        QCOMPARE(grid->columnFooter(2), QStringLiteral("( 2 ) ") + languageText(117));

        // Group A's codes are all "none" ("0000", empty): the no-code texts.
        QCOMPARE(window.Data2->field(QStringLiteral("grupa")).toString(), QStringLiteral("A"));
        // With Data2 on group A, column 3's footer is language text 97 and column 4's footer is
        // blank.
        QCOMPARE(grid->columnFooter(3), languageText(97));
        QCOMPARE(grid->columnFooter(4), QString());
        // Group B: the first channel in the store that has a code.
        window.Data2->setAbsolutePosition(1);
        window.Nastavitve_Grida();
        // After moving to group B and applying the layout again, the footer shows "1234" rather
        // than "0". So b1's "0" counts as no code, and b2's code is the first one that qualifies.
        QCOMPARE(grid->columnFooter(3), languageText(96));
        QCOMPARE(grid->columnFooter(4), QStringLiteral("1234"));

        // A selection mode shows the tick column; the layout hides it again. Twice is once.
        grid->setColumnVisible(0, true);
        // The layout is applied twice in a row to check that it does not toggle anything. The tick
        // column stays hidden and the code footer is unchanged after the second call.
        window.Nastavitve_Grida();
        window.Nastavitve_Grida();
        QVERIFY(!grid->columnVisible(0));
        QCOMPARE(grid->columnFooter(4), QStringLiteral("1234"));
    }

    // There are three groups, and "Empty" gets no channels. Five channels go to A and seven to C,
    // so the Streams footer is expected to be 12 = 5 + 7 + 0.
    void groupGridPresentationAndCounts() {
        playlist_fixture::fill(Funkcije::Main_Database(),
                               {{QStringLiteral("A"), QStringLiteral("Live"), 1},
                                {QStringLiteral("Empty"), QStringLiteral("Live"), 2},
                                {QStringLiteral("C"), QStringLiteral("VOD"), 3}},
                               {});
        QList<playlist_fixture::ListedChannel> channels;
        for (int i = 1; i <= 12; ++i)
            channels << playlist_fixture::ListedChannel{i <= 5 ? QStringLiteral("A")
                                                               : QStringLiteral("C"),
                                                        QStringLiteral("c%1").arg(i), i};
        // The channels are inserted with plain SQL that sets only grupa, name and broj, after the
        // fixture has filled the groups with no channels.
        for (const playlist_fixture::ListedChannel& c : channels)
            QVERIFY(store::execute(
                Funkcije::Main_Database(),
                QStringLiteral("INSERT INTO Playlist(grupa,name,broj) VALUES(?,?,?)"),
                {c.group, c.name, c.broj}));
        // The group counts are stored before the window loads. The footer and the count field
        // checked below are expected to reflect them.
        QVERIFY(store::Zapisi_Stevilo_Grupa(Funkcije::Main_Database()));
        Glavna window;
        window.Load();
        controls::DataGrid* grid = window.TDBGrid2;
        // "( 3 ) " counts every group row, including "Empty", which has no channels.
        QCOMPARE(grid->columnFooter(1), QStringLiteral("( 3 ) ") + languageText(116));
        QCOMPARE(grid->columnFooter(3), QStringLiteral("12"));
        QCOMPARE(grid->columnCaption(1), QStringLiteral("Group name"));
        QCOMPARE(grid->columnCaption(2), QStringLiteral("Type"));
        QCOMPARE(grid->columnCaption(3), QStringLiteral("Streams"));
        // These widths are fixed. This test writes no Settings.ini lines, so nothing else could
        // set them.
        QCOMPARE(grid->columnWidthTwips(1), 2900);
        QCOMPARE(grid->columnWidthTwips(2), 1100);
        QCOMPARE(grid->columnWidthTwips(3), 1000);
        QVERIFY(!grid->columnVisible(0) && !grid->columnVisible(4));
        grid->setColumnVisible(0, true);
        window.Nastavitve_Grida_Grupa();
        QVERIFY(!grid->columnVisible(0));
        // Row 0 of Data2 is group A, so its count must be 5.
        QCOMPARE(window.Data2->value(0, QStringLiteral("count")).toInt(), 5);
    }

    // The store starts with two "Mixed" rows, broj 4 (VOD) and broj 2 (Live), both with count 0.
    // "Four" has count 4. The channels are stored under "mixed" and "Mixed".
    void oneGroupCount() {
        const QSqlDatabase db = Funkcije::Main_Database();
        // Two rows share a name (a Live and a VOD row of one title): both count its channels,
        // so neither shows a stale count.
        playlist_fixture::fill(db,
                               {{QStringLiteral("Mixed"), QStringLiteral("VOD"), 4, 0},
                                {QStringLiteral("Mixed"), QStringLiteral("Live"), 2, 0},
                                {QStringLiteral("Four"), QStringLiteral("Live"), 1, 4}},
                               {{QStringLiteral("mixed"), QStringLiteral("m1"), 1},
                                {QStringLiteral("Mixed"), QStringLiteral("m2"), 2},
                                {QStringLiteral("Four"), QStringLiteral("f1"), 3},
                                {QStringLiteral("Four"), QStringLiteral("f2"), 4},
                                {QStringLiteral("Four"), QStringLiteral("f3"), 5},
                                {QStringLiteral("Four"), QStringLiteral("f4"), 6}});
        Glavna window;
        // The name is given as "MIXED", yet both rows must end with count 2. This means the name
        // match ignores case, both for the argument and for the channels stored under "mixed".
        window.Napuni_Kombo_Group_Channel(QStringLiteral("MIXED"));
        // Looks up the count by name and broj together, because the name alone matches two "Mixed"
        // rows.
        auto count = [&](const QString& name, int broj) {
            return store::scalar(db,
                                 QStringLiteral("SELECT count FROM Grupa WHERE grupa=? AND broj=?"),
                                 {name, broj})
                .toInt();
        };
        QCOMPARE(count(QStringLiteral("Mixed"), 2), 2);
        QCOMPARE(count(QStringLiteral("Mixed"), 4), 2);

        // Adding f5 makes five channels in "Four". The recount must write 5 into its single row,
        // replacing the stored 4.
        QVERIFY(store::execute(
            db, QStringLiteral("INSERT INTO Playlist(grupa,name,broj) VALUES('Four','f5',7)")));
        window.Napuni_Kombo_Group_Channel(QStringLiteral("Four"));
        QCOMPARE(count(QStringLiteral("Four"), 1), 5);

        // Emptied: the old count stays. Unknown name: nothing changes.
        QVERIFY(store::execute(db, QStringLiteral("DELETE FROM Playlist WHERE grupa='Four'")));
        // After every "Four" channel is deleted, the recount leaves 5 in place. A result of zero
        // does not overwrite the stored count.
        window.Napuni_Kombo_Group_Channel(QStringLiteral("Four"));
        QCOMPARE(count(QStringLiteral("Four"), 1), 5);
        // "Nobody" matches no row. The sum 2 + 2 + 5 = 9 shows that no other row was changed.
        window.Napuni_Kombo_Group_Channel(QStringLiteral("Nobody"));
        QCOMPARE(store::scalar(db, QStringLiteral("SELECT SUM(count) FROM Grupa")).toInt(), 9);
    }

private:
    // Reads the key from section Main of English.lng in the temporary folder. Expectations then
    // follow whatever that file holds, instead of fixed English strings.
    QString languageText(int key) {
        return INIhandling::Read_Ini(QStringLiteral("Main"), QString::number(key),
                                     folder_->file(QStringLiteral("English.lng")));
    }
    // Owned here. Resetting it in cleanup destroys the folder and the files in it.
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

// QTEST_MAIN provides main and the application object. The moc include is needed because this
// Q_OBJECT class is defined in the .cpp file.
QTEST_MAIN(TestGridLayouts)
#include "test_grid_layouts.moc"
