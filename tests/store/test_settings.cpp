/*
 * Checks Settings, which reads and writes the keys of Settings.ini in the program folder. init
 * gives each test function and data row a fresh folder that starts with the shipped settings file,
 * and cleanup drops it. The tests cover finding the file whatever the letter case of its name, the
 * defaults given with and without the file, how stored texts turn into column visibility, widths,
 * positions and the download counter, how numbers are written with a leading blank, and that
 * single writes leave the other keys alone.
 */
#include "store/ini_handling.h"
#include "store/settings.h"
#include "support/file_bytes.h"
#include "support/temp_program_folder.h"

#include <QFile>
#include <QTest>

using testing_support::TempProgramFolder;

namespace {

using testing_support::fileBytes;

} // namespace

class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup() { folder_.reset(); }

    void settingsFileIsInTheProgramFolder();
    void shippedFileHoldsTheDefaults();
    void missingFileGivesEveryDefault();
    void columnShown_data();
    void columnShown();
    void columnWidth_data();
    void columnWidth();
    void numbersCarryALeadingBlank_data();
    void numbersCarryALeadingBlank();
    void positionsAndCounterRoundTrip();
    void windowSizeAndLanguageWriteKeepTheRest();

private:
    // Made before each test function and data row and destroyed after it, so every test starts
    // from the shipped file.
    std::unique_ptr<TempProgramFolder> folder_;
};

void TestSettings::init() {
    folder_ = std::make_unique<TempProgramFolder>(false);
    QVERIFY(folder_->isValid());
}

// The file is found by a name compared without regard to letter case. When no such file exists,
// Settings_File still gives the path with the exact name Settings.ini.
void TestSettings::settingsFileIsInTheProgramFolder() {
    QCOMPARE(Funkcije::Settings_File(), folder_->file("Settings.ini"));
    // A file whose name differs in letter case is the settings file too.
    QVERIFY(QFile::rename(folder_->file("Settings.ini"), folder_->file("settings.INI")));
    QCOMPARE(Funkcije::Settings_File(), folder_->file("settings.INI"));
    QVERIFY(QFile::remove(folder_->file("settings.INI")));
    QCOMPARE(Funkcije::Settings_File(), folder_->file("Settings.ini"));
}

// The shipped file gives an empty language, a counter of 0, and every optional column shown at its
// default width.
void TestSettings::shippedFileHoldsTheDefaults() {
    QCOMPARE(Settings::Language_Name(), QString());
    QCOMPARE(Settings::Download_Counter(), std::optional<int>(0));
    for (int k = 1; k <= Settings::kOptionalColumns; ++k) {
        QVERIFY(Settings::Column_Shown(k));
        QCOMPARE(Settings::Column_Width(k),
                 std::optional<double>(Settings::Default_Column_Width(k)));
    }
    // No blank line, and every line feed belongs to a CR LF pair: removing each CR LF leaves no
    // LF.
    QVERIFY(!fileBytes(Funkcije::Settings_File()).contains("\n\n"));
    QVERIFY(!fileBytes(Funkcije::Settings_File()).replace("\r\n", "").contains('\n'));
}

// With no file, the counter and the positions read as nullopt, while columns still read as shown
// at their defaults.
void TestSettings::missingFileGivesEveryDefault() {
    QVERIFY(QFile::remove(Funkcije::Settings_File()));
    QCOMPARE(Settings::Language_Name(), QString());
    QCOMPARE(Settings::Download_Counter(), std::nullopt);
    QCOMPARE(Settings::Position(Settings::Section::PozicijaK), std::nullopt);
    // Default widths of columns 1 to 6, with 4 and 5 wider. The loop indexes this array, so
    // kOptionalColumns must not exceed its 6 entries.
    const int defaults[] = {3200, 3200, 3200, 7000, 7000, 3200};
    for (int k = 1; k <= Settings::kOptionalColumns; ++k) {
        QVERIFY(Settings::Column_Shown(k));
        QCOMPARE(Settings::Column_Width(k), std::optional<double>(defaults[k - 1]));
        // The width text is the default written by QString::number, so whole numbers have no
        // fraction.
        QCOMPARE(Settings::Column_Width_Text(k), QString::number(defaults[k - 1]));
    }
    // The first shut-down creates the file.
    QVERIFY(Settings::Write_Language_Name("English.lng"));
    QVERIFY(Settings::Write_Window_Size(12000, 9000));
    QCOMPARE(
        fileBytes(Funkcije::Settings_File()),
        QByteArray("[Jezik]\r\n1=English.lng\r\n[width]\r\n1=12000\r\n[height]\r\n1=9000\r\n"));
}

// Only the stored values 0, 2 and -1 hide the column. 1, 1.0, a word and an empty text all leave
// it shown.
void TestSettings::columnShown_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("shown");
    QTest::newRow("one") << "1" << true;
    QTest::newRow("zero") << "0" << false;
    QTest::newRow("other number") << "2" << false;
    QTest::newRow("negative") << "-1" << false;
    QTest::newRow("one with fraction") << "1.0" << true;
    QTest::newRow("word") << "yes" << true;
    QTest::newRow("empty") << "" << true;
}

