// The channel search window driven as the user drives it, over a real main window: the
// search as typed, play, move and copy of the found channels (current or ticked), the
// selection mode, the restores and the main window's openers.
#include "support/playlist_fixture.h"
#include "support/shown_menu.h"
#include "support/temp_program_folder.h"

#include "main_window/glavna.h"
#include "search/poisci_kanal.h"
#include "store/backup_slots.h"
#include "store/channel_search.h"
#include "store/database.h"
#include "store/language.h"
#include "store/load_snapshot.h"
#include "store/settings.h"
#include "store/sql.h"

#include <QPointer>
#include <QtTest>

namespace {

QSqlDatabase db() {
    return Funkcije::Main_Database();
}

QString mainText(int key) {
    return Language::Text(QStringLiteral("Main"), key);
}

void add(const QString& group, const QString& name, qint64 broj, bool ticked = false) {
    playlist_fixture::addPlayableChannel(db(), group, name, broj, ticked);
}

// News 1-2, Music 3, Sport 4-6; the load snapshot holds it.
void fillPlaylist() {
    playlist_fixture::addGroups(db(), QStringLiteral("News:1 Music:2 Sport:3"));
    add("News", "News HD", 1);
    add("News", "CNN", 2);
    add("Music", "Music hd", 3);
    add("Sport", "Sport 1 HD", 4);
    add("Sport", "Sport 2", 5);
    add("Sport", "Arena hD", 6);
    playlist_fixture::recountGroups(db());
    QVERIFY(store::Backup(db()));
}

QString playlistText() {
    return playlist_fixture::playlistText(db(), true);
}

// No number held twice, every group's count as its channels give it, no channel without
// a group row.
void checkPlaylistSound() {
    QCOMPARE(store::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM (SELECT broj FROM Playlist "
                                                "GROUP BY broj HAVING COUNT(*) > 1)"))
                 .toInt(),
             0);
    QCOMPARE(store::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM Grupa WHERE count <> "
                                                "(SELECT COUNT(*) FROM Playlist WHERE "
                                                "Playlist.grupa = Grupa.grupa)"))
                 .toInt(),
             0);
    QCOMPARE(store::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE grupa NOT IN "
                                                "(SELECT grupa FROM Grupa)"))
                 .toInt(),
             0);
}

QStringList groupOrder(const QString& group) {
    QStringList names;
    QSqlQuery rows = store::select(
        db(), QStringLiteral("SELECT name FROM Playlist WHERE grupa=? ORDER BY broj"), {group});
    while (rows.next())
        names << rows.value(0).toString();
    return names;
}

} // namespace

class TestSearchWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensEmptyAndSearchesAsTyped();
    void keyTypedAtOnceWaitsForTheNamesBesideTheWindow();
    void searchTextIsLiteral_data();
    void searchTextIsLiteral();
    void moveOfTheFirstRowRemovesItsEmptiedGroup();
    void moveFromALaterRowKeepsTheEmptiedGroupCountedZero();
    void movedChannelLandsByItsGroupsPlace();
    void tickedCopyTakesEveryTickedChannel();
    void keystrokeEndsTheModeForMoveButKeepsTheTicks();
    void tickedMoveTakesEveryTickedChannel();
    void tickedCommandsUpdateTheNamesInPlace_data();
    void tickedCommandsUpdateTheNamesInPlace();
    void keyTypedWhileTheFirstResultsArriveIsShownOnce();
    void keyTypedWhileManyFoundRowsArriveShowsOnlyItsOwn();
    void failedMoveOrCopyChangesNothing_data();
    void failedMoveOrCopyChangesNothing();
    void placeholderAndEmptyResultDoNothing();
    void playHandsOverLinkAndName();
    void rowChangeIsRemembered();
    void restoreRunsTheSearchAgain();
    void mainWindowOpeners();

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
    std::unique_ptr<Glavna> main_;
    QPointer<Poisci_Kanal> window_;
    window_kit::ScriptedPrompter prompter_;

    // Opens the window over a hidden main window; `open` also lets it paint its first frame.
    void openWithoutWaiting();
    void open();
    // Types the text and waits for its search (the names may still be being read).
    void type(const QString& text) {
        window_->txtNajdi->setText(text);
        QTRY_VERIFY(!window_->namesBeingRead());
    }
    QStringList found() const {
        QStringList names;
        for (int row = 0; row < window_->Data1->RecordCount(); ++row)
            names << window_->Data1->value(row, QStringLiteral("grupa")).toString() +
                         QLatin1Char('/') +
                         window_->Data1->value(row, QStringLiteral("name")).toString();
        return names;
    }
    void standOn(const QString& name) {
        for (int row = 0; row < window_->Data1->RecordCount(); ++row)
            if (window_->Data1->value(row, QStringLiteral("name")).toString() == name) {
                window_->Data1->setAbsolutePosition(row);
                return;
            }
        QFAIL(qPrintable(name + QStringLiteral(" is not found")));
    }
    static QAction* item(QMenu* menu, const QString& caption) {
        for (QAction* action : testing_support::shownItems(menu))
            if (action->text() == caption)
                return action;
        return nullptr;
    }
    static QStringList captions(QMenu* menu) {
        QStringList listed;
        for (QAction* action : testing_support::shownItems(menu))
            listed << action->text();
        return listed;
    }
    void moveTo(const QString& group) {
        QAction* target = item(window_->mnuMoveToGroup, group);
        QVERIFY(target);
        target->trigger();
    }
    void copyTo(const QString& group) {
        QAction* target = item(window_->mnuCopy_to_group, group);
        QVERIFY(target);
        target->trigger();
    }
};

