// The real file dialogs of the windows: the folder they open in and the extension a
// name typed without one gets.
#include "support/temp_program_folder.h"

#include "export/formats.h"
#include "store/ini_handling.h"
#include "store/settings.h"
#include "window_kit/qt_prompter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Runs `ask`, which opens a file dialog, and answers that dialog: it records the folder
// the dialog opened in and types `name` (an empty name cancels).
struct DialogAnswer {
    QString openedIn;
    QString returned;
};

DialogAnswer answer(const std::function<QString()>& ask, const QString& name) {
    DialogAnswer result;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(window);
            if (!dialog || !dialog->isVisible())
                continue;
            poll.stop();
            result.openedIn = dialog->directory().absolutePath();
            if (name.isEmpty()) {
                dialog->reject();
            } else {
                // Typed into the name box as a user would: selectFile() with a path
                // in another folder can lose the race with the folder's listing, which
                // puts the proposed name back.
                const QFileInfo typed(name);
                dialog->setDirectory(typed.absolutePath());
                if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    edit->setText(typed.fileName());
                else
                    dialog->selectFile(name);
                static_cast<QDialog*>(dialog)->accept(); // the file dialog's own accept
                if (dialog->isVisible())
                    dialog->reject(); // refused the name: end the dialog, the test fails
            }
            return;
        }
    });
    poll.start();
    result.returned = ask();
    return result;
}

QString savePlaylist(window_kit::QtPrompter& prompter, exports::Format format) {
    return prompter.askSavePath(exports::formatInfo(format));
}

QString openPlaylist(window_kit::QtPrompter& prompter) {
    window_kit::WindowPrompter::OpenDialog dialog;
    dialog.title = QStringLiteral("Select File");
    dialog.filter = QStringLiteral("Apps (*.m3u);;All files (*.*)");
    dialog.defaultExtension = QStringLiteral("m3u");
    return prompter.askOpenPath(dialog);
}

} // namespace

class TestFileDialogs : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        // The first dialog opens in the home folder: a private one, so the test sees
        // exactly where it opened.
        QVERIFY(home_.isValid());
        qputenv("HOME", QFile::encodeName(home_.path()));
        QCOMPARE(QDir::homePath(), QDir(home_.path()).absolutePath());
    }
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>(false);
        QVERIFY(folder_->isValid());
        QVERIFY(work_.isValid());
    }
    void cleanup() { folder_.reset(); }

    void typedNameGetsTheFiltersExtension_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("file");
        QTest::newRow("playlist") << int(exports::Format::M3U) << "list.m3u";
        QTest::newRow("Enigma2") << int(exports::Format::Enigma2) << "list.tv";
        QTest::newRow("Openbox") << int(exports::Format::Openbox) << "list.feed";
        QTest::newRow("Samsung") << int(exports::Format::Samsung) << "list.xml";
        QTest::newRow("LG") << int(exports::Format::LG) << "list.txt";
    }
    void typedNameGetsTheFiltersExtension() {
        QFETCH(int, format);
        QFETCH(QString, file);
        window_kit::QtPrompter prompter(nullptr);
        const DialogAnswer typed =
            answer([&] { return savePlaylist(prompter, exports::Format(format)); },
                   QDir(work_.path()).filePath(QStringLiteral("list")));
        QCOMPARE(typed.returned, QDir(work_.path()).filePath(file));
    }

    void dialogsOpenInTheFolderLastUsed() {
        const QString home = QDir(home_.path()).absolutePath();
        // A folder name with blanks, a percent sign and letters beyond ASCII.
        const QString chosen = QDir(work_.path()).filePath(QStringLiteral(u"Meine Listen 50% Ž"));
        QVERIFY(QDir().mkpath(chosen));

        window_kit::QtPrompter first(nullptr);
        DialogAnswer step = answer([&] { return openPlaylist(first); }, QString());
        QCOMPARE(step.openedIn, home); // the first time
        QVERIFY(step.returned.isEmpty());

        step = answer([&] { return savePlaylist(first, exports::Format::M3U); },
                      QDir(chosen).filePath(QStringLiteral("mine.m3u")));
        QCOMPARE(step.openedIn, home); // a cancelled dialog remembers nothing
        QCOMPARE(step.returned, QDir(chosen).filePath(QStringLiteral("mine.m3u")));

        // Every dialog starts there now: the export proposing its own name, the open dialog,
        // and a dialog of the next run (a new window's prompter).
        step = answer([&] { return savePlaylist(first, exports::Format::Enigma2); }, QString());
        QCOMPARE(step.openedIn, chosen);
        step = answer([&] { return openPlaylist(first); }, QString());
        QCOMPARE(step.openedIn, chosen);
        window_kit::QtPrompter nextRun(nullptr);
        step = answer([&] { return openPlaylist(nextRun); }, QString());
        QCOMPARE(step.openedIn, chosen);

        // A remembered folder that has gone: the home folder again.
        QVERIFY(QDir(chosen).removeRecursively());
        step = answer([&] { return openPlaylist(nextRun); }, QString());
        QCOMPARE(step.openedIn, home);
    }

    void unusableRememberedFolderOpensHome_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("relative") << "Listen";
        QTest::newRow("a file") << "FILE";
        // Longer than a settings value is read: the cut path is not the folder.
        QTest::newRow("cut by the reader") << "LONG";
    }
    void unusableRememberedFolderOpensHome() {
        QFETCH(QString, stored);
        if (stored == QLatin1String("FILE")) {
            stored = QDir(work_.path()).filePath(QStringLiteral("plain.txt"));
            QFile file(stored);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (stored == QLatin1String("LONG")) {
            // A folder inside one whose path is exactly as long as a value the reader
            // delivers: the cut value names an existing folder, but not the one remembered.
            const QString base = QDir(work_.path()).absolutePath();
            const QString outer =
                base + QLatin1Char('/') +
                QString(INIhandling::kMaxValueLength - int(base.size()) - 1, QLatin1Char('a'));
            QCOMPARE(int(outer.size()), INIhandling::kMaxValueLength);
            stored = outer + QStringLiteral("/inner");
            QVERIFY(QDir().mkpath(stored));
        }
        QVERIFY(Settings::Write(QString::fromLatin1(Settings::Section::Folder), 1, stored));
        window_kit::QtPrompter prompter(nullptr);
        const DialogAnswer step = answer([&] { return openPlaylist(prompter); }, QString());
        QCOMPARE(step.openedIn, QDir(home_.path()).absolutePath());
    }

private:
    QTemporaryDir home_;
    QTemporaryDir work_;
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

QTEST_MAIN(TestFileDialogs)
#include "test_file_dialogs.moc"
