// The merge window driven as the user drives it, over a real main window: opening it,
// reading a second playlist, merging, and the failures of both, which leave the open
// playlist as it was and the window usable.
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include "main_window/glavna.h"
#include "main_window/shared_state.h"
#include "merge/merge_playlist.h"
#include "store/database.h"
#include "store/language.h"
#include "store/load_snapshot.h"
#include "store/playlist_queries.h"
#include "store/program_folder.h"
#include "store/sql.h"
#include "window_kit/working.h"

#include <QPointer>
#include <QtTest>

namespace {

QSqlDatabase db() {
    return Funkcije::Main_Database();
}

QString mainText(int key) {
    return Language::Text(QStringLiteral("Main"), key);
}

void deleteClosedWindows() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// "group:kind:count ..." of a group table in number order.
QString groupRows(const QString& table = QStringLiteral("Grupa")) {
    QStringList out;
    QSqlQuery q = store::select(
        db(), QStringLiteral("SELECT grupa, type, count FROM %1 ORDER BY broj, rowid").arg(table));
    while (q.next())
        out << q.value(0).toString() + u':' + q.value(1).toString() + u':' + q.value(2).toString();
    return out.join(u' ');
}

// The open playlist: News (two channels) and Sport, with its load snapshot taken.
void fillOpenPlaylist() {
    playlist_fixture::addGroups(db(), QStringLiteral("News:1 Sport:2"));
    playlist_fixture::addChannels(db(), QStringLiteral("n1:News:1 n2:News:2 s1:Sport:3"));
    QVERIFY(playlist_fixture::run(db(), "UPDATE Grupa SET count = 2 WHERE grupa = 'News'"));
    QVERIFY(playlist_fixture::run(db(), "UPDATE Grupa SET count = 1 WHERE grupa = 'Sport'"));
    QVERIFY(store::Backup(db()));
}

// A second playlist: Movies first, then News again.
QString writeSecondPlaylist(const QString& name = QStringLiteral("second.m3u")) {
    const QString path = store::ProgramFolder::file(name);
    const bool written = playlist_fixture::writeFile(
        path, playlist_fixture::crlf({"#EXTM3U", "#EXTINF:-1 group-title=\"Movies\",Film*One*",
                                      "http://s/m1", "#EXTINF:-1 group-title=\"News\",Late News",
                                      "http://s/x1", "#EXTINF:-1 group-title=\"News\",Bad",
                                      "http://s/x2"}));
    return written ? path : QString();
}

} // namespace

class TestMergeWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readThenMerge();
    void mergeNeedsRowsInEitherGrid();
    void cancelledFileDialogChangesNothing();
    void readerFailureRestoresTheWindow();
    void mergeFailureChangesNothing();
    void restoreKeepsTheSecondPlaylist();
    void largeMergeKeepsTheWindowsPainted();

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
    std::unique_ptr<Glavna> main_;
    QPointer<Merge_Playlist> window_;
    window_kit::ScriptedPrompter prompter_;

    void openFromMenu();
    void click(controls::Gumb* button) { button->press(); }
    // The window's state after a load, whatever its end.
    void expectUsable() {
        QVERIFY(!window_->Picture1->isVisible());
        QVERIFY(window_->TDBGrid1->isVisible());
        QVERIFY(window_->TDBGrid2->isVisible());
        QVERIFY(window_->cmdOpen->isEnabled());
        QVERIFY(window_->cmdMerge->isEnabled());
        QVERIFY(window_->isEnabled());
    }
};

void TestMergeWindow::init() {
    folder_ = std::make_unique<testing_support::TempProgramFolder>();
    QVERIFY(folder_->isValid());
    Funkcije::Set_Language_File_Name(QString());
    prompter_ = window_kit::ScriptedPrompter();
}

void TestMergeWindow::cleanup() {
    if (window_)
        window_->close();
    deleteClosedWindows();
    main_.reset();
    folder_.reset();
}

void TestMergeWindow::openFromMenu() {
    main_ = std::make_unique<Glavna>();
    main_->Load();
    main_->setPrompter(&prompter_);
    main_->show();
    // What the program's window wiring does with the request.
    connect(main_.get(), &Glavna::mergeRequested, this, [this] {
        window_ = new Merge_Playlist(*main_);
        window_->setPrompter(&prompter_);
        window_->Form_Load();
        window_->show();
    });
    main_->menuItem(QStringLiteral("mnuMerge_playlist"))->trigger();
    QVERIFY(window_);
    QVERIFY(window_->isVisible());
    QVERIFY(!main_->isVisible());
    QCoreApplication::processEvents();
}