void TestSearchWindow::init() {
    folder_ = std::make_unique<testing_support::TempProgramFolder>();
    QVERIFY(folder_->isValid());
    Funkcije::Set_Language_File_Name(QString());
    prompter_ = window_kit::ScriptedPrompter();
}

void TestSearchWindow::cleanup() {
    if (window_)
        window_->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    main_.reset();
    folder_.reset();
}

void TestSearchWindow::openWithoutWaiting() {
    main_ = std::make_unique<Glavna>();
    main_->Load();
    main_->setPrompter(&prompter_);
    main_->hide();
    window_ = new Poisci_Kanal(*main_);
    window_->setPrompter(&prompter_);
    window_->Load();
    window_->show();
}

void TestSearchWindow::open() {
    openWithoutWaiting();
    QCoreApplication::processEvents();
}

void TestSearchWindow::opensEmptyAndSearchesAsTyped() {
    fillPlaylist();
    open();
    QCOMPARE(window_->Data1->RecordCount(), 0);
    // The group submenus list every group by number after "...".
    QCOMPARE(captions(window_->mnuMoveToGroup), QStringList({"...", "News", "Music", "Sport"}));
    QCOMPARE(captions(window_->mnuCopy_to_group), QStringList({"...", "News", "Music", "Sport"}));

    type(QStringLiteral("h"));
    type(QStringLiteral("hd"));
    // Grouped by group name, sorted by name within each, any letter case.
    QCOMPARE(found(),
             QStringList({"Music/Music hd", "News/News HD", "Sport/Arena hD", "Sport/Sport 1 HD"}));
    // Group and name show; the tick column and the rest are hidden.
    QVERIFY(window_->TDBGrid1->columnVisible(1));
    QVERIFY(window_->TDBGrid1->columnVisible(2));
    for (int column : {0, 3, 4, 5, 6, 7, 8, 9, 10})
        QVERIFY(!window_->TDBGrid1->columnVisible(column));
    QCOMPARE(window_->TDBGrid1->columnCaption(1), QStringLiteral("Groups"));
    QCOMPARE(window_->TDBGrid1->columnCaption(2), mainText(30));

    type(QString());
    QCOMPARE(window_->Data1->RecordCount(), 0);
    type(QStringLiteral("CNN"));
    QCOMPARE(found(), QStringList({"News/CNN"}));
}

// A key that comes before the window painted its first frame starts the name read beside the
// window; the window never reads the names itself.
void TestSearchWindow::keyTypedAtOnceWaitsForTheNamesBesideTheWindow() {
    fillPlaylist();
    // A big store, so the names are read in parts side by side.
    QVERIFY(store::execute(
        db(), QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k "
                             "WHERE i < 120000) INSERT INTO Playlist (izberi, grupa, name, broj, "
                             "type) SELECT 0, 'Sport', 'Kanal ' || i, 10 + i, 'Live' FROM k")));
    openWithoutWaiting();
    QTest::keyClicks(window_->txtNajdi, QStringLiteral("arena"));
    QCOMPARE(window_->txtNajdi->text(), QStringLiteral("arena"));
    QVERIFY(window_->namesBeingRead());
    QCOMPARE(window_->Data1->RecordCount(), 0);

    QTRY_VERIFY_WITH_TIMEOUT(!window_->namesBeingRead(), 30000);
    QCOMPARE(found(), QStringList({"Sport/Arena hD"}));
    QVERIFY(window_->namesReadOn() != nullptr);
    QVERIFY(window_->namesReadOn() != QThread::currentThreadId());
}

