/*
 * Tests how the program finds, reads and decodes its language files in a temporary program folder.
 * A language name is reduced to a file of that folder, matched in any letter case, and falls back
 * to English.lng when that file is missing. Update_Language_File fixes which file Language::Text
 * and Language::Tooltip read, so a new name takes effect only after that call. Values may hold raw
 * UTF-8, percent escapes or quotes, and an unreadable file gives the built-in English until it is
 * mended.
 */
#include "store/ini_handling.h"
#include "store/language.h"
#include "store/settings.h"
#include "store/utf8.h"
#include "support/file_bytes.h"
#include "support/temp_program_folder.h"

#include <QFile>
#include <QTest>

using testing_support::TempProgramFolder;

namespace {

// Replaces the whole file with the given bytes; a failed QVERIFY or QCOMPARE here returns from
// this helper only, so the failure is recorded but the calling test goes on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

using testing_support::fileBytes;

// A small German file with CRLF line ends: key 2 holds raw UTF-8, key 3 percent escapes where %25
// gives a literal percent sign, key 4 a quoted value whose inner spaces must survive, and Fonts
// the grid font name and size.
const QByteArray kGerman = "[Main]\r\n"
                           "1=&Datei\r\n"
                           "2=\xC3\x96"
                           "ffnen\r\n"
                           "3=Gr%C3%B6%C3%9Fe 50%25\r\n"
                           "4=\"  Knopf  \"\r\n"
                           "[Fonts]\r\n"
                           "1=Verdana\r\n"
                           "2=12\r\n";

} // namespace

class TestLanguage : public QObject {
    Q_OBJECT

private slots:
    void init();
    // Destroying the folder after each test keeps files written by one test out of the next.
    void cleanup() { folder_.reset(); }

    void pathRule_data();
    void pathRule();
    void fileNameMatchesInAnyCase();
    void noLanguageReadsEnglish();
    void chosenLanguageIsDecoded();
    void missingKeyIsEmptyMissingFileIsEnglish();
    void languageFileStaysUntilUpdated();
    void storedLanguageNameIsDecoded();
    void gridFont();
    void shippedEnglishSelectionCaptions_data();
    void shippedEnglishSelectionCaptions();
    void shippedEnglishIsCleanIni();
    void unreadableFileGivesTheBuiltInEnglish_data();
    void unreadableFileGivesTheBuiltInEnglish();

private:
    std::unique_ptr<TempProgramFolder> folder_;
};

// Both the chosen name and the fixed file are cleared, so every test starts with no language
// chosen and no path fixed.
void TestLanguage::init() {
    folder_ = std::make_unique<TempProgramFolder>(false);
    QVERIFY(folder_->isValid());
    Funkcije::Set_Language_File_Name(QString());
    Funkcije::Set_Language_File(QString());
}

void TestLanguage::pathRule_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("present"); // the file of the program folder there is, or ""
    QTest::addColumn<QString>("file");
    QTest::newRow("no language") << ""
                                 << ""
                                 << "English.lng";
    QTest::newRow("chosen") << "Germany.lng"
                            << "Germany.lng"
                            << "Germany.lng";
    // A name from the settings never leads out of the program folder.
    QTest::newRow("parent folder") << "../Germany.lng"
                                   << "Germany.lng"
                                   << "Germany.lng";
    QTest::newRow("backslash folder") << "..\\..\\Germany.lng"
                                      << "Germany.lng"
                                      << "Germany.lng";
    // An absolute path keeps only its last part, so /etc/passwd becomes the folder's own file
    // named passwd when that file exists.
    QTest::newRow("absolute") << "/etc/passwd"
                              << "passwd"
                              << "passwd";
    // A language whose file is missing reads as English.
    QTest::newRow("chosen, missing") << "Klingon.lng"
                                     << ""
                                     << "English.lng";
    QTest::newRow("absolute, missing in the folder") << "/etc/passwd"
                                                     << ""
                                                     << "English.lng";
}

void TestLanguage::pathRule() {
    QFETCH(QString, name);
    QFETCH(QString, present);
    QFETCH(QString, file);
    if (!present.isEmpty())
        writeBytes(folder_->file(present), kGerman);
    // The direct path rule and the path fixed through the name and Update_Language_File must agree
    // for every row.
    QCOMPARE(Funkcije::Language_File_Path(name), folder_->file(file));
    Funkcije::Set_Language_File_Name(name);
    Funkcije::Update_Language_File();
    QCOMPARE(Funkcije::Language_File(), folder_->file(file));
}

void TestLanguage::fileNameMatchesInAnyCase() {
    writeBytes(folder_->file("Germany.lng"), kGerman);
    // The file on disk is Germany.lng, yet a name in other letter case gives its exact path, and
    // the text read from it is the German one.
    QCOMPARE(Funkcije::Language_File_Path("germany.LNG"), folder_->file("Germany.lng"));
    Funkcije::Set_Language_File_Name("GERMANY.lng");
    Funkcije::Update_Language_File();
    QCOMPARE(Language::Text("Main", 1), QStringLiteral("&Datei"));
}

