// Shut-down (close box and Exit), and the progress and about windows.
#include "store_fixture.h"
#include "support/temp_program_folder.h"

#include "controls/twips.h"
#include "main_window/about.h"
#include "main_window/glavna.h"
#include "main_window/working.h"
#include "store/database.h"
#include "store/ini_handling.h"
#include "store/sql.h"

#include <QFileInfo>
#include <QtTest>

namespace {

// A window of another part of the program that counts its own close handling.
class OtherWindow : public QWidget {
public:
    int closes = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closes;
        QWidget::closeEvent(event);
    }
};

} // namespace

class TestShutdownAndSmallWindows : public QObject {
    Q_OBJECT
private slots:
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
    }
    void cleanup() { folder_.reset(); }

    void closeBoxCompactsAndWritesSettings() {
        // Rows added and removed leave free pages that compaction gives back.
        fixture::fillRegular(Funkcije::Main_Database(), 20, 500);
        QVERIFY(store::execute(Funkcije::Main_Database(), QStringLiteral("DELETE FROM Playlist")));
        const qint64 before = QFileInfo(folder_->file(QStringLiteral("data.mdb"))).size();
        OtherWindow other;
        other.show();
        {
            Glavna window;
            window.Load();
            window.show();
            window.resize(1200, 700);
            window.close();
            QVERIFY(window.isShutDown());
            const QString settings = folder_->file(QStringLiteral("Settings.ini"));
            QCOMPARE(INIhandling::Read_Ini(QStringLiteral("Jezik"), QStringLiteral("1"), settings),
                     QStringLiteral("English.lng"));
            const int width =
                INIhandling::Read_Ini(QStringLiteral("width"), QStringLiteral("1"), settings)
                    .toInt();
            QVERIFY(width >= 1200 * 15 * 96 / other.logicalDpiX() - 15);
            QVERIFY(INIhandling::Read_Ini(QStringLiteral("height"), QStringLiteral("1"), settings)
                        .toInt() > 0);
            // The close box ends the program as Exit does: other windows close first.
            QCOMPARE(other.closes, 1);
            window.close(); // a second close changes nothing
        }
        QVERIFY(QFileInfo(folder_->file(QStringLiteral("data.mdb"))).size() < before);
        QVERIFY(!QFile::exists(folder_->file(QStringLiteral("data.mdb.temp"))));
    }

    void exitClosesOtherWindowsFirst() {
        INIhandling::Write_Ini(QStringLiteral("Jezik"), QStringLiteral("1"),
                               QStringLiteral("Nowhere.lng"),
                               folder_->file(QStringLiteral("Settings.ini")));
        OtherWindow hidden; // loaded but hidden
        hidden.show();
        hidden.hide();
        Glavna window;
        window.Load();
        window.show();
        window.menuItem(QStringLiteral("mnuIzhod"))->trigger();
        QCOMPARE(hidden.closes, 1);
        QVERIFY(window.isShutDown());
        QVERIFY(!window.isVisible());
        // A chosen language that is missing is written back as it was.
        QCOMPARE(INIhandling::Read_Ini(QStringLiteral("Jezik"), QStringLiteral("1"),
                                       folder_->file(QStringLiteral("Settings.ini"))),
                 QStringLiteral("Nowhere.lng"));
        QVERIFY(!QFile::exists(folder_->file(QStringLiteral("data.mdb.temp"))));
    }

    void compactionFailureLeavesTheStore() {
        Glavna window;
        window.Load();
        QFile stale(folder_->file(QStringLiteral("data.mdb.temp")));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("left from an interrupted run");
        stale.close();
        window.Unload();
        QVERIFY(window.isShutDown());
        Funkcije::Open_Database();
        QVERIFY(
            store::scalar(Funkcije::Main_Database(), QStringLiteral("SELECT COUNT(*) FROM Grupa"))
                .isValid());
    }

    void progressWindow() {
        Glavna window;
        window.setEnabled(false);
        Working* working = Working::Open();
        QVERIFY(working->isVisible());
        QVERIFY(Working::Open() == working); // a second opening only raises it
        QCOMPARE(working->Label1->text(), QStringLiteral("Please wait. Working !"));
        QCOMPARE(working->barTwips(), 135.0);
        working->Timer1_Timer();
        QCOMPARE(working->barTwips(), 165.0);
        QCOMPARE(working->Timer1->interval(), 100);
        QVERIFY(working->Timer1->isActive());
        // The bar starts again once it is wider than the window less 500 twips.
        const double limit = controls::pixelsToTwips(working->frameGeometry().width()) - 500;
        int steps = 0;
        while (working->barTwips() > 0 && steps < 1000) {
            working->Timer1_Timer();
            ++steps;
        }
        QVERIFY(steps > 0 && steps < 1000);
        QVERIFY(working->barTwips() == 0);
        QVERIFY(165 + 30 * (steps - 1) <= limit + 30);
        working->Label1->setText(QStringLiteral("Please wait. I sort programs !"));
        QTest::keyClick(working, Qt::Key_Escape); // no way to cancel
        QVERIFY(working->isVisible());

        Working::Close();
        QVERIFY(Working::instance() == nullptr);
        QVERIFY(window.isEnabled());
        // The next opening starts from the design state.
        window.setEnabled(false);
        working = Working::Open();
        QCOMPARE(working->Label1->text(), QStringLiteral("Please wait. Working !"));
        QCOMPARE(working->barTwips(), 135.0);
        Working::Close();
        Working::Close(); // closing a closed window does no harm
        QVERIFY(window.isEnabled());
        QVERIFY(!window.isVisible()); // enabled, not shown
    }

    void aboutWindow() {
        About about;
        QCOMPARE(about.Label1_6->text(), QStringLiteral("%1.%2.%3")
                                             .arg(KALVENTO_VERSION_MAJOR)
                                             .arg(KALVENTO_VERSION_MINOR)
                                             .arg(KALVENTO_VERSION_PATCH));
        QCOMPARE(about.Label1_2->text(), QStringLiteral("Version :"));
        QCOMPARE(about.windowTitle(), QStringLiteral(KALVENTO_TITLE));
        QVERIFY(about.isModal());
    }

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

QTEST_MAIN(TestShutdownAndSmallWindows)
#include "test_shutdown_and_small_windows.moc"
