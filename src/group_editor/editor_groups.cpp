// The group editor's controls, their places and design captions, the captions from the
// language file, and the grid layout.
#include "group_editor/editor_groups.h"

#include "controls/drawn_button_pictures.h"
#include "controls/twips.h"
#include "store/database.h"
#include "store/playlist_queries.h"
#include "window_kit/busy_command.h"
#include "window_kit/form_building.h"
#include "window_kit/group_grid_layout.h"
#include "window_kit/texts.h"
#include "window_kit/window_placement.h"

#include <QCloseEvent>

using controls::twipsRect;
using window_kit::languageText;
using window_kit::makeButton;
using window_kit::makeCheck;
using window_kit::makeFrame;
using window_kit::makeLabel;
using window_kit::makeList;
using window_kit::makeTextBox;

// Builds the menu, the left-hand layout and the right-hand tool frames before any wiring, because
// the wire functions connect to the pointers these builders fill, and Qt's connect fails on a null
// sender. The resizer is made only after every control exists, and the window is centred after its
// size is set.
Editor_Groups::Editor_Groups(window_kit::MainWindowHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(host) {
    setObjectName(QStringLiteral("Editor_Groups"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString(57, QLatin1Char(' ')) + QStringLiteral("Groups editor"));
    // All sizes and places in this window are in twips and go through the controls twips helpers.
    resize(controls::twipsSize(13350, 8025));
    buildMenu();
    buildLayout();
    buildToolFrames();
    wireCommands();
    wireTools();
    Resize = new controls::AutoResize(this);
    window_kit::centreOnScreen(*this);
}

Editor_Groups::~Editor_Groups() = default;

void Editor_Groups::setPrompter(window_kit::WindowPrompter* prompter) {
    // A null argument puts the window's own prompter back, so prompter_ is never null and every
    // prompter_-> call in the window relies on this.
    prompter_ = prompter ? prompter : &ownPrompter_;
}

void Editor_Groups::buildMenu() {
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    mnuGroups_hide = menuBar->addMenu(QStringLiteral("Groups"));
    mnuGroups_hide->setObjectName(QStringLiteral("mnuGroups_hide"));
    // Each item goes into the Groups menu and gets an object name equal to its member name.
    const auto item = [this](const char* name, const QString& caption) {
        QAction* action = mnuGroups_hide->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    mnuAdd_group2 = item("mnuAdd_group2", QStringLiteral("Add group"));
    mnuEdit_group = item("mnuEdit_group", QStringLiteral("Edit group"));
    mnuGroups_hide->addSeparator();
    mnuDelete_group2 = item("mnuDelete_group2", QStringLiteral("Delete Group"));
    mnuMultiselect_delete_groups =
        item("mnuMultiselect_delete_groups", QStringLiteral("Multiselect delete groups"));
    mnuSelect_all_delete_group = item("mnuSelect_all_delete_group", QStringLiteral("Select All"));
    mnuSelect_all_delete_group->setVisible(false);
    mnuGroups_hide->addSeparator();
    mnuMove_group_up2 = item("mnuMove_group_up2", QStringLiteral("Move Group Up"));
    mnuMove_group_down2 = item("mnuMove_group_down2", QStringLiteral("Move Group Down"));
    mnuGroups_hide->addSeparator();
    mnuMove_group_top = item("mnuMove_group_top", QStringLiteral("Move Group Top"));
    mnuMove_group_bottom = item("mnuMove_group_bottom", QStringLiteral("Move Group Bottom"));
    // Exit is an action on the menu bar itself, outside the Groups menu, so one click closes the
    // window.
    mnuExit = menuBar->addAction(QStringLiteral("Exit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
}

void Editor_Groups::buildLayout() {
    using Picture = controls::CommandPicture;
    // Below the menu bar.
    const int top = 300;

    Frame5 =
        makeFrame(this, "Frame5", QStringLiteral("group tools"), twipsRect(120, top, 5775, 735));
    // Every tool button is 450 by 420 twips at 240 down in Frame5. The edit buttons step 480 apart
    // (120, 600, … 2040, ending at 2490), then a gap until the navigation buttons start at 2880
    // and step 480 again.
    const auto toolButton = [this](const char* name, int left, const QString& caption,
                                   const QString& accessible, std::optional<Picture> picture) {
        return makeButton(Frame5, name, twipsRect(left, 240, 450, 420), caption,
                          {accessible, picture});
    };
    cmdGroup_UP =
        toolButton("cmdGroup_UP", 120, {}, QStringLiteral("Move group up"), Picture::MoveUp);
    cmdGroup_down =
        toolButton("cmdGroup_down", 600, {}, QStringLiteral("Move group down"), Picture::MoveDown);
    cmdDelete_group =
        toolButton("cmdDelete_group", 1080, {}, QStringLiteral("Delete group"), Picture::Delete);
    cmdNew_group =
        toolButton("cmdNew_group", 1560, {}, QStringLiteral("Add group"), Picture::AddGroup);
    cmdEdit_group =
        toolButton("cmdEdit_group", 2040, {}, QStringLiteral("Edit group"), Picture::Edit);
    // The four navigation buttons carry text captions and no picture.
    cmdZac_G = toolButton("cmdZac_G", 2880, QStringLiteral("I<"), QStringLiteral("First group"),
                          std::nullopt);
    cmd_Naz_G = toolButton("cmd_Naz_G", 3360, QStringLiteral("<"), QStringLiteral("Previous group"),
                           std::nullopt);
    cmdNap_G = toolButton("cmdNap_G", 3840, QStringLiteral(">"), QStringLiteral("Next group"),
                          std::nullopt);
    cmdKonec_G = toolButton("cmdKonec_G", 4320, QStringLiteral(">I"), QStringLiteral("Last group"),
                            std::nullopt);

    Frame8 = makeFrame(this, "Frame8", QStringLiteral("restore"), twipsRect(6000, top, 1575, 735));
    cmdChannel_undo2 =
        makeButton(Frame8, "cmdChannel_undo2", twipsRect(90, 240, 450, 420), {},
                   {QStringLiteral("Restore original playlist"), Picture::RestoreOriginal});
    // The design tooltip is padded with one space; Prevedi replaces it with the unpadded [Main] 67
    // text when a language file is chosen.
    cmdChannel_undo2->setToolTip(QStringLiteral(" Restore original playlist "));
    cmdSave = makeButton(Frame8, "cmdSave", twipsRect(570, 240, 450, 420), {},
                         {QStringLiteral("Save backup"), Picture::SaveToBackup});
    cmdSave->setToolTip(QStringLiteral(" Save backup "));
    cmdLast_undo = makeButton(Frame8, "cmdLast_undo", twipsRect(1050, 240, 450, 420), {},
                              {QStringLiteral("Restore backup"), Picture::RestoreBackup});

    // The data source must exist before the grid, which binds to it when made.
    Data1 = new controls::DataSource(this);
    // The five columns are in the same order as the fields Load gives the record source. The
    // grid's top is 300 + 840 = 1140 twips, just below Frame5, which ends at 300 + 735 = 1035.
    TDBGrid1 = window_kit::makeGrid(this, QStringLiteral("TDBGrid1"),
                                    {QStringLiteral("izberi"), QStringLiteral("grupa"),
                                     QStringLiteral("type"), QStringLiteral("count"),
                                     QStringLiteral("broj")},
                                    Data1, twipsRect(120, top + 840, 7455, 6200));
    // Column 0 is izberi; TDBGrid1_Column_Toggle acts only on this column.
    TDBGrid1->setTickColumn(0);

    cmdIzlaz =
        makeButton(this, "cmdIzlaz", twipsRect(11900, 7350, 1300, 375), QStringLiteral("Exit"));
}

// The tool frames form a second column at 7680 twips, 105 past the grid's right edge (120 + 7455 =
// 7575), and end at 7680 + 5550 = 13230 inside the 13350-wide window.
void Editor_Groups::buildToolFrames() {
    const QString start = QStringLiteral("Start");
    const int left = 7680;
    const int width = 5550;

    // The first half frame is 5550 / 2 - 30 = 2745 wide. The second starts at 7680 + 2775 = 10455,
    // so 30 twips separate them.
    Frame3_0 = makeFrame(this, "Frame3_0", QStringLiteral("Capitalize text for groups"),
                         twipsRect(left, 300, width / 2 - 30, 700));
    cmdCapitalize_text = makeButton(Frame3_0, "cmdCapitalize_text", twipsRect(1400, 240, 1100, 380),
                                    start, {QStringLiteral("Capitalize group names")});
    Frame4 = makeFrame(this, "Frame4", QStringLiteral("Uppercase for groups"),
                       twipsRect(left + width / 2, 300, width / 2, 700));
    cmdUper_case = makeButton(Frame4, "cmdUper_case", twipsRect(1400, 240, 1100, 380), start,
                              {QStringLiteral("Upper-case group names")});

    // The frames stack downward with 20 twips between them. For example, the capitalise row ends
    // at 300 + 700 = 1000 and this frame starts at 1020; it ends at 1780 and the next starts at
    // 1800.
    Frame2_1 = makeFrame(this, "Frame2_1", QStringLiteral("Add first parameter"),
                         twipsRect(left, 1020, width, 760));
    Check1 = makeCheck(Frame2_1, "Check1", QStringLiteral("select groups"),
                       twipsRect(120, 300, 1500, 300));
    txtAdd_first_parameter =
        makeTextBox(Frame2_1, "txtAdd_first_parameter", twipsRect(1700, 280, 2400, 340));
    cmdAdd_first_parameter =
        makeButton(Frame2_1, "cmdAdd_first_parameter", twipsRect(4250, 250, 1100, 380), start,
                   {QStringLiteral("Add leading text")});

    Frame2_0 = makeFrame(this, "Frame2_0", QStringLiteral("Add last parameter"),
                         twipsRect(left, 1800, width, 760));
    Check2 = makeCheck(Frame2_0, "Check2", QStringLiteral("select groups"),
                       twipsRect(120, 300, 1500, 300));
    txtAdd_last_parameter =
        makeTextBox(Frame2_0, "txtAdd_last_parameter", twipsRect(1700, 280, 2400, 340));
    cmdAdd_last_parameter =
        makeButton(Frame2_0, "cmdAdd_last_parameter", twipsRect(4250, 250, 1100, 380), start,
                   {QStringLiteral("Add trailing text")});

    Frame2_4 = makeFrame(this, "Frame2_4", QStringLiteral("Remove first parameter for groups"),
                         twipsRect(left, 2580, width, 700));
    // This tool has no input of its own, only the start button.
    cmdSpremeni_ime = makeButton(Frame2_4, "cmdSpremeni_ime", twipsRect(4250, 240, 1100, 380),
                                 start, {QStringLiteral("Remove leading tag")});

    Frame1_3 = makeFrame(this, "Frame1_3", QStringLiteral("Find and replace text"),
                         twipsRect(left, 3300, width, 1200));
    Label10_1 =
        makeLabel(Frame1_3, "Label10_1", QStringLiteral("text"), twipsRect(120, 320, 1400, 300));
    txtIme1 = makeTextBox(Frame1_3, "txtIme1", twipsRect(1700, 290, 2400, 340));
    Label10_2 = makeLabel(Frame1_3, "Label10_2", QStringLiteral("change to"),
                          twipsRect(120, 740, 1400, 300));
    txtIme2 = makeTextBox(Frame1_3, "txtIme2", twipsRect(1700, 710, 2400, 340));
    cmdZamijeniIme = makeButton(Frame1_3, "cmdZamijeniIme", twipsRect(4250, 480, 1100, 380), start,
                                {QStringLiteral("Find and replace")});

    Frame2_3 = makeFrame(this, "Frame2_3", QStringLiteral("Change group type"),
                         twipsRect(left, 4520, width, 760));
    // Both lists start empty; Napuni_Kombo_Grupa fills them during Load and after each change of
    // the groups.
    Combo_Grupa = makeList(Frame2_3, "Combo_Grupa", twipsRect(120, 290, 2600, 340));
    Combo_type = makeList(Frame2_3, "Combo_type", twipsRect(2800, 290, 1300, 340));
    cmdChange_type = makeButton(Frame2_3, "cmdChange_type", twipsRect(4250, 250, 1100, 380), start,
                                {QStringLiteral("Change group type")});

    Frame6 =
        makeFrame(this, "Frame6", QStringLiteral("Sort groups"), twipsRect(left, 5300, width, 700));
    Check3 = makeCheck(Frame6, "Check3", QStringLiteral("Sort groups by name"),
                       twipsRect(120, 300, 3000, 300));
}

// The language file is checked before its name is read, so an empty name reliably means no
// language is chosen. Every key read here is from the [Main] section, except the find-and-replace
// frame ([Add_group] 3) and the restore frame ([Channel] 6).
void Editor_Groups::Prevedi() {
    window_kit::fixLanguageFile();
    // Without a chosen language the design texts stay.
    if (window_kit::languageFileName().isEmpty())
        return;
    window_kit::BusyCommand::pump();
    const auto main = [](int key) { return languageText(QStringLiteral("Main"), key); };
    // The five edit tool buttons get their text with two spaces on each side; the navigation and
    // restore tooltips are set without padding.
    const auto padded = [&main](int key) {
        return QStringLiteral("  ") + main(key) + QStringLiteral("  ");
    };
    mnuGroups_hide->setTitle(main(116));
    mnuAdd_group2->setText(main(11));
    mnuEdit_group->setText(main(57));
    mnuDelete_group2->setText(main(12));
    mnuMove_group_up2->setText(main(13));
    mnuMove_group_down2->setText(main(14));
    mnuMove_group_top->setText(main(43));
    mnuMove_group_bottom->setText(main(44));
    mnuExit->setText(main(29));
    Frame3_0->setTitle(main(83));
    Frame4->setTitle(main(84));
    Frame1_3->setTitle(languageText(QStringLiteral("Add_group"), 3));
    Frame6->setTitle(main(118));
    Frame2_1->setTitle(main(79));
    Frame2_0->setTitle(main(121));
    Frame2_4->setTitle(main(33));
    Frame5->setTitle(main(120));
    Frame8->setTitle(languageText(QStringLiteral("Channel"), 6));
    Frame2_3->setTitle(main(143));
    Check3->setText(main(113));
    Label10_1->setText(main(39));
    Label10_2->setText(main(40));
    cmdIzlaz->setCaption(main(29));
    // Both select-groups boxes share the same text key.
    Check1->setText(main(123));
    Check2->setText(main(123));
    cmdGroup_UP->setToolTip(padded(13));
    cmdGroup_down->setToolTip(padded(14));
    cmdDelete_group->setToolTip(padded(12));
    cmdNew_group->setToolTip(padded(11));
    cmdEdit_group->setToolTip(padded(57));
    cmdZac_G->setToolTip(main(151));
    cmdKonec_G->setToolTip(main(152));
    cmd_Naz_G->setToolTip(main(153));
    cmdNap_G->setToolTip(main(154));
    cmdChannel_undo2->setToolTip(main(67));
    cmdSave->setToolTip(main(109));
    cmdLast_undo->setToolTip(main(110));
}

// The grid's layout depends on both the group count shown and the store's total channel count, so
// it must run again after each refresh; Reload_Group_Grid does this.
void Editor_Groups::Nastavitve_Grida_Grupa() {
    window_kit::layOutGroupGrid(TDBGrid1, 4300, Data1->RecordCount(),
                                store::channelCount(Funkcije::Main_Database()));
    // The text is also a menu caption: its access-key marker is no part of a heading.
    TDBGrid1->setColumnCaption(1,
                               languageText(QStringLiteral("Main"), 10).remove(QLatin1Char('&')));
    // The layout hides the tick column; the selection state says so too.
    modes_.groupGridLaidOut();
}

// The closing_ flag makes the main window reappear and closed be emitted once, even if closeEvent
// runs again. It also stops TDBGrid1_Row_Change from writing the position or clearing ticks during
// teardown. The event is always accepted, and with WA_DeleteOnClose the window is then deleted.
void Editor_Groups::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        closing_ = true;
        // The main window comes back as the commands here left it.
        host_.showMainWindow();
        emit closed();
    }
    event->accept();
}
