// The language window: its 24 rows, the choice written and applied, the close box.
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include "main_window/flags.h"
#include "main_window/language_window.h"
#include "store/language.h"
#include "store/settings.h"
#include "support/file_bytes.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QtTest>

// The window is main_window::Language; ::Language holds the language texts.
using LanguageWindow = main_window::Language;

namespace {

using testing_support::fileBytes;

// The main window's side: what the language window asked of it, in order.
struct MainWindowCalls {
    QStringList calls;
    // The three callbacks record "hide", "show" and "retranslate". The last one also makes the
    // chosen file the one in use, so later text lookups in a test read from it.
    LanguageWindow::MainWindowLink link() {
        return {[this] { calls << "hide"; }, [this] { calls << "show"; },
                [this] {
                    calls << "retranslate";
                    // What Glavna.Prevedi does first: the chosen file becomes the one in use.
                    Funkcije::Update_Language_File();
                }};
    }
};

} // namespace

class TestLanguageWindow : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // Each test gets its own program folder, which is removed in cleanup. Clearing and then
        // applying an empty language name starts every test from the default file.
        folder_ = std::make_unique<testing_support::TempProgramFolder>(false);
        QVERIFY(folder_->isValid());
        Funkcije::Set_Language_File_Name(QString());
        Funkcije::Update_Language_File();
    }
    void cleanup() { folder_.reset(); }

    void rowsAreTheTwentyFourLanguages() {
        const auto& rows = LanguageWindow::rows();
        QSet<int> buttons, labels, images;
        QSet<QString> files;
        // Each row's button, label, image and file go into sets. A set size of 24 below therefore
        // means no index or file is used twice.
        for (const LanguageWindow::Row& row : rows) {
            buttons << row.button;
            labels << row.label;
            images << row.image;
            files << QString::fromLatin1(row.file);
            QVERIFY2(flags::hasFlag(QString::fromLatin1(row.file)), row.file);
            // Every flag is a drawing of more than one colour.
            const QImage flag =
                flags::flagPixmap(QString::fromLatin1(row.file), QSize(60, 40)).toImage();
            QSet<QRgb> colours;
            // Sampling every fourth pixel of the 60×40 flag gives 150 samples. Requiring at least
            // two colours rules out a blank or single-colour image.
            for (int y = 0; y < flag.height(); y += 4)
                for (int x = 0; x < flag.width(); x += 4)
                    colours << flag.pixel(x, y);
            QVERIFY2(colours.size() >= 2, row.file);
        }
        QCOMPARE(buttons.size(), 24);
        QCOMPARE(labels.size(), 24);
        QCOMPARE(images.size(), 24);
        QCOMPARE(files.size(), 24);
        QCOMPARE(QString::fromLatin1(rows.at(8).file), QStringLiteral("Hungarian.lng"));
        QCOMPARE(QString::fromLatin1(rows.at(8).name), QStringLiteral("Hungary"));
        // List order is not button order: row 12 holds button 10 and row 23 holds button 16.
        QCOMPARE(rows.at(12).button, 10); // the right frame starts with Spain
        QCOMPARE(rows.at(23).button, 16); // and ends with Poland
    }

    void openingNamesEveryRowAndHidesTheMainWindow() {
        MainWindowCalls main;
        LanguageWindow window(main.link());
        // The title is padded with 49 blanks. Button tool tips carry a blank at each edge, image
        // tool tips none.
        QCOMPARE(window.windowTitle(), QString(49, QLatin1Char(' ')) + "Select language");
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(main.calls, QStringList{"hide"});
        QCOMPARE(window.cmdSelect.size(), 24);
        QCOMPARE(window.cmdSelect.value(1)->toolTip(), QStringLiteral(" Germany "));
        QCOMPARE(window.cmdSelect.value(8)->toolTip(), QStringLiteral(" Hungary "));
        // Image and label indices do not follow button indices: image 8 and button 1 both name
        // Germany.
        QCOMPARE(window.Image2.value(8)->toolTip(), QStringLiteral("Germany"));
        QCOMPARE(window.Image2.value(1)->toolTip(), QStringLiteral("Czech"));
        QCOMPARE(window.Label1.value(15)->text(), QStringLiteral("Hungary"));
        QCOMPARE(window.cmdSelect.value(8)->Caption(), QStringLiteral("Select"));
        // Rows sit in two frames of twelve.
        QCOMPARE(window.cmdSelect.value(0)->parentWidget(), window.Frame1_2);
        QCOMPARE(window.cmdSelect.value(16)->parentWidget(), window.Frame1_1);
    }

    void choosing_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("file");
        QTest::newRow("Hungary") << 8 << "Hungarian.lng";
        QTest::newRow("Germany") << 1 << "Germany.lng";
        QTest::newRow("Spain") << 10 << "Spanish.lng";
        QTest::newRow("Srpski") << 23 << "Srbski.lng";
        QTest::newRow("Poland, last row") << 16 << "Poland.lng";
        // The rows cover the first and last rows of the right frame and English, button 0.
        QTest::newRow("English") << 0 << "English.lng";
    }

    void choosing() {
        QFETCH(int, button);
        QFETCH(QString, file);
        // A minimal file is written only when the folder lacks one, so the choice always has a
        // file to resolve to.
        if (!QFile::exists(folder_->file(file)))
            playlist_fixture::writeLanguage(folder_->file(file), {{"Main/1", "&File"}});
        MainWindowCalls main;
        LanguageWindow window(main.link());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.cmdSelect.value(button), Qt::LeftButton);
        QCOMPARE(Settings::Language_Name(), file);
        QCOMPARE(Funkcije::Language_File_Name(), file);
        QCOMPARE(Funkcije::Language_File(), folder_->file(file));
        // A click both hides the window and has the main window shown and then retranslated, in
        // that order.
        QCOMPARE(main.calls, (QStringList{"hide", "show", "retranslate"}));
        QVERIFY(!window.isVisible());
        // The other settings stay.
        QCOMPARE(Settings::Read(QStringLiteral("Sirina"), 4), QStringLiteral("7000"));
    }

    void messagesComeFromTheChosenFile() {
        // Germany.lng is replaced by a file holding only Main/60. The English texts are read
        // before any choice is made.
        playlist_fixture::writeLanguage(folder_->file(QStringLiteral("Germany.lng")),
                                        {{"Main/60", "Zuerst speichern?"}});
        const QString englishQuestion = ::Language::Text(QStringLiteral("Main"), 60);
        const QString english = ::Language::Text(QStringLiteral("Main"), 22); // "&Language"
        QVERIFY(!englishQuestion.isEmpty());                                  // English.lng
        MainWindowCalls main;
        LanguageWindow window(main.link());
        window.show();
        // The click handler is called directly, with no wait for the window to appear.
        window.cmdSelect_Click(1);
        QCOMPARE(::Language::Text(QStringLiteral("Main"), 60), QStringLiteral("Zuerst speichern?"));
        // A language whose file is missing is kept as the choice but reads as English, so
        // the way back to another language stays readable.
        QVERIFY(QFile::remove(folder_->file(QStringLiteral("Albanien.lng"))));
        // Button 18 chooses Albanien.lng after its file has been removed.
        LanguageWindow again(main.link());
        again.show();
        again.cmdSelect_Click(18);
        QCOMPARE(Settings::Language_Name(), QStringLiteral("Albanien.lng"));
        QCOMPARE(Funkcije::Language_File_Name(), QStringLiteral("Albanien.lng"));
        // The name stays Albanien.lng while the path resolves to English.lng, so both Main/60 and
        // Main/22 read as English.
        QCOMPARE(Funkcije::Language_File(), folder_->file(QStringLiteral("English.lng")));
        QCOMPARE(::Language::Text(QStringLiteral("Main"), 60), englishQuestion);
        QVERIFY(!english.isEmpty());
        QCOMPARE(::Language::Text(QStringLiteral("Main"), 22), english);
    }

    void closeBoxWritesNothing() {
        QVERIFY(Settings::Write_Language_Name(QStringLiteral("French.lng")));
        Funkcije::Set_Language_File_Name(QStringLiteral("French.lng"));
        // The settings file is captured after French is written, so a byte comparison shows
        // whether the close box wrote anything.
        const QByteArray before = fileBytes(Funkcije::Settings_File());
        MainWindowCalls main;
        LanguageWindow window(main.link());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.close();
        QCOMPARE(fileBytes(Funkcije::Settings_File()), before);
        QCOMPARE(Funkcije::Language_File_Name(), QStringLiteral("French.lng"));
        // Closing without choosing still makes the same three calls as a choice.
        QCOMPARE(main.calls, (QStringList{"hide", "show", "retranslate"}));
    }

    void choosingTheSameLanguageAgain() {
        MainWindowCalls main;
        for (int i = 0; i < 2; ++i) {
            LanguageWindow window(main.link());
            window.show();
            // Button 3 is Denmark.
            window.cmdSelect_Click(3);
            QCOMPARE(Settings::Language_Name(), QStringLiteral("Denmark.lng"));
        }
        QCOMPARE(main.calls.count("retranslate"), 2);
        // Choosing Denmark twice retranslates twice, but the settings file still holds the name
        // only once.
        QCOMPARE(fileBytes(Funkcije::Settings_File()).count("Denmark.lng"), 1);
    }

private:
    // One temporary program folder per test, reset in cleanup.
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

// Windows are shown, so a full application object is needed.
QTEST_MAIN(TestLanguageWindow)
#include "test_language_window.moc"