void TestSearchWindow::searchTextIsLiteral_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("percent") << "50%" << QStringList{"G/50% Off"};
    QTest::newRow("brackets") << "[a]" << QStringList{"G/Film [a]"};
    QTest::newRow("underscore") << "_" << QStringList{"G/my_film"};
    QTest::newRow("capital Č") << "Č" << QStringList{"G/čt2"};
    QTest::newRow("small č") << "č" << QStringList{"G/čt2"};
    QTest::newRow("quote") << "'" << QStringList{"G/Tom's"};
}

void TestSearchWindow::searchTextIsLiteral() {
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    playlist_fixture::addGroups(db(), QStringLiteral("G:1"));
    int broj = 0;
    for (const char* name :
         {"50% Off", "500 Off", "Film [a]", "Film a", "my_film", "my film", "čt2", "ct3", "Tom's"})
        add(QStringLiteral("G"), QString::fromUtf8(name), ++broj);
    open();
    type(text);
    QCOMPARE(found(), names);
    QVERIFY(prompter_.errors.isEmpty());
}

void TestSearchWindow::moveOfTheFirstRowRemovesItsEmptiedGroup() {
    fillPlaylist();
    open();
    type(QStringLiteral("music"));
    standOn(QStringLiteral("Music hd"));
    moveTo(QStringLiteral("Sport"));
    QCOMPARE(prompter_.messages, QStringList({mainText(20)}));
    QCOMPARE(store::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM Grupa WHERE grupa='Music'"))
                 .toInt(),
             0);
    // Both submenus lose the group and list every other once.
    QCOMPARE(captions(window_->mnuMoveToGroup), QStringList({"...", "News", "Sport"}));
    QCOMPARE(captions(window_->mnuCopy_to_group), QStringList({"...", "News", "Sport"}));
    QCOMPARE(found(), QStringList({"Sport/Music hd"}));
    // From a group before Sport: it is Sport's first channel.
    QCOMPARE(groupOrder(QStringLiteral("Sport")),
             QStringList({"Music hd", "Sport 1 HD", "Sport 2", "Arena hD"}));
    checkPlaylistSound();
}

void TestSearchWindow::moveFromALaterRowKeepsTheEmptiedGroupCountedZero() {
    fillPlaylist();
    playlist_fixture::addGroups(db(), QStringLiteral("Zebra:4"));
    add("Zebra", "Zed hd", 7);
    playlist_fixture::recountGroups(db());
    open();
    type(QStringLiteral("hd"));
    standOn(QStringLiteral("Zed hd"));
    QVERIFY(window_->Data1->AbsolutePosition() > 0);
    moveTo(QStringLiteral("News"));
    QCOMPARE(
        store::scalar(db(), QStringLiteral("SELECT count FROM Grupa WHERE grupa='Zebra'")).toInt(),
        0);
    QCOMPARE(captions(window_->mnuMoveToGroup),
             QStringList({"...", "News", "Music", "Sport", "Zebra"}));
    checkPlaylistSound();
}

void TestSearchWindow::movedChannelLandsByItsGroupsPlace() {
    fillPlaylist();
    open();
    // From a group after the target: the target's last channel.
    type(QStringLiteral("Sport 2"));
    moveTo(QStringLiteral("News"));
    QCOMPARE(groupOrder(QStringLiteral("News")), QStringList({"News HD", "CNN", "Sport 2"}));
    // Into its own group: only the numbering shows.
    type(QStringLiteral("arena"));
    const QString before = playlistText();
    moveTo(QStringLiteral("Sport"));
    QCOMPARE(playlistText(), before);
    // The numbers run 1..n over the whole playlist, group by group.
    QCOMPARE(store::scalar(db(), QStringLiteral("SELECT group_concat(broj) FROM (SELECT broj FROM "
                                                "Playlist ORDER BY broj)"))
                 .toString(),
             QStringLiteral("1,2,3,4,5,6"));
    checkPlaylistSound();
}

