/*
 * Tests INIhandling's reading and writing of a settings file in a temporary folder. Read_Ini is
 * checked for section and key lookup that ignores case, trimming and quote removal, the
 * 254-character cut, every line ending, the first match winning, and skipped byte-order marks.
 * Write_Ini is checked for keeping the rest of the file byte for byte, for where new keys and
 * sections go, for CR LF endings, and for UTF-8 used only beyond one byte per character. Further
 * cases cover a disk that fills up, paths that cannot be created, files that Check_File refuses,
 * and caching: File_Reads counts reads of the file itself.
 */
#include "store/ini_handling.h"
#include "store/utf8.h"
#include "support/file_bytes.h"
#include "support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

using testing_support::fileBytes;

// The helper writes the exact bytes a case needs. A failed QVERIFY or QCOMPARE inside this void
// helper returns from the helper only, and the calling test goes on.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A comment, three sections and CR LF endings. Write rows expect it back with only one line
// changed, and the URL value keeps its leading blank.
const QByteArray kSample = "; settings\r\n"
                           "[Jezik]\r\n"
                           "1=Germany.lng\r\n"
                           "\r\n"
                           "[Sirina]\r\n"
                           "1=3200\r\n"
                           "2=4000\r\n"
                           "\r\n"
                           "[URL]\r\n"
                           "1= 7\r\n";

} // namespace

class TestIniHandling : public QObject {
    Q_OBJECT

private slots:
    // dir_ is made once with the test object, so every test shares one folder and path() always
    // names the same file. Tests that need a known start remove or rewrite the file first.
    void init() { QVERIFY(dir_.isValid()); }

    void read_data();
    void read();
    void readMissingFile();
    void readDeliversStoredBytes();
    void write_data();
    void write();
    void writeThenReadBack();
    void failedWriteLeavesTheFileAlone_data();
    void failedWriteLeavesTheFileAlone();
    void unwritablePathCreatesNothing();
    void unreadableFilesAreRefused_data();
    void unreadableFilesAreRefused();
    void changedFileIsReadAgain_data();
    void changedFileIsReadAgain();
    void writtenValueReadsAsTheFileHoldsIt_data();
    void writtenValueReadsAsTheFileHoldsIt();
    void readsAfterAWriteStopReadingTheFile();

private:
    QString path() const { return dir_.filePath(QStringLiteral("Settings.ini")); }
    QTemporaryDir dir_;
};