void TestMergeWindow::readThenMerge() {
    fillOpenPlaylist();
    // What an earlier merge window left behind goes when the window opens.
    playlist_fixture::addGroups(db(), QStringLiteral("Old:1"), store::tables::second());
    const QString snapshot = playlist_fixture::dump(db(), store::tables::loadSnapshot());
    const QString path = writeSecondPlaylist();
    openFromMenu();
    QCOMPARE(window_->windowTitle(), QStringLiteral("Merge two playlist"));
    QCOMPARE(window_->Data1->RecordCount(), 2);
    QCOMPARE(window_->Data2->RecordCount(), 0);

    click(window_->cmdMerge); // nothing read yet: nothing happens
    QVERIFY(window_);
    QCOMPARE(groupRows(), QStringLiteral("News:Live:2 Sport:Live:1"));

    prompter_.openPaths << path;
    click(window_->cmdOpen);
    expectUsable();
    QCOMPARE(window_->windowTitle(), QStringLiteral("         Playlist name  :  ") + path);
    QCOMPARE(window_->Data2->RecordCount(), 2);
    QCOMPARE(groupRows("Grupa_Second"), QStringLiteral("Movies:Live:1 News:Live:2"));
    QCOMPARE(window_->TDBGrid2->columnFooter(3), QStringLiteral("3"));

    click(window_->cmdMerge);
    QCOMPARE(prompter_.messages, QStringList{mainText(172)});
    deleteClosedWindows();
    QVERIFY(!window_);
    QVERIFY(main_->isVisible());
    QCOMPARE(groupRows(), QStringLiteral("News:Live:2 Sport:Live:1 Movies:Live:1 News2:Live:2"));
    // The merge window's own cleaning: asterisks leave display names.
    QCOMPARE(store::scalar(db(), "SELECT grupa FROM Playlist WHERE name = 'FilmOne'").toString(),
             QStringLiteral("Movies"));
    QCOMPARE(playlist_fixture::invariantFault(db()), QString());
    QCOMPARE(playlist_fixture::dump(db(), store::tables::loadSnapshot()), snapshot);
    // The main window shows the merged playlist.
    QCOMPARE(main_->Data2->RecordCount(), 4);
    QCOMPARE(main_->Data1->RecordCount() > 0, true);
}

void TestMergeWindow::mergeNeedsRowsInEitherGrid() {
    main_ = std::make_unique<Glavna>();
    main_->Load();
    main_->show();
    bool asked = false;
    connect(main_.get(), &Glavna::mergeRequested, this, [&asked] { asked = true; });
    main_->menuItem(QStringLiteral("mnuMerge_playlist"))->trigger();
    QVERIFY(!asked);
    QVERIFY(main_->isVisible());
}

void TestMergeWindow::cancelledFileDialogChangesNothing() {
    fillOpenPlaylist();
    openFromMenu();
    prompter_.openPaths << writeSecondPlaylist();
    click(window_->cmdOpen);
    const QString side = playlist_fixture::dump(db(), store::tables::second());
    const QString title = window_->windowTitle();
    // The scripted dialog has no answer left: it is cancelled.
    click(window_->cmdOpen);
    QCOMPARE(window_->windowTitle(), title);
    QCOMPARE(playlist_fixture::dump(db(), store::tables::second()), side);
    QCOMPARE(window_->Data2->RecordCount(), 2);
    expectUsable();
}