void TestSearchWindow::tickedCopyTakesEveryTickedChannel() {
    fillPlaylist();
    store::execute(db(), QStringLiteral("UPDATE Playlist SET parent_code='1234', type='VOD' "
                                        "WHERE name='Sport 2'"));
    open();
    type(QStringLiteral(" "));
    window_->mnuMulitiselect_move_to_group->trigger();
    QVERIFY(window_->ticksShown());
    QVERIFY(window_->mnuDisable_multiselect_mode->isVisible());
    QVERIFY(!window_->cmdPlay->isVisible());
    // Three channels of three groups ticked in the tick column.
    for (const QString& name :
         {QStringLiteral("News HD"), QStringLiteral("Music hd"), QStringLiteral("Sport 2")}) {
        standOn(name);
        emit window_->TDBGrid1->Column_Toggle(0);
    }
    emit window_->TDBGrid1->Column_Toggle(2); // another column ticks nothing
    copyTo(QStringLiteral("Music"));
    QCOMPARE(prompter_.messages, QStringList({mainText(105)}));
    // Copies by their sources' numbers: from an earlier group first, from a later last.
    QCOMPARE(groupOrder(QStringLiteral("Music")),
             QStringList({"News HD", "Music hd", "Music hd", "Sport 2"}));
    // Every column but the tick comes along.
    QCOMPARE(store::scalar(db(), QStringLiteral("SELECT parent_code || type FROM Playlist WHERE "
                                                "grupa='Music' AND name='Sport 2'"))
                 .toString(),
             QStringLiteral("1234VOD"));
    QCOMPARE(
        store::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE izberi")).toInt(),
        0);
    QVERIFY(!window_->ticksShown());
    QVERIFY(window_->cmdPlay->isVisible());
    checkPlaylistSound();
}

void TestSearchWindow::keystrokeEndsTheModeForMoveButKeepsTheTicks() {
    fillPlaylist();
    open();
    type(QStringLiteral("sport"));
    window_->mnuMulitiselect_move_to_group->trigger();
    standOn(QStringLiteral("Sport 1 HD"));
    emit window_->TDBGrid1->Column_Toggle(0);
    type(QStringLiteral("sport 2"));
    QVERIFY(!window_->ticksShown());
    // The mode's items stay until it is turned off.
    QVERIFY(window_->mnuDisable_multiselect_mode->isVisible());
    moveTo(QStringLiteral("News"));
    QCOMPARE(groupOrder(QStringLiteral("News")), QStringList({"News HD", "CNN", "Sport 2"}));
    QCOMPARE(
        store::scalar(db(), QStringLiteral("SELECT name FROM Playlist WHERE izberi")).toString(),
        QStringLiteral("Sport 1 HD"));

    // Turning it off clears every tick and brings the play button back.
    window_->mnuDisable_multiselect_mode->trigger();
    QCOMPARE(
        store::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE izberi")).toInt(),
        0);
    QVERIFY(window_->cmdPlay->isVisible());
    QVERIFY(!window_->mnuDisable_multiselect_mode->isVisible());
}

void TestSearchWindow::tickedMoveTakesEveryTickedChannel() {
    fillPlaylist();
    open();
    // A tick the result does not show still counts.
    store::execute(db(), QStringLiteral("UPDATE Playlist SET izberi=1 WHERE name='CNN'"));
    type(QStringLiteral("hd"));
    window_->mnuMulitiselect_move_to_group->trigger();
    standOn(QStringLiteral("Arena hD"));
    emit window_->TDBGrid1->Column_Toggle(0);
    standOn(QStringLiteral("Music hd"));
    emit window_->TDBGrid1->Column_Toggle(0);
    standOn(QStringLiteral("News HD"));
    moveTo(QStringLiteral("Sport"));
    QCOMPARE(groupOrder(QStringLiteral("Sport")),
             QStringList({"CNN", "Music hd", "Sport 1 HD", "Sport 2", "Arena hD"}));
    QCOMPARE(
        store::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE izberi")).toInt(),
        0);
    // The move recounts every group it touched; the emptied Music stays (not the first row).
    QCOMPARE(store::scalar(db(), QStringLiteral("SELECT group_concat(grupa || count) FROM "
                                                "(SELECT grupa, count FROM Grupa ORDER BY broj)"))
                 .toString(),
             QStringLiteral("News1,Music0,Sport5"));
    QVERIFY(!window_->ticksShown());
    checkPlaylistSound();
}

