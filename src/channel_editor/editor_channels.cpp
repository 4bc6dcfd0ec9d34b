// The channel editor's controls, their places and design captions, and the grid layout.
#include "channel_editor/editor_channels.h"

#include "controls/drawn_button_designs.h"
#include "controls/drawn_button_pictures.h"
#include "controls/twips.h"
#include "window_kit/fonts.h"
#include "window_kit/form_building.h"
#include "window_kit/memory_return.h"
#include "window_kit/menu_bar_room.h"
#include "window_kit/playlist_pane.h"
#include "window_kit/texts.h"
#include "window_kit/window_placement.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QTableView>

#include <optional>

using window_kit::makeButton;
using window_kit::makeCheck;
using window_kit::makeChoiceList;
using window_kit::makeFrame;
using window_kit::makeLabel;
using window_kit::makeTextBox;

using controls::twipsRect;
using window_kit::languageText;

namespace {} // namespace

// The build steps run in this order because each one uses what an earlier one made: buildMenu
// creates the two submenus that buildGroupMenus fills, and wireCommands can connect only buttons,
// lists and actions that already exist.
Editor_Channels::Editor_Channels(window_kit::MainWindowHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(host) {
    setObjectName(QStringLiteral("Editor_Channels"));
    // The window deletes itself once it has closed, so a holder of its pointer must stop using it
    // after closed() has been emitted.
    setAttribute(Qt::WA_DeleteOnClose);
    window_kit::returnMemoryWhenDestroyed(this);
    setWindowTitle(QString(49, QLatin1Char(' ')) + QStringLiteral("Channel editor"));
    // The size, like every place below, is in twips; 13800 by 8025 is converted to pixels before
    // resize.
    resize(controls::twipsSize(13800, 8025));
    buildLayout();
    buildToolFrames();
    buildMenu();
    buildGroupMenus();
    wireCommands();
    buildHandOffs();
    Resize = new controls::AutoResize(this);
    window_kit::centreOnScreen(*this);
}

Editor_Channels::~Editor_Channels() = default;

// A null prompter falls back to the window's own QtPrompter, so prompter_ is never null and
// callers need not test it.
void Editor_Channels::setPrompter(window_kit::WindowPrompter* prompter) {
    prompter_ = prompter ? prompter : &ownPrompter_;
}

void Editor_Channels::buildLayout() {
    using Picture = controls::CommandPicture;

    // The group row: previous and next buttons around ComboGroup, then the add-group label and
    // button; the braced last argument of makeButton is the accessible text and, optionally, the
    // picture.
    Frame5 = makeFrame(this, "Frame5", QString(), twipsRect(120, 0, 7455, 735));
    cmd_Naz_G = makeButton(Frame5, "cmd_Naz_G", twipsRect(120, 220, 420, 400), QStringLiteral("<"),
                           {QStringLiteral("Previous group")});
    ComboGroup = makeChoiceList(Frame5, "ComboGroup", twipsRect(600, 240, 4215, 360));
    cmdNap_G = makeButton(Frame5, "cmdNap_G", twipsRect(4880, 220, 420, 400), QStringLiteral(">"),
                          {QStringLiteral("Next group")});
    Label10_5 = makeLabel(Frame5, "Label10_5", QStringLiteral("add group"),
                          twipsRect(5400, 280, 1300, 300));
    Label10_5->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // No caption, so the AddGroup picture alone shows on the button.
    cmdNew_group = makeButton(Frame5, "cmdNew_group", twipsRect(6800, 200, 450, 450), QString(),
                              {QStringLiteral("Add group"), Picture::AddGroup});

    Frame7_2 = makeFrame(this, "Frame7_2", QStringLiteral("channel tools"),
                         twipsRect(120, 720, 5775, 735));
    // Every button of the tool frame shares the top 240 and the 450 by 420 size; only the left
    // edge differs, advancing 480 twips per button (120, 600, 1080, 1560, 2040), with a wider gap
    // before the navigation buttons at 2640 and another before Play at 5160.
    const auto toolButton = [this](const char* name, int left, const QString& caption,
                                   const QString& accessible, std::optional<Picture> picture) {
        return makeButton(Frame7_2, name, twipsRect(left, 240, 450, 420), caption,
                          {accessible, picture});
    };
    cmdChannel_up =
        toolButton("cmdChannel_up", 120, {}, QStringLiteral("Channel up"), Picture::MoveUp);
    cmdChannel_down =
        toolButton("cmdChannel_down", 600, {}, QStringLiteral("Channel down"), Picture::MoveDown);
    cmdChannel_delete = toolButton("cmdChannel_delete", 1080, {}, QStringLiteral("Delete channel"),
                                   Picture::Delete);
    cmdChannel_new =
        toolButton("cmdChannel_new", 1560, {}, QStringLiteral("New channel"), Picture::AddChannel);
    cmdChannel_edit =
        toolButton("cmdChannel_edit", 2040, {}, QStringLiteral("Edit channel"), Picture::Edit);
    // The four navigation buttons show text captions and pass no picture.
    cmdZac_P = toolButton("cmdZac_P", 2640, QStringLiteral("I<"), QStringLiteral("First channel"),
                          std::nullopt);
    cmdNaz_P = toolButton("cmdNaz_P", 3120, QStringLiteral("<"), QStringLiteral("Previous channel"),
                          std::nullopt);
    cmdNap_P = toolButton("cmdNap_P", 3600, QStringLiteral(">"), QStringLiteral("Next channel"),
                          std::nullopt);
    cmdKonec_P = toolButton("cmdKonec_P", 4080, QStringLiteral(">I"),
                            QStringLiteral("Last channel"), std::nullopt);
    cmdPlay = toolButton("cmdPlay", 5160, {}, QStringLiteral("Play group"), Picture::Play);

    // The restore frame's three buttons repeat the 480-twip step: lefts 90, 570 and 1050.
    Frame8 = makeFrame(this, "Frame8", QStringLiteral("Restore"), twipsRect(6000, 720, 1575, 735));
    cmdChannel_undo2 =
        makeButton(Frame8, "cmdChannel_undo2", twipsRect(90, 240, 450, 420), {},
                   {QStringLiteral("Restore original playlist"), Picture::RestoreOriginal});
    cmdChannel_undo2->setToolTip(QStringLiteral(" Restore original playlist "));
    cmdSave = makeButton(Frame8, "cmdSave", twipsRect(570, 240, 450, 420), {},
                         {QStringLiteral("Save backup"), Picture::SaveToBackup});
    cmdSave->setToolTip(QStringLiteral(" Save backup "));
    cmdLast_undo = makeButton(Frame8, "cmdLast_undo", twipsRect(1050, 240, 450, 420), {},
                              {QStringLiteral("Restore backup"), Picture::RestoreBackup});

    // Data1 is made first so the grid can be bound to it right after its columns are named.
    Data1 = new controls::DataSource(this);
    TDBGrid1 = new controls::DataGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    // Eleven columns in store order; index 0, "izberi", is the tick column, and Nastavitve_Grida
    // later hides every column except 2 and 3.
    TDBGrid1->setColumns({QStringLiteral("izberi"), QStringLiteral("grupa"), QStringLiteral("name"),
                          QStringLiteral("tvgname"), QStringLiteral("tvgid"),
                          QStringLiteral("logo"), QStringLiteral("link"), QStringLiteral("broj"),
                          QStringLiteral("type"), QStringLiteral("tvg_country"),
                          QStringLiteral("tvg_language")});
    TDBGrid1->setDataSource(Data1);
    TDBGrid1->setTickColumn(0);
    // The grid lines up with Frame5 (left 120, width 7455) and starts at 1560, just under the tool
    // frames, which end at 720 + 735 = 1455.
    TDBGrid1->setGeometry(twipsRect(120, 1560, 7455, 6375));

    // The exit button is created but kept hidden; the menu bar's Exit entry is what the user sees.
    cmdIzlaz =
        makeButton(this, "cmdIzlaz", twipsRect(2880, 6480, 1575, 375), QStringLiteral("Exit"));
    cmdIzlaz->setVisible(false);
}

// The tool frames are stacked down the right-hand column at left 7680, each holding a scope list
// and a Start button; the three shared captions are built once and reused by every frame.
void Editor_Channels::buildToolFrames() {
    const QString name = QStringLiteral("Channel name");
    const QString id = QStringLiteral("Channel ID");
    const QString start = QStringLiteral("Start");

    // The sort frame: Check3 sorts by name, Combo_Group_Name holds the group whose channels it
    // sorts.
    Frame6 =
        makeFrame(this, "Frame6", QStringLiteral("Sort channels"), twipsRect(7680, 0, 6015, 770));
    Check3 =
        makeCheck(Frame6, "Check3", QStringLiteral("Sort by name"), twipsRect(120, 300, 1800, 300));
    Combo_Group_Name = makeChoiceList(Frame6, "Combo_Group_Name", twipsRect(2000, 270, 3800, 360));

    Frame2 = makeFrame(this, "Frame2", QStringLiteral("Remove first parameter for channels"),
                       twipsRect(7680, 770, 6015, 900));
    // The list's entries come from the group models; per the window's contract, entry 0 is "All",
    // so a tool's scope can be the whole playlist.
    Combo_Grupa1 = makeChoiceList(Frame2, "Combo_Grupa1", twipsRect(1500, 360, 3000, 360));
    cmdSpremeni_ime = makeButton(Frame2, "cmdSpremeni_ime", twipsRect(4700, 320, 1100, 420), start,
                                 {QStringLiteral("Remove leading tag")});

    Frame3_0 = makeFrame(this, "Frame3_0", QStringLiteral("Capitalize text for channels"),
                         twipsRect(7680, 1650, 6015, 930));
    Combo_Grupa2 = makeChoiceList(Frame3_0, "Combo_Grupa2", twipsRect(1500, 380, 3000, 360));
    cmdCapitalize_text = makeButton(Frame3_0, "cmdCapitalize_text", twipsRect(4700, 340, 1100, 420),
                                    start, {QStringLiteral("Capitalize channel names")});

    Frame4 = makeFrame(this, "Frame4", QStringLiteral("Uppercase for channels"),
                       twipsRect(7680, 2560, 6015, 880));
    Combo_Grupa3 = makeChoiceList(Frame4, "Combo_Grupa3", twipsRect(1500, 360, 3000, 360));
    cmdUper_case = makeButton(Frame4, "cmdUper_case", twipsRect(4700, 320, 1100, 420), start,
                              {QStringLiteral("Upper-case channel names")});

    Frame3_1 = makeFrame(this, "Frame3_1", QStringLiteral("Add first parameters"),
                         twipsRect(7680, 3420, 6015, 1230));
    // Check8 and Check9 head the two text-adding frames; their reactions live in Check8_Click and
    // Check9_Click.
    Check8 = makeCheck(Frame3_1, "Check8", QStringLiteral("select channels"),
                       twipsRect(120, 300, 1750, 300));
    txtAdd_First_Parameter =
        makeTextBox(Frame3_1, "txtAdd_First_Parameter", twipsRect(1900, 300, 2600, 360));
    cmdAdd_Parameter = makeButton(Frame3_1, "cmdAdd_Parameter", twipsRect(4700, 260, 1100, 420),
                                  start, {QStringLiteral("Add leading text")});
    // The name box is passed the extra true argument and the ID box is not, so the two start in
    // different states.
    Check4 = makeCheck(Frame3_1, "Check4", name, twipsRect(1500, 780, 1800, 300), true);
    Check5 = makeCheck(Frame3_1, "Check5", id, twipsRect(3400, 780, 1800, 300));

    Frame9 = makeFrame(this, "Frame9", QStringLiteral("Add last parameter"),
                       twipsRect(7680, 4635, 6012, 1215));
    Check9 = makeCheck(Frame9, "Check9", QStringLiteral("select channels"),
                       twipsRect(120, 300, 1750, 300));
    txtAdd_last_parameter =
        makeTextBox(Frame9, "txtAdd_last_parameter", twipsRect(1900, 300, 2600, 360));
    cmdAdd_last_parameter =
        makeButton(Frame9, "cmdAdd_last_parameter", twipsRect(4700, 260, 1100, 420), start,
                   {QStringLiteral("Add trailing text")});
    Check6 = makeCheck(Frame9, "Check6", name, twipsRect(1500, 780, 1800, 300), true);
    Check7 = makeCheck(Frame9, "Check7", id, twipsRect(3400, 780, 1800, 300));

    // The tallest frame, 2055 twips: group list, the search and replacement texts, the name and ID
    // boxes (both passed true), and the button placed beside the replacement row.
    Frame1_3 =
        makeFrame(this, "Frame1_3", QStringLiteral("Find and replace text for selected group"),
                  twipsRect(7680, 5880, 6015, 2055));
    Label10_4 = makeLabel(Frame1_3, "Label10_4", QStringLiteral("select group"),
                          twipsRect(120, 330, 1300, 300));
    Combo_Group_Find =
        makeChoiceList(Frame1_3, "Combo_Group_Find", twipsRect(1500, 300, 3000, 360));
    Label10_1 =
        makeLabel(Frame1_3, "Label10_1", QStringLiteral("text"), twipsRect(120, 760, 1300, 300));
    txtIme1 = makeTextBox(Frame1_3, "txtIme1", twipsRect(1500, 730, 3000, 360));
    Label10_2 = makeLabel(Frame1_3, "Label10_2", QStringLiteral("change to"),
                          twipsRect(120, 1190, 1300, 300));
    txtIme2 = makeTextBox(Frame1_3, "txtIme2", twipsRect(1500, 1160, 3000, 360));
    Check1 = makeCheck(Frame1_3, "Check1", name, twipsRect(1500, 1620, 1800, 300), true);
    Check2 = makeCheck(Frame1_3, "Check2", id, twipsRect(3400, 1620, 1800, 300), true);
    cmdZamijeniIme = makeButton(Frame1_3, "cmdZamijeniIme", twipsRect(4700, 1100, 1100, 420), start,
                                {QStringLiteral("Find and replace")});
}

// The menu bar holds "Channel" and "Exit"; the "Channel" menu is also the grid's popup, so
// its items are reachable without a row and with the exit button hidden.
void Editor_Channels::buildMenu() {
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    mChannel = menuBar->addMenu(QStringLiteral("Channel"));
    mChannel->setObjectName(QStringLiteral("mChannel"));
    // Each helper appends to mChannel in call order, so the order of the calls below is the order
    // of the menu and of the grid's popup.
    const auto item = [this](const char* name, const QString& caption) {
        QAction* action = mChannel->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    // A separator gets an object name too, so it can be found and shown or hidden later; visible
    // unless told otherwise.
    const auto separator = [this](const char* name, bool visible = true) {
        QAction* line = mChannel->addSeparator();
        line->setObjectName(QString::fromLatin1(name));
        line->setVisible(visible);
    };
    // Each group submenu starts with a lone "..." item; GroupMenu replaces the contents with one
    // item per group when the menu is about to show.
    const auto submenu = [this](const char* name, const QString& caption) {
        QMenu* menu = mChannel->addMenu(caption);
        menu->setObjectName(QString::fromLatin1(name));
        menu->addAction(QStringLiteral("..."));
        return menu;
    };
    mnuAddChannelClick = item("mnuAddChannelClick", QStringLiteral("Add channel"));
    mnuEditChannelClick = item("mnuEditChannelClick", QStringLiteral("Edit channel"));
    separator("c1");
    mnuAdd_Parents_Code = item("mnuAdd_Parents_Code", QStringLiteral("Add Parents Code"));
    mnuRemove_parents_code = item("mnuRemove_parents_code", QStringLiteral("Remove Parents Code"));
    separator("c6");
    mnuDelete_channel = item("mnuDelete_channel", QStringLiteral("Delete channel"));
    mnuMultiselect_delete_channels =
        item("mnuMultiselect_delete_channels", QStringLiteral("Multiselect delete channels"));
    mnuSelect_all_delete = item("mnuSelect_all_delete", QStringLiteral("Select all"));
    separator("c2");
    // Never shown: the play button plays.
    mnuPlayChannel = item("mnuPlayChannel", QStringLiteral("Play channel"));
    mnuPlayChannel->setVisible(false);
    // The separators c3 and c7 are created hidden, so no line shows in the copy section.
    separator("c3", false);
    mnuCopy = submenu("mnuCopy", QStringLiteral("Copy to group"));
    mnuMultiselect_copy_to_group =
        item("mnuMultiselect_copy_to_group", QStringLiteral("Multiselect copy to group"));
    separator("c7", false);
    mnuSelect_all = item("mnuSelect_all", QStringLiteral("Select all"));
    separator("c11");
    mnuxxx = submenu("mnuxxx", QStringLiteral("Move to group"));
    mnuMulitiselect_move_to_group =
        item("mnuMulitiselect_move_to_group", QStringLiteral("Multiselect move to group"));
    separator("c4");
    mnuMoveChannelUp = item("mnuMoveChannelUp", QStringLiteral("Move channel up"));
    mnuMoveChannelDown = item("mnuMoveChannelDown", QStringLiteral("Move channel down"));
    separator("c5");
    mnuMultiselect_move_up =
        item("mnuMultiselect_move_up", QStringLiteral("Multiselect move to up"));
    mnuMultiselect_move_down =
        item("mnuMultiselect_move_down", QStringLiteral("Multiselect move to down"));
    separator("c9");
    mnuDisable_multiselect_mode =
        item("mnuDisable_multiselect_mode", QStringLiteral("Disable multiselect mode"));
    separator("c12");
    mnuMultiselect_move_to_top =
        item("mnuMultiselect_move_to_top", QStringLiteral("Multiselect move to top"));
    mnuMultiselect_move_to_bottom =
        item("mnuMultiselect_move_to_bottom", QStringLiteral("Multiselect move to bottom"));
    separator("c10");
    mnuMove_Channel_to_top =
        item("mnuMove_Channel_to_top", QStringLiteral("Move the channel to the top"));
    mnuMove_Channel_to_bottom =
        item("mnuMove_Channel_to_bottom", QStringLiteral("Move the channel to the bottom"));

    // Exit is a plain action on the bar, not a menu, so choosing it triggers at once without
    // opening anything.
    mnuExit = menuBar->addAction(QStringLiteral("Exit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
    // Called last, once the bar holds both entries.
    window_kit::makeRoomForMenuBar(*this, *menuBar);
}

// Fonts and selection behaviour are set before the columns, then the per-column table, then
// visibility and read-only, and the count footer last, once the grid is fully set up.
void Editor_Channels::Nastavitve_Grida() {
    controls::DataGrid* grid = TDBGrid1;
    grid->setHeadingFont(window_kit::designFont(QStringLiteral("Verdana"), 9), 1.3);
    grid->setFooterFont(window_kit::designFont(QStringLiteral("Arial"), 10), 1.3);
    grid->setFooterVisible(true);
    grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);

    window_kit::useLanguageCellFont(grid);

    // Width 0 marks columns that are hidden anyway; an invalid QColor means the column keeps the
    // grid's default background.
    struct Column {
        int index;
        QString caption;
        int width;
        QColor background;
    };
    const auto main = [](int key) { return languageText(QStringLiteral("Main"), key); };
    // Only columns 0 and 2 to 6 get an entry; columns 1 and 7 to 10 keep their store names as
    // captions and their default widths.
    const Column columns[] = {
        {0, QStringLiteral("sel."), 0, QColor()},
        {2, main(30), 3500, QColor(255, 255, 255)},
        {3, main(31), 3500, QColor(243, 245, 245)},
        {4, QStringLiteral("EPG ID"), 0, QColor(248, 248, 248)},
        {5, QStringLiteral("Logo"), 0, QColor(249, 249, 249)},
        {6, QStringLiteral("Link"), 0, QColor(220, 230, 240)},
    };
    for (const Column& column : columns) {
        grid->setColumnCaption(column.index, column.caption);
        grid->setColumnWidthTwips(column.index, column.width);
        // Column 0 passes QColor(), so the tick column's background is never set here.
        if (column.background.isValid())
            grid->setColumnBackground(column.index, column.background);
    }
    grid->setColumnAlignment(0, Qt::AlignCenter);
    grid->setColumnAlignment(5, Qt::AlignLeft | Qt::AlignVCenter);
    grid->setColumnAlignment(6, Qt::AlignLeft | Qt::AlignVCenter);
    // Only the name columns 2 and 3 stay visible; the tick column 0 is hidden here too, and is the
    // one column left editable so it can be ticked.
    for (int column = 0; column < grid->columnCount(); ++column) {
        grid->setColumnVisible(column, column == 2 || column == 3);
        // Names change through the tools and dialogs, never by typing into the grid.
        if (column != 0)
            grid->setColumnReadOnly(column, true);
    }
    setCountFooter();
}

// The footer of column 2 holds the row count at the moment of the call, e.g. 42 rows give "( 42 )
// " followed by [Main] 117; it does not follow later changes by itself, so it must be called again
// after Data1 changes.
void Editor_Channels::setCountFooter() {
    TDBGrid1->setColumnFooter(2, QStringLiteral("( ") + QString::number(Data1->RecordCount()) +
                                     QStringLiteral(" )  ") +
                                     languageText(QStringLiteral("Main"), 117));
}

// closing_ makes the hand-back run once even if another close event arrives; the event is always
// accepted, and the window is then deleted because of WA_DeleteOnClose.
void Editor_Channels::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        closing_ = true;
        // The main window comes back showing what changed here.
        host_.playlist().refreshChannels();
        host_.layOutChannelGrid();
        host_.showMainWindow();
        emit closed();
    }
    event->accept();
}
