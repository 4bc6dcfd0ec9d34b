// Input given to a window while one of its long commands runs, as the window system hands
// it over: clicks on greyed buttons, the Delete key and a close request arrive while the
// progress window is up, and the window system holds them while the command pumps events
// without user input. None of it may reach a command: when the command ends the held input
// is gone, no second command runs, no group is deleted and the window stays open.
#include "group_editor_fixture.h"

#include "support/held_input.h"

using group_editor_testing::channelsPerGroup;
using group_editor_testing::db;
using group_editor_testing::GroupEditorFixture;
using group_editor_testing::mainText;
using held_input::click;
using held_input::queueClick;
using held_input::queueClose;
using held_input::queueKey;
using held_input::WhileWorking;

namespace {

// Groups named as users name them: lower case to capitalise, non-ASCII, one Live and one
// VOD row of one name, numbers not in rowid order.
void fillGroups() {
    const QList<playlist_fixture::Group> groups = {
        {QStringLiteral("sport hd"), QStringLiteral("Live"), 3, 2},
        {QStringLiteral("İstanbul haber"), QStringLiteral("Live"), 1, 2},
        {QStringLiteral("straße kino"), QStringLiteral("VOD"), 2, 2},
        {QStringLiteral("новости"), QStringLiteral("Live"), 4, 2},
        {QStringLiteral("новости"), QStringLiteral("VOD"), 5, 2},
    };
    qint64 number = 0;
    for (const playlist_fixture::Group& group : groups) {
        playlist_fixture::addGroup(db(), group);
        for (int c = 0; c < 2; ++c) {
            playlist_fixture::Channel row;
            row.grupa = group.name;
            row.type = group.type;
            row.name = QStringLiteral("ch%1").arg(++number);
            row.broj = number;
            playlist_fixture::addChannel(db(), row);
        }
    }
}

int rowCount(const QString& table) {
    QSqlQuery query(db());
    query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    return query.next() ? query.value(0).toInt() : -1;
}

QString groupRows() {
    QSqlQuery query(db());
    query.exec(QStringLiteral("SELECT grupa || '/' || type FROM Grupa ORDER BY rowid"));
    QStringList rows;
    while (query.next())
        rows << query.value(0).toString();
    return rows.join(QLatin1Char(';'));
}

// What the user does while the command runs, each given to the window system as it
// would come from the screen.
enum Held : int {
    ClickDelete = 1,     // the greyed delete button
    ClickSecondTool = 2, // the greyed button of another tool
    DeleteKey = 4,       // the Delete key, with the grid focused
    CloseRequest = 8,    // the window's close box
};

void settleLong() {
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

class TestBusyWindows : public QObject {
    Q_OBJECT

private slots:
    void groupEditorToolDropsHeldInput_data();
    void groupEditorToolDropsHeldInput();
    void mainWindowCommandDropsHeldInput();
    void inputAfterTheCommandStillWorks();
};

void TestBusyWindows::groupEditorToolDropsHeldInput_data() {
    QTest::addColumn<QString>("tool");
    QTest::addColumn<int>("held");
    QTest::addColumn<QString>("names");

    const QString capitalised = QStringLiteral(
        "Sport HD/Live;İstanbul Haber/Live;Straße Kino/VOD;Новости/Live;Новости/VOD");
    const QString upper = QStringLiteral(
        "SPORT HD/Live;İSTANBUL HABER/Live;STRAßE KINO/VOD;НОВОСТИ/Live;НОВОСТИ/VOD");
    QTest::newRow("capitalise, a click on delete")
        << "capitalise" << int(ClickDelete) << capitalised;
    QTest::newRow("upper case, a click on capitalise") << "upper" << int(ClickSecondTool) << upper;
    QTest::newRow("capitalise, the Delete key") << "capitalise" << int(DeleteKey) << capitalised;
    QTest::newRow("capitalise, a close request")
        << "capitalise" << int(CloseRequest) << capitalised;
    QTest::newRow("upper case, everything at once")
        << "upper" << int(ClickDelete | ClickSecondTool | CloseRequest | DeleteKey) << upper;
}

void TestBusyWindows::groupEditorToolDropsHeldInput() {
    QFETCH(QString, tool);
    QFETCH(int, held);
    QFETCH(QString, names);

    GroupEditorFixture f;
    QVERIFY(f.isValid());
    fillGroups();
    f.open();
    Editor_Groups& e = *f.editor;
    e.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&e));
    f.goTo(QStringLiteral("straße kino"));
    e.TDBGrid1->view()->setFocus();
    const QString before = channelsPerGroup();