void TestIniHandling::read_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QByteArray longValue(300, 'x');
    const QByteArray main = "[Main]\r\n1=Open\r\n2=Save\r\n";

    QTest::newRow("plain") << main << "Main"
                           << "2"
                           << "Save";
    QTest::newRow("section in other case") << main << "main"
                                           << "1"
                                           << "Open";
    QTest::newRow("section upper case") << main << "MAIN"
                                        << "1"
                                        << "Open";
    QTest::newRow("key in other case") << QByteArray("[Fonts]\r\nName=Arial\r\n") << "fonts"
                                       << "NAME"
                                       << "Arial";
    // The section is stored as one high byte followed by 'iste' and looked up through fromLatin1
    // in the other case, so case folding must apply to characters read one per byte, not only to
    // ASCII.
    QTest::newRow("non-ascii name in other case")
        << QByteArray("[\xC4iste]\r\n1=ok\r\n") << QString::fromLatin1("\xE4ISTE") << "1"
        << "ok";
    QTest::newRow("missing section") << main << "Work"
                                     << "1"
                                     << "";
    QTest::newRow("missing key") << main << "Main"
                                 << "3"
                                 << "";
    QTest::newRow("key of another section") << QByteArray("[A]\r\n1=a\r\n[B]\r\n2=b\r\n") << "A"
                                            << "2"
                                            << "";
    // A key above the first section header belongs to no section and is never found.
    QTest::newRow("key before any section") << QByteArray("1=x\r\n[A]\r\n2=y\r\n") << "A"
                                            << "1"
                                            << "";
    QTest::newRow("empty file") << QByteArray() << "A"
                                << "1"
                                << "";
    QTest::newRow("empty value") << QByteArray("[A]\r\n1=\r\n") << "A"
                                 << "1"
                                 << "";
    // Spaces and tabs around a value are trimmed, and the blanks between words are kept.
    QTest::newRow("blanks around value") << QByteArray("[A]\r\n1=   x y  \r\n") << "A"
                                         << "1"
                                         << "x y";
    QTest::newRow("tabs around value") << QByteArray("[A]\r\n1=\tx\t\r\n") << "A"
                                       << "1"
                                       << "x";
    QTest::newRow("blanks around key and section")
        << QByteArray("  [ A ]  \r\n  1  =  v\r\n") << "A"
        << "1"
        << "v";
    // A matching pair of one quote kind at both ends is removed after trimming, keeping the blanks
    // inside. Mixed or unpaired quotes stay as written.
    QTest::newRow("double quotes keep inner blanks")
        << QByteArray("[A]\r\n1= \"  x  \" \r\n") << "A"
        << "1"
        << "  x  ";
    QTest::newRow("single quotes keep inner blanks") << QByteArray("[A]\r\n1='  x '\r\n") << "A"
                                                     << "1"
                                                     << "  x ";
    QTest::newRow("quotes of two kinds stay") << QByteArray("[A]\r\n1=\"x'\r\n") << "A"
                                              << "1"
                                              << "\"x'";
    QTest::newRow("quote only at the start stays") << QByteArray("[A]\r\n1=\"x\r\n") << "A"
                                                   << "1"
                                                   << "\"x";
    QTest::newRow("lone quote stays") << QByteArray("[A]\r\n1=\"\r\n") << "A"
                                      << "1"
                                      << "\"";
    QTest::newRow("empty quotes") << QByteArray("[A]\r\n1=\"\"\r\n") << "A"
                                  << "1"
                                  << "";
    QTest::newRow("text after the first equals sign") << QByteArray("[A]\r\n1=a=b=c\r\n") << "A"
                                                      << "1"
                                                      << "a=b=c";
    // Values are cut to 254 characters. The quoted row shows that the quotes come off before the
    // cut: 300 x's inside quotes still give 254 x's, not a quote and 253.
    QTest::newRow("value of 300 characters cut to 254")
        << (QByteArray("[A]\r\n1=") + longValue + "\r\n") << "A"
        << "1" << QString(254, QLatin1Char('x'));
    QTest::newRow("value of 254 characters whole")
        << (QByteArray("[A]\r\n1=") + QByteArray(254, 'y') + "\r\n") << "A"
        << "1" << QString(254, QLatin1Char('y'));
    QTest::newRow("quoted value cut after the quotes go")
        << (QByteArray("[A]\r\n1=\"") + longValue + "\"\r\n") << "A"
        << "1" << QString(254, QLatin1Char('x'));
    // A lone LF, a lone CR and CR LF each end a line.
    QTest::newRow("line feeds alone") << QByteArray("[A]\n1=a\n2=b\n") << "A"
                                      << "2"
                                      << "b";
    QTest::newRow("carriage returns alone") << QByteArray("[A]\r1=a\r2=b\r") << "A"
                                            << "2"
                                            << "b";
    QTest::newRow("no line end at the end") << QByteArray("[A]\r\n1=last") << "A"
                                            << "1"
                                            << "last";
    // When a key or a section appears twice, the first one is read; [a] matches [A] and is still
    // passed over.
    QTest::newRow("first of two keys wins") << QByteArray("[A]\r\n1=first\r\n1=second\r\n") << "A"
                                            << "1"
                                            << "first";
    QTest::newRow("first of two sections wins")
        << QByteArray("[A]\r\n1=first\r\n[B]\r\n[a]\r\n1=second\r\n2=other\r\n") << "A"
        << "1"
        << "first";
    QTest::newRow("comment line ignored") << QByteArray("[A]\r\n;1=no\r\n1=yes\r\n") << "A"
                                          << "1"
                                          << "yes";
    // Byte-order marks ahead of the first header are skipped, so [Main] is still found.
    QTest::newRow("byte-order mark before the first section")
        << QByteArray("\xEF\xBB\xBF[Main]\r\n1=Open\r\n") << "Main"
        << "1"
        << "Open";
    // kSample's counter is written after a blank, which the read trims, giving 7.
    QTest::newRow("counter written with a leading blank") << kSample << "URL"
                                                          << "1"
                                                          << "7";
    QTest::newRow("two byte-order marks before the first section")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[Main]\r\n1=Open\r\n") << "Main"
        << "1"
        << "Open";
}