void TestLanguage::noLanguageReadsEnglish() {
    // Before any window has fixed the path, and after, messages come from English.lng.
    QCOMPARE(Funkcije::Language_File(), folder_->file("English.lng"));
    QCOMPARE(Language::Text("Main", 117), QStringLiteral("Channels"));
    Funkcije::Update_Language_File();
    // The section matches in any case, and the key may be given as text: "main" with "116" reads
    // the same entry as Main and 116.
    QCOMPARE(Language::Text("main", "116"), QStringLiteral("Groups"));
    QCOMPARE(Language::Text("Work", 2), QStringLiteral("Please wait. Playlist is loading..."));
}

void TestLanguage::chosenLanguageIsDecoded() {
    writeBytes(folder_->file("Germany.lng"), kGerman);
    Funkcije::Set_Language_File_Name("Germany.lng");
    Funkcije::Update_Language_File();
    QCOMPARE(Language::Text("Main", 2), QStringLiteral(u"Öffnen"));
    QCOMPARE(Language::Text("Main", 3), QStringLiteral(u"Größe 50%"));
    // The quotes are removed but the two spaces on each side are kept, and MAIN matches the
    // section Main.
    QCOMPARE(Language::Text("MAIN", 4), QStringLiteral("  Knopf  "));
    // A tooltip is the text with two spaces added on each side, here around the decoded key 2.
    QCOMPARE(Language::Tooltip("Main", 2), QStringLiteral(u"  Öffnen  "));
}

void TestLanguage::missingKeyIsEmptyMissingFileIsEnglish() {
    // A key or section the file lacks gives an empty text.
    QCOMPARE(Language::Text("Main", 9999), QString());
    QCOMPARE(Language::Text("NoSuchSection", 1), QString());
    Funkcije::Set_Language_File_Name("Missing.lng");
    Funkcije::Update_Language_File();
    // The chosen name is kept as given though its file is missing; only the file read falls back
    // to English, so English keys still answer.
    QCOMPARE(Funkcije::Language_File_Name(), QStringLiteral("Missing.lng"));
    QCOMPARE(Language::Text("Main", 117), QStringLiteral("Channels"));
    QCOMPARE(Language::Tooltip("Main", 2), QStringLiteral("  Open playlist  "));
    // A chosen file with the key missing still gives the empty text.
    writeBytes(folder_->file("Missing.lng"), kGerman);
    QCOMPARE(Language::Text("Main", 117), QStringLiteral("Channels")); // not fixed again yet
    Funkcije::Update_Language_File();
    // Now fixed to the written file, key 117 is empty because kGerman lacks it; no English text is
    // mixed in.
    QCOMPARE(Language::Text("Main", 117), QString());
    QCOMPARE(Language::Text("Main", 1), QStringLiteral("&Datei"));
}

void TestLanguage::languageFileStaysUntilUpdated() {
    // A newly chosen name takes effect with the next translation, not before.
    Funkcije::Update_Language_File();
    writeBytes(folder_->file("Germany.lng"), kGerman);
    Funkcije::Set_Language_File_Name("Germany.lng");
    // The name has changed but the file fixed before still answers, so key 1 reads the English
    // caption.
    QCOMPARE(Language::Text("Main", 1), QStringLiteral("&File"));
    Funkcije::Update_Language_File();
    QCOMPARE(Language::Text("Main", 1), QStringLiteral("&Datei"));
}

void TestLanguage::storedLanguageNameIsDecoded() {
    QCOMPARE(Funkcije::Stored_Language_File_Name(), QString());
    // The setting keeps the percent-escaped name as written, while Stored_Language_File_Name
    // returns it decoded.
    QVERIFY(Settings::Write_Language_Name("Sloven%C5%A1%C4%8Dina.lng"));
    QCOMPARE(Settings::Language_Name(), QStringLiteral("Sloven%C5%A1%C4%8Dina.lng"));
    QCOMPARE(Funkcije::Stored_Language_File_Name(), QStringLiteral(u"Slovenščina.lng"));
}

void TestLanguage::gridFont() {
    QCOMPARE(Language::Grid_Font_Name(), QStringLiteral("Arial"));
    QCOMPARE(Language::Grid_Font_Size(), 10.0);

    writeBytes(folder_->file("Germany.lng"), kGerman);
    Funkcije::Set_Language_File_Name("Germany.lng");
    Funkcije::Update_Language_File();
    QCOMPARE(Language::Grid_Font_Name(), QStringLiteral("Verdana"));
    QCOMPARE(Language::Grid_Font_Size(), 12.0);

    // Rewritten with no new Update_Language_File call, an empty name and a size that is not a
    // number make both reads fall back to Arial and 10, so the font is read from the file each
    // time.
    writeBytes(folder_->file("Germany.lng"), "[Fonts]\r\n1=\r\n2=big\r\n");
    QCOMPARE(Language::Grid_Font_Name(), QStringLiteral("Arial"));
    QCOMPARE(Language::Grid_Font_Size(), 10.0);
}