void TestSearchWindow::tickedCommandsUpdateTheNamesInPlace_data() {
    QTest::addColumn<bool>("copy");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tick");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("move emptying a group")
        << false << "hd" << QStringList{"Music hd"} << "Sport"
        << QStringList{"News/News HD", "Sport/Arena hD", "Sport/Music hd", "Sport/Sport 1 HD"};
    QTest::newRow("move of channels of two groups")
        << false << " " << QStringList{"News HD", "Sport 2"} << "Music"
        << QStringList{"Music/Music hd",     "Music/News HD",      "Music/Sport 2",
                       "Sport/Arena hD",     "Sport/Sport 1 HD",   "Sport/\uFEFFSport BOM",
                       "Sport/Straße sport", "Sport/İSTANBUL SPOR"};
    QTest::newRow("copy of channels of two groups")
        << true << "hd" << QStringList{"News HD", "Arena hD"} << "Music"
        << QStringList{"Music/Arena hD", "Music/Music hd", "Music/News HD",
                       "News/News HD",   "Sport/Arena hD", "Sport/Sport 1 HD"};
    // A leading byte-order mark is left out of the order, as the store leaves it out.
    QTest::newRow("Turkish İ, ß and a byte-order mark, copied into a group sorting first")
        << true << "s"
        << QStringList{"İSTANBUL SPOR", "Straße sport", QChar(0xFEFF) + QStringLiteral("Sport BOM")}
        << "1 Ägypten"
        << QStringList{"1 Ägypten/\uFEFFSport BOM",
                       "1 Ägypten/Straße sport",
                       "1 Ägypten/İSTANBUL SPOR",
                       "Music/Music hd",
                       "News/News HD",
                       "Sport/Sport 1 HD",
                       "Sport/Sport 2",
                       "Sport/\uFEFFSport BOM",
                       "Sport/Straße sport",
                       "Sport/İSTANBUL SPOR"};
}

// A ticked move or copy updates the names in place from what it changed: the names are
// not read again, on the window's thread or beside it, and the search after the command
// finds what a fresh search finds.
void TestSearchWindow::tickedCommandsUpdateTheNamesInPlace() {
    QFETCH(bool, copy);
    QFETCH(QString, text);
    QFETCH(QStringList, tick);
    QFETCH(QString, target);
    QFETCH(QStringList, shown);
    fillPlaylist();
    playlist_fixture::addGroup(db(), QStringLiteral("1 Ägypten"), 4);
    add("Sport", "İSTANBUL SPOR", 7);
    add("Sport", "Straße sport", 8);
    add("Sport", QStringLiteral("\uFEFFSport BOM"), 9);
    playlist_fixture::recountGroups(db());
    open();
    type(text);
    const Qt::HANDLE readOn = window_->namesReadOn();
    QVERIFY(readOn != QThread::currentThreadId());
    window_->mnuMulitiselect_move_to_group->trigger();
    for (const QString& name : tick) {
        standOn(name);
        emit window_->TDBGrid1->Column_Toggle(0);
    }
    standOn(tick.last());
    if (copy)
        copyTo(target);
    else
        moveTo(target);
    QCOMPARE(prompter_.messages, QStringList({mainText(copy ? 105 : 20)}));
    QVERIFY(!window_->namesBeingRead());
    QCOMPARE(window_->namesReadOn(), readOn);
    QCOMPARE(found(), shown);
    // What a search of the store as it now is finds, in the same order.
    QStringList fresh;
    for (qint64 rowid : store::ChannelSearch(db()).find(text))
        fresh << store::scalar(db(),
                               QStringLiteral("SELECT grupa || '/' || name FROM Playlist "
                                              "WHERE rowid = ?"),
                               {rowid})
                     .toString();
    QCOMPARE(found(), fresh);
    checkPlaylistSound();
}