void TestIniHandling::read() {
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // Each row rewrites the shared file, relying on a changed file being read again, which
    // changedFileIsReadAgain checks.
    writeBytes(path(), content);
    QCOMPARE(INIhandling::Read_Ini(section, key, path()), expected);
}

void TestIniHandling::readMissingFile() {
    // A missing file, an empty path and a folder all read as empty, the same as a missing key.
    QCOMPARE(INIhandling::Read_Ini("A", "1", dir_.filePath("none.ini")), QString());
    QCOMPARE(INIhandling::Read_Ini("A", "1", QString()), QString());
    QCOMPARE(INIhandling::Read_Ini("A", "1", dir_.path()), QString());
}

void TestIniHandling::readDeliversStoredBytes() {
    // One character per byte: the UTF-8 bytes of "Češka" come back as five Latin-1
    // characters plus one, and only decoding turns them into the text.
    writeBytes(path(), "[Main]\r\n1=\xC4\x8C"
                       "e\xC5\xA1ka 50%25\r\n");
    const QString stored = INIhandling::Read_Ini("Main", "1", path());
    QCOMPARE(stored, QString::fromLatin1("\xC4\x8C"
                                         "e\xC5\xA1ka 50%25"));
    // Decode_UTF8 turns the stored bytes into text and also turns %25 into %.
    QCOMPARE(UTF8::Decode_UTF8(stored), QStringLiteral(u"Češka 50%"));
}

