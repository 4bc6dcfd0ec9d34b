// The shipped language files: every language of the language window holds every text the
// English file holds, in a form the program reads whole and shows as meant.
#include "support/temp_program_folder.h"

#include "main_window/language_window.h"
#include "store/ini_handling.h"
#include "store/language.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringDecoder>
#include <QtTest>

namespace {

// One file's values as written, per "section/key", quotes taken off as the reader does.
struct RawFile {
    QMap<QString, QByteArray> values;
    QStringList problems;
};

// Parses the file's bytes itself rather than going through the program's reader, so that encoding,
// line endings and duplicate keys can be checked line by line. All findings are collected; the
// only early return is for a file that cannot be opened.
RawFile readRaw(const QString& path) {
    RawFile file;
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        file.problems << QStringLiteral("cannot be read");
        return file;
    }
    const QByteArray bytes = input.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        file.problems << QStringLiteral("starts with a byte order mark");
    // The whole file is decoded once only to learn whether any byte sequence is invalid UTF-8; the
    // decoded text itself is not used.
    QStringDecoder strict(QStringConverter::Utf8);
    strict.decode(bytes);
    if (strict.hasError())
        file.problems << QStringLiteral("is not UTF-8");
    QByteArray section;
    // Splitting on LF leaves each CR at the end of its line. The empty last piece after a final LF
    // is skipped by the isEmpty test, so a file ending in CR LF passes.
    for (QByteArray line : bytes.split('\n')) {
        if (!line.endsWith('\r') && !line.isEmpty())
            file.problems << QStringLiteral("has a line without CR LF: ") + QString::fromUtf8(line);
        // Trimming also removes the CR, so blank lines and ';' comment lines are skipped whatever
        // their line ending.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        // "[Main]" gives the section "Main". Keys that come before any header get an empty
        // section, so their names start with "/".
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals < 0) {
            file.problems << QStringLiteral("has a line that is no value: ") +
                                 QString::fromUtf8(line);
            continue;
        }
        // Only the first '=' splits the line, so a value may itself hold '='. Quotes come off only
        // when both ends match: 'Hi' becomes Hi, while a value that opens with " and closes with '
        // is kept as written.
        QByteArray value = line.mid(equals + 1).trimmed();
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        const QString name = QString::fromUtf8(section + '/' + line.left(equals).trimmed());
        // A repeated key is reported, and the later value replaces the earlier one in the map.
        if (file.values.contains(name))
            file.problems << QStringLiteral("holds %1 twice").arg(name);
        file.values.insert(name, value);
    }
    return file;
}

QString folderFile(const QString& name) {
    return QDir(testing_support::TempProgramFolder::pristineFolder()).filePath(name);
}

// The text as the program shows it, from the file given.
QString shown(const QString& file, const QString& name) {
    // Sets the process-wide language file before every lookup, so callers may alternate between
    // two files. The name is split at its first slash: "Main/60" reads key "60" of section "Main".
    Funkcije::Set_Language_File(file);
    const qsizetype slash = name.indexOf(QLatin1Char('/'));
    return Language::Text(name.left(slash), name.mid(slash + 1));
}

// The keyboard letter a menu caption marks; null when it marks none or more than one.
QChar markedLetter(const QString& caption) {
    const qsizetype at = caption.indexOf(QLatin1Char('&'));
    // "&File" gives 'f'. Any second '&' gives null, so "&&" does too, as does a trailing '&' with
    // nothing after it.
    if (at < 0 || at + 1 >= caption.size() || caption.indexOf(QLatin1Char('&'), at + 1) >= 0)
        return {};
    return caption.at(at + 1).toCaseFolded();
}

} // namespace

class TestLanguageFiles : public QObject {
    Q_OBJECT

private slots:
    // English.lng is the reference and is read once for every row. The size check keeps a
    // truncated or empty reference from making every later comparison pass with nothing to
    // compare.
    void initTestCase() {
        english_ = readRaw(folderFile(QStringLiteral("English.lng")));
        QVERIFY2(english_.problems.isEmpty(), qPrintable(english_.problems.join('\n')));
        QVERIFY(english_.values.size() > 200);
    }

    void everyLanguageHoldsEveryText_data() {
        QTest::addColumn<QString>("file");
        // One test row per row of the language window, named by its file.
        for (const auto& row : main_window::Language::rows())
            QTest::newRow(row.file) << QString::fromLatin1(row.file);
    }

    void everyLanguageHoldsEveryText() {
        QFETCH(QString, file);
        const QString path = folderFile(file);
        QVERIFY2(QFile::exists(path), "the build does not ship it into the program folder");
        const RawFile language = readRaw(path);
        QStringList problems = language.problems;
        const QString englishPath = folderFile(QStringLiteral("English.lng"));
        // Each English key is checked both as written (its length) and as shown (empty text, edge
        // blanks, marked letter, fonts). The loop at 650 catches keys in the other direction.
        for (auto it = english_.values.cbegin(); it != english_.values.cend(); ++it) {
            const QString& name = it.key();
            if (!language.values.contains(name)) {
                problems << name + QStringLiteral(" is missing");
                continue;
            }
            const QByteArray raw = language.values.value(name);
            // Longer values are cut by the reader.
            if (raw.size() > INIhandling::kMaxValueLength)
                problems << name + QStringLiteral(" is longer than the reader takes");
            const QString text = shown(path, name);
            if (text.trimmed().isEmpty())
                problems << name + QStringLiteral(" is empty");
            // Texts that others are joined to keep their blanks at the edges (one may be
            // added where the language sets one, as French does before "?").
            const QString englishText = shown(englishPath, name);
            // If the English text is " of ", the translation must also begin and end with a blank.
            if ((englishText.startsWith(QLatin1Char(' ')) && !text.startsWith(QLatin1Char(' '))) ||
                (englishText.endsWith(QLatin1Char(' ')) && !text.endsWith(QLatin1Char(' '))))
                problems << name + QStringLiteral(" lost a blank at an edge");
            // Only texts whose English form holds an '&' must mark a letter.
            if (englishText.contains(QLatin1Char('&')) && markedLetter(text).isNull())
                problems << name + QStringLiteral(" does not mark exactly one keyboard letter");
            if (name.startsWith(QLatin1String("Fonts/")) && text != englishText)
                problems << name + QStringLiteral(" is not the grid font of every language");
        }
        for (auto it = language.values.cbegin(); it != language.values.cend(); ++it) {
            if (!english_.values.contains(it.key()))
                problems << it.key() + QStringLiteral(" is not a text of the program");
        }
        // Every problem of a language is reported in one failure, not just the first.
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
    }

    // The menu bar's keyboard letters: one per menu, none shared.
    void menuLettersDiffer_data() { everyLanguageHoldsEveryText_data(); }
    void menuLettersDiffer() {
        QFETCH(QString, file);
        const QString path = folderFile(file);
        QString letters;
        // The six [Main] keys the menu bar uses. Letters are compared case-folded, so "&File" and
        // "&fenster" would clash.
        for (const char* key : {"1", "5", "10", "15", "22", "98"}) {
            const QChar letter = markedLetter(shown(path, QStringLiteral("Main/") + key));
            QVERIFY2(!letter.isNull() && !letters.contains(letter),
                     qPrintable(QStringLiteral("[Main] %1").arg(key)));
            letters += letter;
        }
    }

private:
    // Filled once in initTestCase and only read by the tests.
    RawFile english_;
};

// No widget is created, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestLanguageFiles)
#include "test_language_files.moc"
