// The merge as the one command of its window: a click on the load-snapshot restore and a
// close request given while the merge runs, held by the window system meanwhile, are
// dropped: the merged playlist stays, and the window closes only as the merge closes it.
#include "support/held_input.h"
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include "main_window/glavna.h"
#include "merge/merge_playlist.h"
#include "store/database.h"
#include "store/language.h"
#include "store/load_snapshot.h"
#include "store/program_folder.h"
#include "store/sql.h"

#include <QPointer>
#include <QtTest>

namespace {

QSqlDatabase db() {
    return Funkcije::Main_Database();
}

QString groupRows() {
    QStringList out;
    QSqlQuery q = store::select(db(), QStringLiteral("SELECT grupa FROM Grupa ORDER BY broj"));
    while (q.next())
        out << q.value(0).toString();
    return out.join(u' ');
}

} // namespace

class TestMergeBusy : public QObject {
    Q_OBJECT

private slots:
    void inputDuringTheMergeIsDropped();
};

void TestMergeBusy::inputDuringTheMergeIsDropped() {
    testing_support::TempProgramFolder folder;
    QVERIFY(folder.isValid());
    Funkcije::Set_Language_File_Name(QString());
    window_kit::ScriptedPrompter prompter;
    playlist_fixture::addGroups(db(), QStringLiteral("News:1 Sport:2"));
    playlist_fixture::addChannels(db(), QStringLiteral("n1:News:1 s1:Sport:2"));
    QVERIFY(store::Backup(db()));
    const QString second = store::ProgramFolder::file(QStringLiteral("second.m3u"));
    QVERIFY(playlist_fixture::writeFile(
        second, playlist_fixture::crlf(
                    {"#EXTM3U", "#EXTINF:-1 group-title=\"Кино\",Film", "http://s/m1"})));

    auto main = std::make_unique<Glavna>();
    main->Load();
    main->setPrompter(&prompter);
    main->show();
    QPointer<Merge_Playlist> window;
    connect(main.get(), &Glavna::mergeRequested, this, [&] {
        window = new Merge_Playlist(*main);
        window->setPrompter(&prompter);
        window->Form_Load();
        window->show();
    });
    main->menuItem(QStringLiteral("mnuMerge_playlist"))->trigger();
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    prompter.openPaths << second;
    held_input::click(window->cmdOpen);
    QCOMPARE(window->Data2->RecordCount(), 1);

    bool lockedWhenGiven = false;
    held_input::WhileWorking whileWorking([&] {
        lockedWhenGiven = !window->cmdChannel_undo2->isEnabled();
        held_input::queueClick(window->cmdChannel_undo2);
        held_input::queueClose(window);
    });
    held_input::click(window->cmdMerge);
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QVERIFY(whileWorking.given);
    QVERIFY(lockedWhenGiven);
    // The merge stands (no restore ran), said once, and the merge itself closed the window.
    QCOMPARE(groupRows(), QStringLiteral("News Sport Кино"));
    QCOMPARE(prompter.messages, QStringList{Language::Text(QStringLiteral("Main"), 172)});
    QVERIFY(prompter.errors.isEmpty());
    QVERIFY(!window);
    QVERIFY(main->isVisible());
}

QTEST_MAIN(TestMergeBusy)
#include "test_merge_busy.moc"
