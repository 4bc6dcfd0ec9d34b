// The channel explorer's controls, their places and captions, the group boxes, the copy
// menus and the grid layout.
#include "explorer/channel_explorer.h"

#include "controls/drawn_button_designs.h"
#include "controls/drawn_button_pictures.h"
#include "controls/twips.h"
#include "store/database.h"
#include "store/playlist_queries.h"
#include "window_kit/fonts.h"
#include "window_kit/form_building.h"
#include "window_kit/memory_return.h"
#include "window_kit/menu_bar_room.h"
#include "window_kit/texts.h"
#include "window_kit/window_placement.h"

#include <QCloseEvent>
#include <QTableView>

#include <optional>

using window_kit::makeButton;

using controls::twipsRect;

namespace {

// Looks the key up in the [Main] section of the language texts.
QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

// Puts two spaces on each side of a translated tooltip.
QString padded(const QString& text) {
    return QStringLiteral("  ") + text + QStringLiteral("  ");
}

// The right pane's controls carry the left pane's names followed by "2".
QString named(const ExplorerPane& pane, const char* name) {
    // For example, "cmdPlay" stays as is on side 0 and becomes "cmdPlay2" on the right pane.
    return QString::fromLatin1(name) + (pane.side == 0 ? QString() : QStringLiteral("2"));
}

} // namespace