void TestMergeWindow::readerFailureRestoresTheWindow() {
    fillOpenPlaylist();
    const QString open = playlist_fixture::dump(db());
    openFromMenu();
    // The store refuses the third entry of the file.
    QVERIFY(playlist_fixture::run(
        db(), "CREATE TEMP TRIGGER refuse BEFORE INSERT ON Playlist_Second WHEN NEW.name = "
              "'Bad' BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
    prompter_.openPaths << writeSecondPlaylist();
    click(window_->cmdOpen);
    QVERIFY(window_);
    expectUsable();
    QCOMPARE(prompter_.errors.size(), 1);
    QVERIFY2(prompter_.errors.first().startsWith(mainText(310)),
             qPrintable(prompter_.errors.first()));
    QVERIFY(prompter_.errors.first().contains(QStringLiteral("injected failure")));
    QCOMPARE(playlist_fixture::dump(db()), open);
    // The right grid shows what the side tables hold, counted.
    QCOMPARE(window_->Data2->RecordCount(),
             store::scalar(db(), "SELECT COUNT(*) FROM Grupa_Second").toInt());
    QCOMPARE(store::scalar(db(), "SELECT COUNT(*) FROM Grupa_Second WHERE count = 0 AND grupa IN "
                                 "(SELECT grupa FROM Playlist_Second)")
                 .toInt(),
             0);

    // The window reads the next file as usual.
    QVERIFY(playlist_fixture::run(db(), "DROP TRIGGER temp.refuse"));
    prompter_.openPaths << writeSecondPlaylist(QStringLiteral("again.m3u"));
    click(window_->cmdOpen);
    expectUsable();
    QCOMPARE(groupRows("Grupa_Second"), QStringLiteral("Movies:Live:1 News:Live:2"));
}

void TestMergeWindow::mergeFailureChangesNothing() {
    fillOpenPlaylist();
    openFromMenu();
    prompter_.openPaths << writeSecondPlaylist();
    click(window_->cmdOpen);
    const QString open = playlist_fixture::dump(db());
    const QString side = playlist_fixture::dump(db(), store::tables::second());
    // The last step, the numbering of the groups, is refused.
    // In the file, not the connection's temporary schema: the merge runs on a connection
    // of its own.
    QVERIFY(playlist_fixture::run(db(), "CREATE TRIGGER refuse BEFORE UPDATE OF broj ON Grupa "
                                        "BEGIN SELECT RAISE(ABORT, 'injected failure'); END"));
    click(window_->cmdMerge);
    QVERIFY(window_);
    QVERIFY(window_->isVisible());
    QVERIFY(prompter_.messages.isEmpty());
    QCOMPARE(prompter_.errors.size(), 1);
    QVERIFY(prompter_.errors.first().startsWith(mainText(311)));
    QCOMPARE(playlist_fixture::dump(db()), open);
    QCOMPARE(playlist_fixture::dump(db(), store::tables::second()), side);
    QVERIFY(window_->cmdMerge->isEnabled());
}

void TestMergeWindow::restoreKeepsTheSecondPlaylist() {
    fillOpenPlaylist();
    openFromMenu();
    prompter_.openPaths << writeSecondPlaylist();
    click(window_->cmdOpen);
    QVERIFY(playlist_fixture::run(db(), "DELETE FROM Grupa WHERE grupa = 'Sport'"));
    window_->Data1->Refresh();
    QCOMPARE(window_->Data1->RecordCount(), 1);

    click(window_->cmdChannel_undo2);
    QCOMPARE(prompter_.messages, QStringList{mainText(64)});
    QCOMPARE(window_->Data1->RecordCount(), 2);
    QCOMPARE(main_->Data2->RecordCount(), 2);
    QCOMPARE(window_->Data2->RecordCount(), 2);

    // The merge still takes the second playlist read before the restore.
    click(window_->cmdMerge);
    QCOMPARE(groupRows(), QStringLiteral("News:Live:2 Sport:Live:1 Movies:Live:1 News2:Live:2"));
}

// A merge of many channels is a few long statements: meanwhile the progress window shows
// and the event loop goes on (the windows paint), then the merge lands whole.
void TestMergeWindow::largeMergeKeepsTheWindowsPainted() {
    fillOpenPlaylist();
    openFromMenu();
    prompter_.openPaths << writeSecondPlaylist();
    click(window_->cmdOpen);
    QVERIFY(playlist_fixture::run(
        db(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
              "INSERT INTO Playlist_Second (grupa, name, tvgname, link, broj, type) "
              "SELECT 'Movies', 'Film ' || i, 'Film ' || i, 'http://s/f' || i, i + 10, 'Live' "
              "FROM n"));
    int ticksWithProgress = 0;
    QTimer ticks;
    connect(&ticks, &QTimer::timeout, [&] {
        if (window_kit::Working::instance() && window_kit::Working::instance()->isVisible())
            ++ticksWithProgress;
    });
    ticks.start(5);
    click(window_->cmdMerge);
    ticks.stop();
    QCOMPARE(prompter_.errors, QStringList());
    QCOMPARE(prompter_.messages, QStringList{mainText(172)});
    QVERIFY2(ticksWithProgress >= 2, qPrintable(QString::number(ticksWithProgress)));
    QVERIFY(!window_kit::Working::instance());
    QCOMPARE(store::channelCount(db()), 3 + 3 + 100000);
    QCOMPARE(playlist_fixture::invariantFault(db()), QString());
    deleteClosedWindows();
    QVERIFY(main_->isVisible());
}

QTEST_MAIN(TestMergeWindow)
#include "test_merge_window.moc"