    const bool upper = tool == QLatin1String("upper");
    controls::Gumb* start = upper ? e.cmdUper_case : e.cmdCapitalize_text;
    controls::Gumb* second = upper ? e.cmdCapitalize_text : e.cmdUper_case;
    bool busyWhenGiven = false;
    WhileWorking whileWorking([&] {
        busyWhenGiven = !e.isEnabled();
        if (held & ClickDelete)
            queueClick(e.cmdDelete_group);
        if (held & ClickSecondTool)
            queueClick(second);
        if (held & DeleteKey)
            queueKey(&e, Qt::Key_Delete);
        if (held & CloseRequest)
            queueClose(&e);
    });
    click(start);
    settleLong();

    QVERIFY(whileWorking.given);
    QVERIFY(busyWhenGiven);
    // One tool ran, once, and said so once; nothing was deleted and the window is open.
    QCOMPARE(groupRows(), names);
    QCOMPARE(f.prompter.messages, QStringList{mainText(20)});
    QVERIFY(f.prompter.errors.isEmpty());
    QCOMPARE(f.prompter.questions, QStringList());
    QVERIFY(f.editor);
    QVERIFY(e.isVisible());
    QVERIFY(e.isEnabled());
    QCOMPARE(rowCount(QStringLiteral("Playlist")), 10);
    QVERIFY(before != channelsPerGroup()); // the channels followed their groups
}

void TestBusyWindows::mainWindowCommandDropsHeldInput() {
    GroupEditorFixture f;
    QVERIFY(f.isValid());
    fillGroups();
    f.main = std::make_unique<Glavna>();
    f.main->Load();
    f.main->setPrompter(&f.prompter);
    f.main->show();
    Glavna& w = *f.main;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    GroupEditorFixture::settle();
    w.Data2->setAbsolutePosition(0);
    GroupEditorFixture::settle();
    const QString deleted = w.Data2->field(QStringLiteral("grupa")).toString();
    w.TDBGrid2->view()->setFocus();

    bool busyWhenGiven = false;
    WhileWorking whileWorking([&] {
        busyWhenGiven = !w.isEnabled();
        queueClick(w.cmdDelete_group);
        queueKey(&w, Qt::Key_Delete);
        queueClose(&w);
    });
    click(w.cmdDelete_group);
    settleLong();

    QVERIFY(whileWorking.given);
    QVERIFY(busyWhenGiven);
    // The one group clicked is gone with its channels; the held click, key and close did
    // nothing: the window is open and no shut-down ran.
    QCOMPARE(rowCount(QStringLiteral("Grupa")), 4);
    QVERIFY(!groupRows().split(QLatin1Char(';')).contains(deleted + QStringLiteral("/Live")));
    QVERIFY(w.isVisible());
    QVERIFY(w.isEnabled());
    QVERIFY(f.prompter.errors.isEmpty());
}

// The window is the user's again once the command has ended: a click then works.
void TestBusyWindows::inputAfterTheCommandStillWorks() {
    GroupEditorFixture f;
    QVERIFY(f.isValid());
    fillGroups();
    f.open();
    Editor_Groups& e = *f.editor;
    e.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&e));
    click(e.cmdCapitalize_text);
    settleLong();
    QCOMPARE(f.prompter.messages.size(), 1);
    f.goTo(QStringLiteral("Sport HD"));
    click(e.cmdDelete_group);
    settleLong();
    QCOMPARE(rowCount(QStringLiteral("Grupa")), 4);
    QVERIFY(!groupRows().contains(QStringLiteral("Sport HD")));
    // So does the Delete key on the grid.
    f.goTo(QStringLiteral("Straße Kino"));
    e.TDBGrid1->view()->setFocus();
    QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::SynchronousDelivery>(
        e.windowHandle(), QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    settleLong();
    QCOMPARE(rowCount(QStringLiteral("Grupa")), 3);
    QVERIFY(!groupRows().contains(QStringLiteral("Straße Kino")));
    // A close request after the command closes the window.
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
        e.windowHandle());
    settleLong();
    QVERIFY(!f.editor || !f.editor->isVisible());
}

QTEST_MAIN(TestBusyWindows)
#include "test_busy_windows.moc"