void TestIniHandling::write_data() {
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("creates the file")
        << false << QByteArray() << "Jezik"
        << "1"
        << "English.lng" << QByteArray("[Jezik]\r\n1=English.lng\r\n");
    // An empty existing file gets just the new section, and the value's leading blank is written
    // as given.
    QTest::newRow("empty file gets the section") << true << QByteArray() << "URL"
                                                 << "1"
                                                 << " 1" << QByteArray("[URL]\r\n1= 1\r\n");
    QTest::newRow("replaces a value, keeps the rest")
        << true << kSample << "Sirina"
        << "1"
        << "5000"
        << QByteArray("; settings\r\n[Jezik]\r\n1=Germany.lng\r\n\r\n[Sirina]\r\n1=5000\r\n"
                      "2=4000\r\n\r\n[URL]\r\n1= 7\r\n");
    // Section and key match regardless of case, and the stored spelling [Sirina] is kept.
    QTest::newRow("names in other case replace the stored key")
        << true << kSample << "SIRINA"
        << "2"
        << "10"
        << QByteArray("; settings\r\n[Jezik]\r\n1=Germany.lng\r\n\r\n[Sirina]\r\n1=3200\r\n"
                      "2=10\r\n\r\n[URL]\r\n1= 7\r\n");
    // A new key goes after the last key of its section, ahead of the blank line before the next
    // section.
    QTest::newRow("new key after the last key of its section")
        << true << kSample << "Sirina"
        << "3"
        << "3200"
        << QByteArray("; settings\r\n[Jezik]\r\n1=Germany.lng\r\n\r\n[Sirina]\r\n1=3200\r\n"
                      "2=4000\r\n3=3200\r\n\r\n[URL]\r\n1= 7\r\n");
    // An unknown section is appended after the last line, carrying its one key.
    QTest::newRow("new section at the end") << true << kSample << "width"
                                            << "1"
                                            << "12000" << (kSample + "[width]\r\n1=12000\r\n");
    QTest::newRow("empty section gets its first key")
        << true << QByteArray("[A]\r\n[B]\r\n1=b\r\n") << "A"
        << "1"
        << "a" << QByteArray("[A]\r\n1=a\r\n[B]\r\n1=b\r\n");
    // Every line ending becomes CR LF, and a final line without one gets one.
    QTest::newRow("line feeds become CR LF")
        << true << QByteArray("[A]\n1=a\n[B]\n1=b") << "B"
        << "2"
        << "c" << QByteArray("[A]\r\n1=a\r\n[B]\r\n1=b\r\n2=c\r\n");
    QTest::newRow("line ends inside the value are dropped")
        << true << QByteArray("[A]\r\n1=a\r\n") << "A"
        << "1"
        << "x\r\n[B]\r\n2=y" << QByteArray("[A]\r\n1=x[B]2=y\r\n");
    // A character that fits in one byte is written as that byte; only a value with a character
    // beyond that is written as UTF-8.
    QTest::newRow("value stored one byte per character")
        << true << QByteArray() << "A"
        << "1" << QString::fromLatin1("caf\xE9") << QByteArray("[A]\r\n1=caf\xE9\r\n");
    QTest::newRow("value beyond one byte stored as UTF-8") << true << QByteArray() << "A"
                                                           << "1" << QStringLiteral(u"Čaj")
                                                           << QByteArray("[A]\r\n1=\xC4\x8C"
                                                                         "aj\r\n");
    // A write leaves every other value as it read: the section behind the marks stays seen.
    QTest::newRow("byte-order marks before the first section dropped")
        << true << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[A]\r\n1=a\r\n") << "B"
        << "1"
        << "b" << QByteArray("[A]\r\n1=a\r\n[B]\r\n1=b\r\n");
}

void TestIniHandling::write() {
    QFETCH(bool, exists);
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    // The file is removed first so nothing from earlier tests leaks in; exists decides whether the
    // row's starting bytes are written.
    QFile::remove(path());
    if (exists)
        writeBytes(path(), before);
    QVERIFY(INIhandling::Write_Ini(section, key, value, path()));
    QCOMPARE(fileBytes(path()), after);
}

void TestIniHandling::writeThenReadBack() {
    QFile::remove(path());
    // Six keys are added one by one, then key 4 is overwritten and a quoted value is added. Reads
    // ignore section case and strip the quotes.
    for (int key = 1; key <= 6; ++key)
        QVERIFY(INIhandling::Write_Ini("Prikaz", QString::number(key), "1", path()));
    QVERIFY(INIhandling::Write_Ini("Prikaz", "4", "0", path()));
    QVERIFY(INIhandling::Write_Ini("Jezik", "1", "\"Deutsch.lng\"", path()));
    QCOMPARE(INIhandling::Read_Ini("prikaz", "4", path()), QStringLiteral("0"));
    QCOMPARE(INIhandling::Read_Ini("Prikaz", "6", path()), QStringLiteral("1"));
    QCOMPARE(INIhandling::Read_Ini("Jezik", "1", path()), QStringLiteral("Deutsch.lng"));
    QCOMPARE(QUtf8StringView(fileBytes(path())).size(), fileBytes(path()).size());
    // Repeated writes into one section never leave an empty line between keys.
    QVERIFY(!fileBytes(path()).contains("\n\n"));
}

void TestIniHandling::failedWriteLeavesTheFileAlone_data() {
    QTest::addColumn<qint64>("room");
    QTest::newRow("disk full before the first byte") << qint64(0);
    QTest::newRow("disk full part-way") << qint64(40);
}