// The selection modes keep their state in menu captions and compare them with these
// texts; with no language chosen the menus start with their built-in captions, so the
// "off" texts must equal those and each "on" text must differ from its "off" text.
void TestLanguage::shippedEnglishSelectionCaptions_data() {
    QTest::addColumn<int>("offKey");
    QTest::addColumn<int>("onKey");
    QTest::addColumn<QString>("builtIn");
    QTest::newRow("move to group") << 68 << 69 << "Multiselect move to group";
    QTest::newRow("delete channels") << 74 << 76 << "Multiselect delete channels";
    QTest::newRow("delete groups") << 77 << 76 << "Multiselect delete groups";
    QTest::newRow("select all") << 70 << 71 << "Select all";
}

void TestLanguage::shippedEnglishSelectionCaptions() {
    QFETCH(int, offKey);
    QFETCH(int, onKey);
    QFETCH(QString, builtIn);
    const QString off = Language::Text("Main", offKey);
    const QString on = Language::Text("Main", onKey);
    QCOMPARE(off, builtIn);
    QVERIFY(!on.isEmpty());
    QVERIFY2(on != off, qPrintable(on));
    QCOMPARE(Language::Text("Main", 69), QStringLiteral("Disable multiselect move"));
}

void TestLanguage::shippedEnglishIsCleanIni() {
    const QByteArray bytes = fileBytes(folder_->file("English.lng"));
    QVERIFY(!bytes.isEmpty());
    QVERIFY(!bytes.startsWith("\xEF\xBB\xBF"));
    // Once every CRLF pair is removed no lone LF or CR may remain, so CRLF is the only line end.
    QVERIFY(!QByteArray(bytes).replace("\r\n", "").contains('\n'));
    QVERIFY(!QByteArray(bytes).replace("\r\n", "").contains('\r'));
    QVERIFY(QUtf8StringView(bytes).isValidUtf8());
    // Every value fits the reader and reads back as written.
    for (const QByteArray& line : bytes.split('\n')) {
        const QByteArray text = line.trimmed();
        if (text.isEmpty() || text.startsWith(';') || text.startsWith('['))
            continue;
        // Every entry needs a key before its '=': a line starting with '=' gives index 0 and one
        // with no '=' gives -1, and both fail.
        QVERIFY2(text.indexOf('=') > 0, text.constData());
        // The value length is counted after the first '='; for "117=Channels" it is 12 - 3 - 1 =
        // 8.
        QVERIFY2(text.size() - text.indexOf('=') - 1 <= INIhandling::kMaxValueLength,
                 text.constData());
    }
    // Key 165 must keep its trailing space: "Backup " plus " 1" gives the two spaces of "Backup
    // 1".
    QCOMPARE(Language::Text("Main", 165) + QStringLiteral(" 1"), QStringLiteral("Backup  1"));
}

void TestLanguage::unreadableFileGivesTheBuiltInEnglish_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("bytes");
    // Shipped English with a NUL in it: a few captions would read as cut or empty.
    QByteArray binary = fileBytes(TempProgramFolder::pristineFolder() + "/English.lng");
    // The three bytes, a NUL first, go right before the "117=" entry, so that line starts with
    // them.
    binary.insert(binary.indexOf("117="), QByteArray("\0\x01\x02", 3));
    QTest::newRow("binary English") << "English.lng" << binary;
    QByteArray huge = kGerman;
    // Appending kLargestFile semicolons, one comment line after the Fonts entries, makes the file
    // larger than INIhandling::kLargestFile by the size of kGerman.
    huge.append(QByteArray(INIhandling::kLargestFile, ';'));
    QTest::newRow("chosen language over 1 MiB") << "Germany.lng" << huge;
}

void TestLanguage::unreadableFileGivesTheBuiltInEnglish() {
    QFETCH(QString, file);
    QFETCH(QByteArray, bytes);
    writeBytes(folder_->file(file), bytes);
    Funkcije::Set_Language_File_Name(file);
    Funkcije::Update_Language_File();
    // Whether the chosen file or English.lng itself is unreadable, the fixed file becomes the
    // built-in English, whose keys 117 and 116 still give Channels and Groups.
    QCOMPARE(Funkcije::Language_File(), Funkcije::Built_In_Language_File());
    QCOMPARE(Language::Text("Main", 117), QStringLiteral("Channels"));
    QCOMPARE(Language::Text("Main", 116), QStringLiteral("Groups"));
    // Mended, the file is read again.
    writeBytes(folder_->file(file), kGerman);
    // No Update_Language_File call comes between, so Language_File looks at the file again when
    // asked and turns back to it once it reads well.
    QCOMPARE(Funkcije::Language_File(), folder_->file(file));
    QCOMPARE(Language::Text("Main", 2), QStringLiteral(u"Öffnen"));
}

QTEST_GUILESS_MAIN(TestLanguage)
#include "test_language.moc"