// Keys typed while the names are read, also after the reader has begun searching the text
// typed before them, show once each and find what the whole text finds.
void TestSearchWindow::keyTypedWhileTheFirstResultsArriveIsShownOnce() {
    fillPlaylist();
    QVERIFY(store::execute(
        db(), QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k "
                             "WHERE i < 120000) INSERT INTO Playlist (izberi, grupa, name, broj, "
                             "type) SELECT 0, 'Sport', 'Kanal ' || i, 10 + i, 'Live' FROM k")));
    open();
    QTest::keyClicks(window_->txtNajdi, QStringLiteral("s"));
    QVERIFY(window_->namesBeingRead());
    QTest::qWait(1);
    QTest::keyClicks(window_->txtNajdi, QStringLiteral("port 2"));
    QTRY_VERIFY_WITH_TIMEOUT(!window_->namesBeingRead(), 30000);
    QCoreApplication::processEvents();
    QCOMPARE(window_->txtNajdi->text(), QStringLiteral("sport 2"));
    QCOMPARE(found(), QStringList({"Sport/Sport 2"}));
    QTest::keyClick(window_->txtNajdi, Qt::Key_Backspace);
    QCOMPARE(window_->txtNajdi->text(), QStringLiteral("sport "));
    QCOMPARE(found(), QStringList({"Sport/Sport 1 HD", "Sport/Sport 2"}));
}

// More rows found than the grid takes at once arrive over a few turns of the event loop; a
// key typed meanwhile shows its own results only, never the rest of the earlier text's.
void TestSearchWindow::keyTypedWhileManyFoundRowsArriveShowsOnlyItsOwn() {
    fillPlaylist();
    QVERIFY(store::execute(
        db(), QStringLiteral("WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k "
                             "WHERE i < 120000) INSERT INTO Playlist (izberi, grupa, name, broj, "
                             "type) SELECT 0, 'Sport', 'Kanal ' || i, 10 + i, 'Live' FROM k")));
    open();
    controls::LazySqlModel* model = window_->Data1->model();
    type(QStringLiteral("cnn"));
    // The names are read: each key's results are searched at once from now on.
    window_->txtNajdi->setText(QStringLiteral("kanal"));
    QCOMPARE(window_->Data1->RecordCount(), controls::LazySqlModel::kRowsAtOnce);
    QVERIFY(!model->allRowsShown());

    // Kanal 7, 70-79, 700-799, 7000-7999 and 70000-79999.
    QTest::keyClicks(window_->txtNajdi, QStringLiteral(" 7"));
    QCOMPARE(window_->Data1->RecordCount(), 11111);
    QVERIFY(model->allRowsShown());
    QTest::qWait(100);
    QCOMPARE(window_->Data1->RecordCount(), 11111);
    QCOMPARE(window_->Data1->value(0, QStringLiteral("name")).toString(),
             QStringLiteral("Kanal 7"));
    QCOMPARE(window_->Data1->value(11110, QStringLiteral("name")).toString(),
             QStringLiteral("Kanal 79999"));
    QCOMPARE(window_->Data1->AbsolutePosition(), 0);

    // Left alone, every row found arrives, in the search's order.
    QTest::keyClick(window_->txtNajdi, Qt::Key_Backspace);
    QTest::keyClick(window_->txtNajdi, Qt::Key_Backspace);
    QCOMPARE(window_->txtNajdi->text(), QStringLiteral("kanal"));
    QTRY_VERIFY(model->allRowsShown());
    const std::vector<qint64> all = store::ChannelSearch(db()).find(QStringLiteral("kanal"));
    QCOMPARE(window_->Data1->RecordCount(), int(all.size()));
    QCOMPARE(all.size(), size_t(120000));
    for (int row : {0, controls::LazySqlModel::kRowsAtOnce, 119999})
        QCOMPARE(model->rowId(row), all[size_t(row)]);
    QCOMPARE(window_->Data1->AbsolutePosition(), 0);
}

void TestSearchWindow::failedMoveOrCopyChangesNothing_data() {
    QTest::addColumn<bool>("copy");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<QString>("failure"); // a trigger, or "vanished" for a target gone
    QTest::newRow("move, write refused") << false << false << "BEFORE UPDATE ON main.Playlist";
    QTest::newRow("ticked move, write refused")
        << false << true << "BEFORE UPDATE ON main.Playlist";
    QTest::newRow("copy, write refused") << true << false << "BEFORE INSERT ON main.Playlist";
    QTest::newRow("ticked copy, write refused") << true << true << "BEFORE INSERT ON main.Playlist";
    QTest::newRow("move, target gone") << false << false << "vanished";
    QTest::newRow("copy, target gone") << true << false << "vanished";
}