void TestSettings::columnShown() {
    QFETCH(QString, stored);
    QFETCH(bool, shown);
    // Writes key 4 of the Prikaz section, the visibility of column 4.
    QVERIFY(Settings::Write(Settings::Section::Prikaz, 4, stored));
    QCOMPARE(Settings::Column_Shown(4), shown);
    QVERIFY(Settings::Column_Shown(3)); // the other columns keep their own setting
}

// An empty text falls back to the column's default, both as text and as a number. A text that is
// not a number keeps its text but gives no width.
void TestSettings::columnWidth_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("width");
    QTest::newRow("number") << 2 << "4500"
                            << "4500" << std::optional<double>(4500);
    QTest::newRow("empty gives the default") << 2 << ""
                                             << "3200" << std::optional<double>(3200);
    QTest::newRow("empty link column") << 4 << ""
                                       << "7000" << std::optional<double>(7000);
    // A fraction is kept both in the text and in the width.
    QTest::newRow("fraction") << 1 << "3220.5"
                              << "3220.5" << std::optional<double>(3220.5);
    QTest::newRow("not a number") << 5 << "wide"
                                  << "wide" << std::optional<double>();
}

void TestSettings::columnWidth() {
    QFETCH(int, column);
    QFETCH(QString, stored);
    QFETCH(QString, text);
    QFETCH(std::optional<double>, width);
    QVERIFY(Settings::Write(Settings::Section::Sirina, column, stored));
    QCOMPARE(Settings::Column_Width_Text(column), text);
    QCOMPARE(Settings::Column_Width(column), width);
}

// A number that is not negative gets a blank where a minus sign would go, and a negative number
// gets none.
void TestSettings::numbersCarryALeadingBlank_data() {
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("text");
    QTest::newRow("positive") << qint64(3) << " 3";
    QTest::newRow("zero") << qint64(0) << " 0";
    QTest::newRow("negative") << qint64(-3) << "-3";
    QTest::newRow("large") << qint64(32766) << " 32766";
}

void TestSettings::numbersCarryALeadingBlank() {
    QFETCH(qint64, number);
    QFETCH(QString, text);
    QCOMPARE(Settings::Number_Text(number), text);
    QVERIFY(Settings::Write_Position(Settings::Section::PozicijaG, number));
    // The blank sits inside the stored line and is dropped again on reading.
    QVERIFY(fileBytes(Funkcije::Settings_File()).contains("[PozicijaG]\r\n1=" + text.toLatin1()));
    // Reading drops the blank and gives the int back. 32766 is the largest value tried.
    QCOMPARE(Settings::Position(Settings::Section::PozicijaG), std::optional<int>(int(number)));
}

// The counter is key 1 of the URL section, so a non-number written there reads as no counter.
void TestSettings::positionsAndCounterRoundTrip() {
    QVERIFY(Settings::Write_Download_Counter(41));
    QCOMPARE(Settings::Download_Counter(), std::optional<int>(41));
    QVERIFY(Settings::Write(Settings::Section::URL, 1, "forty"));
    QCOMPARE(Settings::Download_Counter(), std::nullopt);

    // 0 is stored and read back as a position, not as a missing one. PozicijaG reads as nullopt
    // because neither the shipped file nor this test wrote it.
    QVERIFY(Settings::Write_Position(Settings::Section::PozicijaUP, 0));
    QVERIFY(Settings::Write_Position(Settings::Section::PozicijaDown, 4));
    QVERIFY(Settings::Write_Position(Settings::Section::PozicijaK, 7));
    QCOMPARE(Settings::Position(Settings::Section::PozicijaUP), std::optional<int>(0));
    QCOMPARE(Settings::Position(Settings::Section::PozicijaDown), std::optional<int>(4));
    QCOMPARE(Settings::Position(Settings::Section::PozicijaK), std::optional<int>(7));
    QCOMPARE(Settings::Position(Settings::Section::PozicijaG), std::nullopt);
}

// Writing the language and the window size changes only those keys. The counter and every width
// keep their shipped values, and the file only grows.
void TestSettings::windowSizeAndLanguageWriteKeepTheRest() {
    const QByteArray before = fileBytes(Funkcije::Settings_File());
    QVERIFY(Settings::Write_Language_Name("Germany.lng"));
    QVERIFY(Settings::Write_Window_Size(15360, 11520));
    QCOMPARE(Settings::Language_Name(), QStringLiteral("Germany.lng"));
    QCOMPARE(Settings::Read(Settings::Section::Width), QStringLiteral("15360"));
    QCOMPARE(Settings::Read(Settings::Section::Height), QStringLiteral("11520"));
    QCOMPARE(Settings::Download_Counter(), std::optional<int>(0));
    for (int k = 1; k <= Settings::kOptionalColumns; ++k)
        QCOMPARE(Settings::Column_Width_Text(k),
                 QString::number(Settings::Default_Column_Width(k)));
    QVERIFY(fileBytes(Funkcije::Settings_File()).size() > before.size());
}

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