void TestIniHandling::failedWriteLeavesTheFileAlone() {
    // A disk that fills up while the new file is written: the settings keep their old
    // bytes (not an empty or cut file), the writer says it failed, and no temporary file
    // stays behind.
    QFETCH(qint64, room);
    // Every limit is below kSample's size, so the rewritten file can never fit.
    QVERIFY(room < kSample.size());
    writeBytes(path(), kSample);
    {
        // The limit lasts only for this block.
        const testing_support::FileSizeLimit full(room);
        QVERIFY(full.isActive());
        QVERIFY(!INIhandling::Write_Ini("Sirina", "1", "5000", path()));
    }
    QCOMPARE(fileBytes(path()), kSample);
    // Settings.ini is the only entry in the folder, hidden files included, so no part-written
    // temporary file is left.
    QCOMPARE(QDir(dir_.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Settings.ini")});

    // With room again the same write goes through: the full disk alone stopped it.
    QVERIFY(INIhandling::Write_Ini("Sirina", "1", "5000", path()));
    QCOMPARE(INIhandling::Read_Ini("Sirina", "1", path()), QStringLiteral("5000"));
}

void TestIniHandling::unwritablePathCreatesNothing() {
    // A file that cannot be created at all leaves nothing half-written behind.
    QTemporaryDir dir;
    // Missing parent folders are not created: the write fails and no 'no' folder appears.
    QVERIFY(!INIhandling::Write_Ini("A", "1", "x", dir.filePath("no/such/folder/Settings.ini")));
    QVERIFY(!QFile::exists(dir.filePath("no")));

    const QString folderInTheWay = dir.filePath("folder.ini");
    // A folder sitting at the file's path makes the write fail; the folder stays and no file
    // appears beside it.
    QVERIFY(QDir(dir.path()).mkdir("folder.ini"));
    QVERIFY(!INIhandling::Write_Ini("A", "1", "x", folderInTheWay));
    QVERIFY(QFileInfo(folderInTheWay).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestIniHandling::unreadableFilesAreRefused_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("state");
    const QByteArray start = "[Main]\r\n1=Open\r\n";
    QTest::newRow("readable") << start << int(INIhandling::FileState::Readable);
    // kLargestFile is the size limit in bytes, named 1 MiB by these rows. Comment bytes up to
    // exactly that size still read; one byte more gives TooLarge.
    QTest::newRow("exactly 1 MiB")
        << start + QByteArray(INIhandling::kLargestFile - start.size(), ';')
        << int(INIhandling::FileState::Readable);
    QTest::newRow("one byte over 1 MiB")
        << start + QByteArray(INIhandling::kLargestFile - start.size() + 1, ';')
        << int(INIhandling::FileState::TooLarge);
    // A NUL byte anywhere, inside a value or as the last byte, marks the file as not text. The
    // length 7 is given so that QByteArray keeps the NUL.
    QTest::newRow("a NUL byte") << start + QByteArray("2=a\0b\r\n", 7)
                                << int(INIhandling::FileState::NotText);
    QTest::newRow("a NUL at the end")
        << start + QByteArray(1, '\0') << int(INIhandling::FileState::NotText);
    // A trailing DOS end-of-file mark does not make the file unreadable.
    QTest::newRow("a DOS end-of-file mark")
        << start + "\x1a" << int(INIhandling::FileState::Readable);
}

// A file too large or not text is no settings file: reads give the defaults (""), and a
// write leaves it as it is.
void TestIniHandling::unreadableFilesAreRefused() {
    QFETCH(QByteArray, content);
    QFETCH(int, state);
    writeBytes(path(), content);
    // The state decides the rest. A readable file reads Open and accepts the write of key 9. A
    // refused one reads empty, the write returns false and the bytes stay as they were.
    QCOMPARE(int(INIhandling::Check_File(path())), state);
    const bool readable = state == int(INIhandling::FileState::Readable);
    QCOMPARE(INIhandling::Read_Ini("Main", "1", path()),
             readable ? QStringLiteral("Open") : QString());
    QCOMPARE(INIhandling::Write_Ini("Main", "9", "x", path()), readable);
    if (!readable)
        QCOMPARE(fileBytes(path()), content);
}

void TestIniHandling::changedFileIsReadAgain_data() {
    QTest::addColumn<int>("padding"); // comment bytes after the entries
    QTest::newRow("small") << 0;
    // The large row puts 200 KiB of comment bytes after the entries, so a change must be caught in
    // a big file as well as a small one.
    QTest::newRow("large") << 200 * 1024;
}

// Reads are served from the file as read once; a file changed on disk, even to the same
// size at once, or by a write, is read again.
void TestIniHandling::changedFileIsReadAgain() {
    QFETCH(int, padding);
    const QByteArray pad(padding, ';');
    writeBytes(path(), "[A]\r\n1=one\r\n" + pad);
    QCOMPARE(INIhandling::Read_Ini("A", "1", path()), QStringLiteral("one"));
    // Rewritten at once, within the file system clock's step (of the same size for the
    // small file): the bytes tell.
    const QByteArray second = padding > 0 ? "twotwo" : "two";
    writeBytes(path(), "[A]\r\n1=" + second + "\r\n" + pad);
    QCOMPARE(INIhandling::Read_Ini("A", "1", path()), QString::fromLatin1(second));
    // A write of our own must be seen by the next read too, here with the section asked for in
    // lower case.
    QVERIFY(INIhandling::Write_Ini("A", "1", "three", path()));
    QCOMPARE(INIhandling::Read_Ini("a", "1", path()), QStringLiteral("three"));
    // Another program's change right after a write of ours, in place and of the same size.
    const QByteArray written = fileBytes(path());
    QByteArray changed = written;
    // THREE has the same length as three, so the other program's file matches ours in size.
    changed.replace("three", "THREE");
    writeBytes(path(), changed);
    QCOMPARE(INIhandling::Read_Ini("A", "1", path()), QStringLiteral("THREE"));
    QFile::remove(path());
    // Once the file is removed, a read gives empty rather than the last value it knew.
    QCOMPARE(INIhandling::Read_Ini("A", "1", path()), QString());
}

void TestIniHandling::writtenValueReadsAsTheFileHoldsIt_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("replaced") << "Sirina"
                              << "2"
                              << "5000";
    QTest::newRow("another letter case") << "SIRINA"
                                         << "1"
                                         << "10";
    QTest::newRow("added to a section") << "Jezik"
                                        << "7"
                                        << "x";
    QTest::newRow("new section") << "PozicijaK"
                                 << "1"
                                 << " 12";
    QTest::newRow("quoted, blanks inside") << "URL"
                                           << "1"
                                           << "\"  a b  \"";
    QTest::newRow("blanks around") << "URL"
                                   << "1"
                                   << "  7  ";
    // The line breaks are dropped on write, so neither a key 2 nor a section X may become readable
    // from what was kept after the write if the file does not hold it.
    QTest::newRow("line breaks") << "URL"
                                 << "1"
                                 << "1\r\n2=3\n[X]";
    // 300 characters are written, and reads after the write give the same value as a fresh read of
    // the file, cut to 254.
    QTest::newRow("longer than a read") << "Jezik"
                                        << "1" << QString(300, QLatin1Char('v'));
    QTest::newRow("beyond one byte") << "Jezik"
                                     << "1" << QString::fromUtf8("Türkçe İ ß Кино");
    // Whatever the file ends up holding for a key with '=' or a section with ']', reads after the
    // write must give what a fresh read of it gives.
    QTest::newRow("key with an equals sign") << "Sirina"
                                             << "1=2"
                                             << "9";
    QTest::newRow("section with a bracket") << "Si]rina"
                                            << "1"
                                            << "9";
    QTest::newRow("blanks around names") << " Sirina "
                                         << " 1 "
                                         << "9";
    QTest::newRow("Latin-1 names") << QString::fromUtf8("Größe") << QString::fromUtf8("ß") << "9";
    QTest::newRow("names beyond one byte") << QString::fromUtf8("Кино") << "1"
                                           << "9";
    // The file holds [Twice] twice, with key 1 only in the second. After key 1 is written, reads
    // of Twice must agree with a fresh parse of the same bytes.
    QTest::newRow("a section named twice")
        << "Twice"
        << "1"
        << "new"; // the second [Twice] of the file is not the one read
}

// After a write, every value reads exactly as a fresh read of the written file gives it.
void TestIniHandling::writtenValueReadsAsTheFileHoldsIt() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    writeBytes(path(), kSample + "[Twice]\r\n2=a\r\n[Twice]\r\n1=old\r\n");
    // This read fills what is kept from the file before the write, so later reads at path() can
    // come from memory while reads of the copy cannot.
    QCOMPARE(INIhandling::Read_Ini("Sirina", "1", path()), QStringLiteral("3200"));
    QVERIFY(INIhandling::Write_Ini(section, key, value, path()));

    // A file at a path never read is read fresh.
    QTemporaryDir other;
    const QString copy = other.filePath(QStringLiteral("Settings.ini"));
    writeBytes(copy, fileBytes(path()));
    // Every pairing of the written names, their trimmed forms and the sample's other names and
    // keys is read from both files and must agree.
    const QString sections[] = {section, section.trimmed(), "Sirina", "Jezik", "URL", "Twice"};
    const QString keys[] = {key, key.trimmed(), "1", "2", "7"};
    for (const QString& s : sections) {
        for (const QString& k : keys)
            QCOMPARE(INIhandling::Read_Ini(s, k, path()), INIhandling::Read_Ini(s, k, copy));
    }
}

// Reads that follow a write are served from what was written: once the file system's clock
// has stepped past the write, no read goes back to the file.
void TestIniHandling::readsAfterAWriteStopReadingTheFile() {
    writeBytes(path(), kSample + QByteArray(200 * 1024, ';'));
    QVERIFY(INIhandling::Write_Ini("Sirina", "1", "5000", path()));
    const QFileInfo info(path());
    // Zero milliseconds in the time stamp suggests a file system that stamps whole seconds. The
    // wait is then 2100 ms rather than 150 ms, long enough for its clock to step past the write.
    const bool wholeSeconds = info.lastModified().time().msec() == 0;
    QTest::qSleep(wholeSeconds ? 2100 : 150);

    // File_Reads counts reads of the file itself, so the difference over these 100 reads shows how
    // many went to disk.
    const qint64 before = INIhandling::File_Reads();
    for (int i = 0; i < 50; ++i) {
        QCOMPARE(INIhandling::Read_Ini("Sirina", "1", path()), QStringLiteral("5000"));
        QCOMPARE(INIhandling::Read_Ini("Jezik", "1", path()), QStringLiteral("Germany.lng"));
    }
    // One look at the bytes confirms the write; after that the stamp alone is enough.
    QVERIFY(INIhandling::File_Reads() - before <= 1);

    // A write to a file known as it is needs no read of it either; what it wrote is read
    // from what it kept.
    const qint64 beforeWrite = INIhandling::File_Reads();
    QVERIFY(INIhandling::Write_Ini("Sirina", "2", "6000", path()));
    QCOMPARE(INIhandling::File_Reads(), beforeWrite);
    QTest::qSleep(wholeSeconds ? 2100 : 150);
    const qint64 afterWrite = INIhandling::File_Reads();
    for (int i = 0; i < 50; ++i)
        QCOMPARE(INIhandling::Read_Ini("Sirina", "2", path()), QStringLiteral("6000"));
    QVERIFY(INIhandling::File_Reads() - afterWrite <= 1);
    // The two written values stand together exactly once, so the second write built on the first
    // rather than on an older copy of the file.
    QCOMPARE(fileBytes(path()).count("1=5000\r\n2=6000\r\n"), 1);
}

QTEST_APPLESS_MAIN(TestIniHandling)
#include "test_ini_handling.moc"