void TestSearchWindow::failedMoveOrCopyChangesNothing() {
    QFETCH(bool, copy);
    QFETCH(bool, ticked);
    QFETCH(QString, failure);
    fillPlaylist();
    open();
    type(QStringLiteral("hd"));
    if (ticked) {
        window_->mnuMulitiselect_move_to_group->trigger();
        emit window_->TDBGrid1->Column_Toggle(0);
    }
    standOn(QStringLiteral("News HD"));
    // The user has opened the submenus; the group then goes behind the window's back.
    QVERIFY(captions(window_->mnuMoveToGroup).contains(QStringLiteral("Music")));
    QVERIFY(captions(window_->mnuCopy_to_group).contains(QStringLiteral("Music")));
    if (failure == QStringLiteral("vanished"))
        QVERIFY(store::execute(db(), QStringLiteral("DELETE FROM Grupa WHERE grupa='Music'")));
    else
        QVERIFY(store::execute(db(), QStringLiteral("CREATE TEMP TRIGGER injected_failure %1 "
                                                    "BEGIN SELECT RAISE(ABORT, 'injected "
                                                    "failure'); END")
                                         .arg(failure)));
    const QString before = playlistText();
    if (copy)
        copyTo(QStringLiteral("Music"));
    else
        moveTo(QStringLiteral("Music"));
    store::execute(db(), QStringLiteral("DROP TRIGGER IF EXISTS temp.injected_failure"));
    QCOMPARE(playlistText(), before);
    QCOMPARE(prompter_.errors.size(), 1);
    QVERIFY(prompter_.errors.first().startsWith(mainText(copy ? 371 : 370)));
    QVERIFY(prompter_.messages.isEmpty());
}

void TestSearchWindow::placeholderAndEmptyResultDoNothing() {
    fillPlaylist();
    open();
    const QString before = playlistText();
    QSignalSpy play(window_.data(), &Poisci_Kanal::playRequested);
    // No search yet: nothing acts.
    moveTo(QStringLiteral("Sport"));
    copyTo(QStringLiteral("Sport"));
    window_->mnuMulitiselect_move_to_group->trigger();
    window_->cmdPlay->press();
    // An empty result: the same.
    type(QStringLiteral("nothing like it"));
    moveTo(QStringLiteral("Sport"));
    copyTo(QStringLiteral("Sport"));
    window_->mnuMulitiselect_move_to_group->trigger();
    window_->cmdPlay->press();
    QVERIFY(!window_->ticksShown());
    // "..." names no group.
    type(QStringLiteral("hd"));
    item(window_->mnuMoveToGroup, QStringLiteral("..."))->trigger();
    item(window_->mnuCopy_to_group, QStringLiteral("..."))->trigger();
    QCOMPARE(playlistText(), before);
    QVERIFY(prompter_.messages.isEmpty());
    QCOMPARE(play.count(), 0);
}

void TestSearchWindow::playHandsOverLinkAndName() {
    fillPlaylist();
    open();
    QSignalSpy play(window_.data(), &Poisci_Kanal::playRequested);
    type(QStringLiteral("sport"));
    standOn(QStringLiteral("Sport 2"));
    window_->cmdPlay->press();
    QCOMPARE(play.count(), 1);
    QCOMPARE(play.first().at(0).toString(), QStringLiteral("http://x/Sport 2"));
    QCOMPARE(play.first().at(1).toString(), QStringLiteral("Sport 2"));
}

void TestSearchWindow::rowChangeIsRemembered() {
    fillPlaylist();
    open();
    QSignalSpy noted(window_.data(), &Poisci_Kanal::channelRowChanged);
    type(QStringLiteral("sport"));
    standOn(QStringLiteral("Sport 2"));
    QTRY_COMPARE(Settings::Position(QString::fromLatin1(Settings::Section::PozicijaK)),
                 std::optional<int>(1));
    QTRY_VERIFY(!noted.isEmpty());
    QCOMPARE(noted.last().at(0).toInt(), 5);
    QCOMPARE(noted.last().at(1).toInt(), 1);
    QCOMPARE(noted.last().at(2).toString(), QStringLiteral("Sport"));
}

