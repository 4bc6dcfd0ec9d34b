#include "support/sql_fixture.h"
#include "support/temp_program_folder.h"

#include "store/table_names.h"
#include "window_kit/loading_panel.h"
#include "window_kit/playlist_pane.h"
#include "window_kit/prompts/window_prompter.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The smallest window a loading panel can stand in: its panel widgets, a pane over the open
// playlist, scripted dialogs, and a record of what the panel asked of it.
class RecordingHost : public window_kit::LoadingHost {
public:
    // Members are built in declaration order, so window_ exists before the pane and the panel
    // widgets take it as their parent.
    RecordingHost()
        : pane_(store::tables::live(), &window_, &window_), panel_(new QFrame(&window_)),
          message_(new QLabel(panel_)), counter_(new QLabel(panel_)),
          groupName_(new QLineEdit(panel_)), channelName_(new QLineEdit(panel_)),
          cancel_(new QPushButton(panel_)) {
        // The panel starts hidden, so a visible panel after readingStarted shows that the panel
        // itself showed it.
        panel_->hide();
    }

    QWidget window_;
    window_kit::PlaylistPane pane_;
    QFrame* panel_;
    QLabel* message_;
    QLabel* counter_;
    QLineEdit* groupName_;
    QLineEdit* channelName_;
    QPushButton* cancel_;
    window_kit::ScriptedPrompter prompter_;
    // The window commands in the order the panel made them; the tests compare this list whole, so
    // both order and repeats count.
    QStringList calls;

    QWidget* hostWindow() override { return &window_; }
    PanelWidgets loadingWidgets() const override {
        return {panel_, message_, counter_, groupName_, channelName_, cancel_};
    }
    // The interface getters are const but hand out members the panel changes, hence the casts.
    window_kit::PlaylistPane& playlist() const override {
        return const_cast<window_kit::PlaylistPane&>(pane_);
    }
    window_kit::Prompter* prompter() const override {
        return const_cast<window_kit::ScriptedPrompter*>(&prompter_);
    }
    void layOutChannelGrid() override {}
    void layOutGroupGrid() override {}
    // These three names are the entries matched by the expected call lists in the data rows.
    void rebuildGroupMenus() override { calls << QStringLiteral("menus"); }
    void disableAll() override { calls << QStringLiteral("disable"); }
    void enableAll() override { calls << QStringLiteral("enable"); }
    void showMainWindow() override {}
    void hideMainWindow() override {}
};

} // namespace

class TestLoadingPanel : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;

private slots:
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
    }
    void cleanup() { folder_.reset(); }

    // Whatever the end of a load, the window gets its commands, grids and group menus back,
    // and only a failure is reported, through the host's dialogs.
    void endsTheLoadingStateThroughItsHost_data() {
        // The status is carried as an int and converted back to m3u::LoadStatus when the result is
        // built.
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("calls");
        QTest::addColumn<bool>("channelsBound");
        QTest::addColumn<QStringList>("errors");
        const QStringList rebuilt{"disable", "menus", "enable"};
        QTest::newRow("complete") << int(m3u::LoadStatus::Complete) << rebuilt << true
                                  << QStringList();
        QTest::newRow("stopped") << int(m3u::LoadStatus::Stopped) << rebuilt << false
                                 << QStringList();
        QTest::newRow("failed") << int(m3u::LoadStatus::Failed) << rebuilt << false
                                << QStringList{QStringLiteral("disk full")};
        // With no file the group menus are not rebuilt, only disabled and enabled again.
        QTest::newRow("no file") << int(m3u::LoadStatus::NoFile) << QStringList{"disable", "enable"}
                                 << false << QStringList();
    }
    void endsTheLoadingStateThroughItsHost() {
        QFETCH(int, status);
        QFETCH(QStringList, calls);
        QFETCH(bool, channelsBound);
        QFETCH(QStringList, errors);
        RecordingHost host;
        window_kit::LoadingPanel panel(host);

        panel.readingStarted();
        QVERIFY(panel.loading());
        QVERIFY(host.pane_.groupGrid()->isHidden());
        QVERIFY(host.pane_.channelGrid()->isHidden());
        QVERIFY(!host.panel_->isHidden());

        m3u::ReadResult result;
        result.status = m3u::LoadStatus(status);
        // Every row sets this error, but only the failed row expects it among the prompter's
        // errors, so any other status must not report it.
        result.error = QStringLiteral("disk full");
        panel.finish(result);

        QVERIFY(!panel.loading());
        QCOMPARE(host.calls, calls);
        QVERIFY(host.panel_->isHidden());
        QVERIFY(!host.pane_.groupGrid()->isHidden());
        QVERIFY(!host.pane_.channelGrid()->isHidden());
        QVERIFY(host.window_.isEnabled());
        QCOMPARE(host.pane_.channelData()->isBound(), channelsBound);
        QCOMPARE(host.prompter_.errors, errors);
    }

    // The close box during a load stops it and is refused; the window closes once the load
    // has ended.
    void closeDuringALoadWaitsForItsEnd() {
        RecordingHost host;
        window_kit::LoadingPanel panel(host);
        host.window_.show();
        panel.readingStarted();
        // close() returns false when the close event is refused; the refusal must also leave a
        // stop request on the panel.
        QVERIFY(!host.window_.close());
        QVERIFY(panel.stopRequested());
        QVERIFY(host.window_.isVisible());

        m3u::ReadResult result;
        result.status = m3u::LoadStatus::Stopped;
        panel.finish(result);
        // The window closes some time after finish returns, so the check is retried while events
        // are processed.
        QTRY_VERIFY(!host.window_.isVisible());
    }
};

QTEST_MAIN(TestLoadingPanel)
#include "test_loading_panel.moc"