// The menu bar must exist before the panes, because buildPaneMenu adds the left pane's menu to it.
// Each pane's side is set before buildPane, because named() and the geometry read it.
Channel_Explorer::Channel_Explorer(window_kit::MainWindowHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(host) {
    setObjectName(QStringLiteral("Channel_Explorer"));
    setAttribute(Qt::WA_DeleteOnClose);
    window_kit::returnMemoryWhenDestroyed(this);
    setWindowTitle(QString(14, QLatin1Char(' ')) + QStringLiteral("Channel explorer"));
    resize(controls::twipsSize(12660, 8025));
    menuBar = new QMenuBar(this);
    for (int side : {kLeft, kRight}) {
        panes_[std::size_t(side)].side = side;
        buildPane(pane(side));
    }
    buildSharedControls();
    window_kit::makeRoomForMenuBar(*this, *menuBar);
    Resize = new controls::AutoResize(this);
    window_kit::centreOnScreen(*this);
}

Channel_Explorer::~Channel_Explorer() = default;

// A null prompter falls back to the window's own, so prompter_ is never null after this call.
void Channel_Explorer::setPrompter(window_kit::WindowPrompter* prompter) {
    prompter_ = prompter ? prompter : &ownPrompter_;
}

// Builds one pane from its side: a PlaylistPane on the live table, its grid, the group box with
// its list and arrows, and a strip of buttons. The lambdas capture the pane by reference; panes_
// is a member of this window, so each pane lives as long as the window.
void Channel_Explorer::buildPane(ExplorerPane& pane) {
    using Picture = controls::CommandPicture;
    // The right pane is shifted 6480 twips. Its grid starts at 6600, past the shared buttons at
    // 6120.
    const int x = pane.side == 0 ? 0 : 6480;
    pane.playlist = std::make_unique<window_kit::PlaylistPane>(store::tables::live(), this, this);
    pane.playlist->groupGrid()->hide(); // the group box stands in for it
    // The playlist pane calls this whenever it lays out its channel grid, so Nastavitve_Grida runs
    // after each refresh.
    pane.playlist->setChannelLayout([this, &pane] { Nastavitve_Grida(pane); });
    pane.grid()->setObjectName(pane.side == 0 ? QStringLiteral("TDBGrid1")
                                              : QStringLiteral("TDBGrid2"));
    pane.grid()->setGeometry(twipsRect(120 + x, 1560, 5895, 6375));

    pane.frame =
        new QGroupBox(pane.side == 0 ? QStringLiteral("group 1") : QStringLiteral("group 2"), this);
    pane.frame->setGeometry(twipsRect(120 + x, 0, 5895, 735));
    pane.combo = new QComboBox(pane.frame);
    pane.combo->setObjectName(named(pane, "ComboGroup"));
    pane.combo->setGeometry(twipsRect(600, 240, 4695, 315));
    pane.previousGroup =
        makeButton(pane.frame, named(pane, "cmd_Naz_G"), twipsRect(120, 240, 375, 375),
                   QStringLiteral("<"), {QStringLiteral("Previous group")});
    pane.nextGroup = makeButton(pane.frame, named(pane, "cmdNap_G"), twipsRect(5400, 240, 375, 375),
                                QStringLiteral(">"), {QStringLiteral("Next group")});

    auto* buttons = new QWidget(this);
    // The strips are not mirrored. The left one runs from 120 to 5175 and the right one from 7200,
    // leaving room for the Restore box between them.
    buttons->setGeometry(pane.side == 0 ? twipsRect(120, 720, 5055, 732)
                                        : twipsRect(7200, 720, 5295, 732));
    // Each button goes right of the previous one plus a 60-twip gap. The first sits at 60 and the
    // second at 60 + 375 + 60 = 495.
    int left = 60;
    const auto button = [&](const char* name, const QString& caption, const QString& spoken,
                            std::optional<Picture> picture, int width = 375) {
        controls::Gumb* made =
            makeButton(buttons, named(pane, name), twipsRect(left, 240, width, 375), caption,
                       {spoken, picture});
        left += width + 60;
        return made;
    };
    pane.up = button("cmdChannel_up", {}, QStringLiteral("Up"), Picture::MoveUp);
    pane.down = button("cmdChannel_down", {}, QStringLiteral("Down"), Picture::MoveDown);
    pane.remove = button("cmdChannel_delete", {}, QStringLiteral("Delete"), Picture::Delete);
    pane.add = button("cmdChannel_new", {}, QStringLiteral("New channel"), Picture::AddChannel);
    pane.edit = button("cmdChannel_edit", {}, QStringLiteral("Edit channel"), Picture::Edit);
    // The navigation buttons carry text captions and no picture. The editing buttons above carry
    // pictures and no caption.
    pane.first = button("cmdZac_P", QStringLiteral("I<"), QStringLiteral("First channel"), {});
    pane.previous = button("cmdNaz_P", QStringLiteral("<"), QStringLiteral("Previous channel"), {});
    pane.next = button("cmdNap_P", QStringLiteral(">"), QStringLiteral("Next channel"), {});
    pane.last = button("cmdKonec_P", QStringLiteral(">I"), QStringLiteral("Last channel"), {});
    pane.play = button("cmdPlay", {}, QStringLiteral("Play"), Picture::Play, 495);

    buildPaneMenu(pane);

    connect(pane.combo, &QComboBox::activated, this, [this, &pane] { selectGroup(pane); });
    connect(pane.previousGroup, &controls::Gumb::Click, this,
            [this, &pane] { previousGroup(pane); });
    connect(pane.nextGroup, &controls::Gumb::Click, this, [this, &pane] { nextGroup(pane); });
    // goToChannel receives -2 for first, -1 for previous, 1 for next and 2 for last.
    connect(pane.first, &controls::Gumb::Click, this, [this, &pane] { goToChannel(pane, -2); });
    connect(pane.previous, &controls::Gumb::Click, this, [this, &pane] { goToChannel(pane, -1); });
    connect(pane.next, &controls::Gumb::Click, this, [this, &pane] { goToChannel(pane, 1); });
    connect(pane.last, &controls::Gumb::Click, this, [this, &pane] { goToChannel(pane, 2); });
    connect(pane.up, &controls::Gumb::Click, this, [this, &pane] { moveOneStep(pane, true); });
    connect(pane.down, &controls::Gumb::Click, this, [this, &pane] { moveOneStep(pane, false); });
    connect(pane.remove, &controls::Gumb::Click, this, [this, &pane] { deleteChannels(pane); });
    connect(pane.play, &controls::Gumb::Click, this, [this, &pane] { playChannel(pane); });
    connect(pane.add, &controls::Gumb::Click, this, [this, &pane] { addChannel(pane); });
    connect(pane.edit, &controls::Gumb::Click, this, [this, &pane] { editChannel(pane); });
    // A double-click in the grid edits the channel, as the Edit button does.
    connect(pane.grid(), &controls::DataGrid::Double_Click, this,
            [this, &pane] { editChannel(pane); });
    connect(pane.grid(), &controls::DataGrid::Row_Change, this,
            [this, &pane] { rowChanged(pane); });
    connect(pane.grid(), &controls::DataGrid::Column_Toggle, this,
            [this, &pane](int column, qint64 rowid) { toggleTick(pane, column, rowid); });
    // Only a right-click on a pane with rows opens the channel menu, at the reported point. Other
    // buttons do nothing here.
    connect(pane.grid(), &controls::DataGrid::Mouse_Button, this,
            [&pane](int button, Qt::KeyboardModifiers, QPoint at) {
                if (button == Qt::RightButton && pane.hasRows())
                    pane.menu->popup(at);
            });
}

// The item helper binds an action to a member function that takes the pane. The left pane's menu
// also goes into the menu bar; the right one only pops up from its grid.
void Channel_Explorer::buildPaneMenu(ExplorerPane& pane) {
    const bool left = pane.side == 0;
    pane.menu = new QMenu(QStringLiteral("Channels"), this);
    pane.menu->setObjectName(named(pane, "mChannel"));
    const auto item = [&](const char* name, const QString& caption, auto command) {
        QAction* action = pane.menu->addAction(caption);
        action->setObjectName(named(pane, name));
        connect(action, &QAction::triggered, this,
                [this, &pane, command] { (this->*command)(pane); });
        return action;
    };
    pane.copyMenu = pane.menu->addMenu(QStringLiteral("Copy to group"));
    pane.copyMenu->setObjectName(named(pane, "mnuCopy_to_group"));
    // "..." names no group: it carries no data, and choosing it does nothing. The copy menus
    // list groups by number alone; the boxes list them by kind first.
    pane.copyMenu->addAction(QStringLiteral("..."));
    pane.copyGroups = new window_kit::GroupMenu(
        pane.copyMenu, [] { return store::namedGroupsByNumber(Funkcije::Main_Database()); });
    // Element 0 is ignored, so only later entries copy to the chosen group.
    connect(pane.copyGroups, &window_kit::GroupMenu::chosen, this,
            [this, &pane](int element, const QString& group) {
                if (element > 0)
                    copyToGroup(pane, group);
            });
    // The two sides' captions differ only in letter case. Prevedi sets the same text on both when
    // a language file is in use.
    pane.moveToGroupMode = item("mnuMulitiselect_move_to_group",
                                left ? QStringLiteral("Multiselect move to group")
                                     : QStringLiteral("Multiselect move to Group"),
                                &Channel_Explorer::toggleMoveToGroupMode);
    pane.selectAll =
        item("mnuSelect_all", QStringLiteral("Select all"), &Channel_Explorer::selectAll);
    pane.deleteMode = item("mnuMultiselect_delete_channels",
                           left ? QStringLiteral("Multiselect delete channels")
                                : QStringLiteral("Multiselect delete Channels"),
                           &Channel_Explorer::toggleDeleteMode);
    pane.selectAllDelete = pane.menu->addAction(QStringLiteral("Select all"));
    pane.selectAllDelete->setObjectName(named(pane, "mnuSelect_all_delete"));
    // Shown while the delete mode is on; it ticks the group as the select-all entry does.
    connect(pane.selectAllDelete, &QAction::triggered, this, [this, &pane] { selectAll(pane); });
    pane.selectAllDelete->setVisible(false);
    pane.menu->addSeparator();
    pane.toTop = pane.menu->addAction(QStringLiteral("Move the channel to the top"));
    pane.toTop->setObjectName(named(pane, "mnuMove_Channel_to_top"));
    connect(pane.toTop, &QAction::triggered, this, [this, &pane] { moveToEnd(pane, true); });
    pane.toBottom = pane.menu->addAction(QStringLiteral("Move the channel to the bottom"));
    pane.toBottom->setObjectName(named(pane, "mnuMove_Channel_to_bottom"));
    connect(pane.toBottom, &QAction::triggered, this, [this, &pane] { moveToEnd(pane, false); });
    // Takes a ready-made lambda rather than a member pointer, because these commands pass an extra
    // direction flag.
    const auto ticked = [&](const char* name, const QString& caption, auto command) {
        QAction* action = pane.menu->addAction(caption);
        action->setObjectName(named(pane, name));
        connect(action, &QAction::triggered, this, command);
        return action;
    };
    pane.tickedToTop =
        ticked("mnuMultiselect_move_to_top", QStringLiteral("Multiselect move to top"),
               [this, &pane] { moveTickedToEnd(pane, true); });
    pane.tickedToBottom =
        ticked("mnuMultiselect_move_to_bottom", QStringLiteral("Multiselect move to bottom"),
               [this, &pane] { moveTickedToEnd(pane, false); });
    pane.tickedUp = ticked("mnuMultiselect_move_up", QStringLiteral("Multiselect move to up"),
                           [this, &pane] { moveTickedOneStep(pane, true); });
    pane.tickedDown = ticked("mnuMultiselect_move_down", QStringLiteral("Multiselect move to down"),
                             [this, &pane] { moveTickedOneStep(pane, false); });
    pane.menu->addSeparator();
    pane.addCode = item("mnuAdd_Parents_Code", QStringLiteral("Add Parents Code"),
                        &Channel_Explorer::addParentalCode);
    pane.removeCode = item("mnuRemove_parents_code", QStringLiteral("Remove Parents Code"),
                           &Channel_Explorer::removeParentalCode);
    if (left)
        menuBar->addMenu(pane.menu);
}

// The move buttons sit at 6120, in the gap between the left grid (ending at 6015) and the right
// grid (starting at 6600).
void Channel_Explorer::buildSharedControls() {
    using Picture = controls::CommandPicture;
    cmdPremakni_Desno =
        makeButton(this, QStringLiteral("cmdPremakni_Desno"), twipsRect(6120, 3000, 375, 375),
                   QStringLiteral(">"), {QStringLiteral("Move to right group")});
    cmdPremakni_Desno->setToolTip(QStringLiteral(" Move to right group "));
    cmdPremakni_Levo =
        makeButton(this, QStringLiteral("cmdPremakni_Levo"), twipsRect(6120, 3480, 375, 375),
                   QStringLiteral("<"), {QStringLiteral("Move to left group")});
    cmdPremakni_Levo->setToolTip(QStringLiteral(" Move to left group "));

    // The Restore box spans 5280 to 7092, between the two button strips.
    Frame8 = new QGroupBox(QStringLiteral("Restore"), this);
    Frame8->setObjectName(QStringLiteral("Frame8"));
    Frame8->setGeometry(twipsRect(5280, 720, 1812, 732));
    cmdChannel_undo2 =
        makeButton(Frame8, QStringLiteral("cmdChannel_undo2"), twipsRect(120, 240, 375, 375), {},
                   {QStringLiteral("Restore original playlist"), Picture::RestoreOriginal});
    cmdChannel_undo2->setToolTip(QStringLiteral(" Restore original playlist "));
    cmdSave = makeButton(Frame8, QStringLiteral("cmdSave"), twipsRect(660, 240, 375, 375), {},
                         {QStringLiteral("Save backup"), Picture::SaveToBackup});
    cmdSave->setToolTip(QStringLiteral(" Save backup "));
    // This button's tooltip is set only by Prevedi.
    cmdLast_undo =
        makeButton(Frame8, QStringLiteral("cmdLast_undo"), twipsRect(1200, 240, 375, 375), {},
                   {QStringLiteral("Restore backup"), Picture::RestoreBackup});

    mnuExit = menuBar->addAction(QStringLiteral("Exit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    // Exit goes through close(), so closeEvent does the return to the main window.
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(cmdPremakni_Desno, &controls::Gumb::Click, this,
            &Channel_Explorer::cmdPremakni_Desno_Click);
    connect(cmdPremakni_Levo, &controls::Gumb::Click, this,
            &Channel_Explorer::cmdPremakni_Levo_Click);
    connect(cmdChannel_undo2, &controls::Gumb::Click, this,
            &Channel_Explorer::cmdChannel_undo2_Click);
    connect(cmdSave, &controls::Gumb::Click, this, &Channel_Explorer::cmdSave_Click);
    connect(cmdLast_undo, &controls::Gumb::Click, this, &Channel_Explorer::cmdLast_undo_Click);
}

// The group lists are filled first, selecting each pane's group. The copy menus are marked for
// refilling, then the captions are translated.
void Channel_Explorer::Load() {
    Napuni_Kombo_Group();
    Kreiraj_Meni();
    Prevedi();
}

// Each pane gets the kept group's entry if it still exists, else the first entry, else -1 when
// there are no groups. selectGroup runs for every pane, because setCurrentIndex does not fire
// activated.
void Channel_Explorer::Napuni_Kombo_Group() {
    // Each pane stays on its group when that group is still there.
    const QString kept[] = {panes_[0].group(), panes_[1].group()};
    if (groupNames_ == nullptr)
        groupNames_ = new window_kit::GroupNamesModel(this);
    groupNames_->setNames(store::groupNames(Funkcije::Main_Database()));
    for (ExplorerPane& each : panes_) {
        window_kit::listGroupNames(each.combo, groupNames_);
        const int index = groupNames_->entryOf(kept[each.side]);
        each.combo->setCurrentIndex(index >= 0 ? index : (groupNames_->rowCount() == 0 ? -1 : 0));
        selectGroup(each);
    }
}

void Channel_Explorer::Kreiraj_Meni() {
    // Filled when next opened; the group list may run to tens of thousands.
    for (ExplorerPane& each : panes_)
        each.copyGroups->markStale();
}

// Used after groups change: refills both panes' lists and copy menus and has the host rebuild its
// own group menus.
void Channel_Explorer::rebuildGroupLists() {
    Napuni_Kombo_Group();
    Kreiraj_Meni();
    host_.rebuildGroupMenus();
}

// Each number picks a text from the [Main] section. Both panes get the same texts. Only the left
// pane's menu title is set, since that menu sits in the menu bar.
void Channel_Explorer::Prevedi() {
    if (window_kit::languageFileName().isEmpty())
        return; // the design captions stay
    const auto tip = [](controls::Gumb* button, int key) {
        button->setToolTip(padded(mainText(key)));
    };
    for (ExplorerPane& each : panes_) {
        if (each.side == 0)
            each.menu->setTitle(mainText(5));
        each.deleteMode->setText(mainText(74));
        each.selectAll->setText(mainText(70));
        each.selectAllDelete->setText(mainText(70));
        each.copyMenu->setTitle(mainText(106));
        each.moveToGroupMode->setText(mainText(68));
        each.toTop->setText(mainText(41));
        each.toBottom->setText(mainText(42));
        each.tickedToTop->setText(mainText(91));
        each.tickedToBottom->setText(mainText(92));
        each.tickedUp->setText(mainText(94));
        each.tickedDown->setText(mainText(95));
        each.addCode->setText(mainText(87));
        each.removeCode->setText(mainText(88));
        tip(each.first, 155);
        tip(each.last, 156);
        tip(each.previous, 157);
        tip(each.next, 158);
        tip(each.play, 62);
        tip(each.up, 6);
        tip(each.down, 7);
        tip(each.remove, 8);
        tip(each.add, 27);
        tip(each.edit, 28);
        tip(each.previousGroup, 153);
        tip(each.nextGroup, 154);
    }
    mnuExit->setText(mainText(29));
    // This title comes from the [Channel] section, not [Main].
    Frame8->setTitle(window_kit::languageText(QStringLiteral("Channel"), 6));
    tip(cmdChannel_undo2, 67);
    tip(cmdSave, 109);
    tip(cmdLast_undo, 110);
    tip(cmdPremakni_Desno, 147);
    tip(cmdPremakni_Levo, 148);
}

// Runs after each channel refresh through the playlist pane's layout callback. Column 2 shows the
// name, and column 0 holds the tick, kept at width 0 while no selection mode is on.
void Channel_Explorer::Nastavitve_Grida(ExplorerPane& pane) {
    controls::DataGrid* grid = pane.grid();
    grid->setRowHeightTwips(250);
    grid->setHeadingFont(window_kit::designFont(QStringLiteral("Verdana"), 9), 1.3);
    grid->setFooterFont(window_kit::designFont(QStringLiteral("Arial"), 10), 1.3);
    grid->setFooterVisible(true);
    grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    window_kit::useLanguageCellFont(grid);
    // Only the channel name shows; a selection mode shows the tick column again.
    for (int column = 0; column < grid->columnCount(); ++column) {
        grid->setColumnVisible(column, column == 2);
        grid->setColumnReadOnly(column, true);
    }
    grid->setColumnCaption(0, QStringLiteral("sel."));
    grid->setColumnWidthTwips(0, 0);
    grid->setColumnAlignment(0, Qt::AlignCenter);
    grid->setColumnCaption(2, mainText(30));
    grid->setColumnWidthTwips(2, 5400);
    grid->setColumnBackground(2, QColor(255, 255, 255));
    // For 42 rows the footer reads "( 42 )  " followed by text 117.
    grid->setColumnFooter(2, QStringLiteral("( %1 )  ").arg(pane.data()->RecordCount()) +
                                 mainText(117));
    // Any selection mode widens the tick column to 400 twips and shows it.
    if (pane.mode != ExplorerPane::Mode::None) {
        grid->setColumnWidthTwips(0, 400);
        grid->setColumnVisible(0, true);
    }
}

void Channel_Explorer::refreshPane(ExplorerPane& pane) {
    pane.playlist->refreshChannels();
}

void Channel_Explorer::closeEvent(QCloseEvent* event) {
    // closing_ makes the host refresh, the main window's return and closed() happen once, even if
    // closeEvent arrives again.
    if (!closing_) {
        closing_ = true;
        host_.playlist().refreshChannels();
        host_.layOutChannelGrid();
        host_.showMainWindow();
        emit closed();
    }
    // The close is always accepted, and the window is then deleted.
    event->accept();
}

void Channel_Explorer::refreshPanes() {
    for (ExplorerPane& each : panes_)
        refreshPane(each);
}

// Both panes first, then the main window's channel and group lists.
void Channel_Explorer::refreshLists() {
    refreshPanes();
    host_.playlist().refreshChannels();
    host_.playlist().refreshGroups();
}

void Channel_Explorer::reposition(int channelRow, int /*groupRow*/) {
    // Rows go to the pane that opened the current dialog, or to the left pane when none is
    // recorded.
    ExplorerPane& target = dialogPane_ ? *dialogPane_ : pane(kLeft);
    // kLastRow stands for the last row. With 10 records it becomes 9; with none it becomes -1,
    // which the range check ignores.
    if (channelRow == kLastRow)
        channelRow = target.data()->RecordCount() - 1;
    if (channelRow >= 0 && channelRow < target.data()->RecordCount())
        target.data()->setAbsolutePosition(channelRow);
}

// Clearing dialogPane_ sends later reposition calls to the left pane. The window is then
// re-enabled and brought to the front.
void Channel_Explorer::dialogClosed() {
    dialogPane_ = nullptr;
    setEnabled(true);
    show();
    activateWindow();
}