void TestSearchWindow::restoreRunsTheSearchAgain() {
    fillPlaylist();
    const QString loaded = playlistText();
    open();
    // Before any search: the tables come back, the list stays empty.
    store::execute(db(), QStringLiteral("DELETE FROM Playlist WHERE name='CNN'"));
    window_->cmdChannel_undo2->press();
    QCOMPARE(playlistText(), loaded);
    QCOMPARE(window_->Data1->RecordCount(), 0);
    QCOMPARE(prompter_.messages, QStringList({mainText(64)}));

    type(QStringLiteral("music"));
    moveTo(QStringLiteral("News")); // Music is emptied and removed
    QCOMPARE(captions(window_->mnuMoveToGroup), QStringList({"...", "News", "Sport"}));
    window_->cmdChannel_undo2->press();
    QCOMPARE(playlistText(), loaded);
    // The restored names are read beside the window, never on it.
    QTRY_VERIFY(!window_->namesBeingRead());
    QVERIFY(window_->namesReadOn() != QThread::currentThreadId());
    QCOMPARE(found(), QStringList({"Music/Music hd"}));
    // The submenus name the restored groups again.
    QCOMPARE(captions(window_->mnuMoveToGroup), QStringList({"...", "News", "Music", "Sport"}));

    // A failed restore says so and changes nothing.
    store::execute(db(), QStringLiteral("DELETE FROM Playlist WHERE name='CNN'"));
    const QString edited = playlistText();
    prompter_.messages.clear();
    QVERIFY(store::execute(db(), QStringLiteral("CREATE TEMP TRIGGER injected_failure BEFORE "
                                                "INSERT ON main.Playlist BEGIN SELECT "
                                                "RAISE(ABORT, 'injected failure'); END")));
    window_->cmdChannel_undo2->press();
    QVERIFY(store::execute(db(), QStringLiteral("DROP TRIGGER temp.injected_failure")));
    QCOMPARE(playlistText(), edited);
    QVERIFY(!prompter_.messages.contains(mainText(64)));
    QCOMPARE(prompter_.errors.size(), 1);

    // Without a slot the backup-restore button says there is nothing.
    QSignalSpy slotRequests(window_.data(), &Poisci_Kanal::slotRestoreRequested);
    prompter_.messages.clear();
    window_->cmdLast_undo->press();
    QCOMPARE(prompter_.messages, QStringList({mainText(21)}));
    QCOMPARE(slotRequests.count(), 0);

    // A slot restored by the slot dialog, as it tells its caller: the names it brought back
    // are read beside the window too.
    QVERIFY(store::backups::save(db(), 1, QStringLiteral("kept"), QDateTime::currentDateTime()));
    type(QStringLiteral("arena"));
    QCOMPARE(found(), QStringList({"Sport/Arena hD"}));
    QVERIFY(store::execute(db(), QStringLiteral("DELETE FROM Playlist WHERE name='Arena hD'")));
    QCOMPARE(store::backups::restore(db(), 1), store::backups::RestoreResult::Restored);
    window_->reloadAfterRestore();
    window_->refreshLists();
    QTRY_VERIFY(!window_->namesBeingRead());
    QVERIFY(window_->namesReadOn() != QThread::currentThreadId());
    QCOMPARE(found(), QStringList({"Sport/Arena hD"}));
}

void TestSearchWindow::mainWindowOpeners() {
    main_ = std::make_unique<Glavna>();
    main_->Load();
    main_->show();
    QSignalSpy requested(main_.get(), &Glavna::channelSearchRequested);
    // Without channels the button does nothing.
    main_->cmdChannel_find->press();
    QCOMPARE(requested.count(), 0);
    QVERIFY(main_->isVisible());
    main_.reset();

    fillPlaylist();
    main_ = std::make_unique<Glavna>();
    main_->Load();
    main_->show();
    QSignalSpy requestedNow(main_.get(), &Glavna::channelSearchRequested);
    QVERIFY(main_->cmdChannel_find->isEnabled());
    main_->cmdChannel_find->press();
    QCOMPARE(requestedNow.count(), 1);
    QVERIFY(!main_->isVisible());
    main_->show();
    main_->menuItem(QStringLiteral("mnuSearch_channel"))->trigger();
    QCOMPARE(requestedNow.count(), 2);
}

QTEST_MAIN(TestSearchWindow)
#include "test_search_window.moc"
