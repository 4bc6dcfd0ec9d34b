// The logo archive editor's controls, their places and captions, the grid layouts, the
// load and the way back to the main window.
#include "logo_editor/logo_editor.h"

#include "controls/drawn_button_designs.h"
#include "controls/drawn_button_pictures.h"
#include "controls/twips.h"
#include "logos/logo_editing.h"
#include "store/database.h"
#include "window_kit/busy_command.h"
#include "window_kit/fonts.h"
#include "window_kit/form_building.h"
#include "window_kit/menu_bar_room.h"
#include "window_kit/playlist_pane.h"
#include "window_kit/texts.h"
#include "window_kit/window_placement.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QTableView>

#include <optional>

using window_kit::makeButton;
using window_kit::makeFrame;

using controls::twipsRect;
using window_kit::languageText;

namespace {

// Window title at construction; offerReadingOnly builds the write-protected title by appending to
// this same text, so both captions start alike.
const QString kCaption = QStringLiteral(" Logo editor beta      (All channels shown have a logo)");
// [Main] text of a logo.mdb that cannot be opened.
constexpr int kLogoFileUnreadable = 250;

} // namespace

// Builds every control, but binds no data: the grids stay empty until Load opens logo.mdb and
// gives them record sources. With Qt::WA_DeleteOnClose set, the window deletes itself once a close
// is accepted.
Logo_Editor::Logo_Editor(window_kit::MainWindowHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window), host_(host) {
    setObjectName(QStringLiteral("Logo_Editor"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kCaption);
    // Fixed size in twips, so the window cannot be resized and every twipsRect place below stays
    // inside it.
    setFixedSize(controls::twipsSize(15105, 8235));
    // Order matters: buildLayout creates Frame1[0] and Frame1[1], which buildNameTools places its
    // frames into, and wireCommands comes last so every control it connects already exists.
    buildLayout();
    buildNameTools();
    buildMenu();
    wireCommands();
    // Centred with its menu bar, which adds to its height.
    window_kit::centreOnScreen(*this);
}

Logo_Editor::~Logo_Editor() = default;

// A null prompter falls back to the window's own one, so prompter_ is never null after this call.
void Logo_Editor::setPrompter(window_kit::WindowPrompter* prompter) {
    prompter_ = prompter ? prompter : &ownPrompter_;
}

// Before Load, or after a Load that failed to open the file and reset logoFile_, this returns a
// default QSqlDatabase with an empty connection name rather than a usable connection.
QSqlDatabase Logo_Editor::logoDatabase() const {
    return logoFile_ ? logoFile_->database() : QSqlDatabase();
}

// Left frame Frame1[0] holds the group grid (TDBGrid2 over Data2) and the Restore buttons,
// Frame1[3] sits under it with import and delete commands, and the right frame Frame1[1] holds the
// channel grid (TDBGrid1 over Data1). Places are in twips relative to each control's parent frame.
void Logo_Editor::buildLayout() {
    using Picture = controls::CommandPicture;
    Frame1[0] = makeFrame(this, "Frame1_0", QString(), twipsRect(120, 0, 5895, 7455));
    TDBGrid2 = new controls::DataGrid(Frame1[0]);
    TDBGrid2->setObjectName(QStringLiteral("TDBGrid2"));
    TDBGrid2->setGeometry(twipsRect(120, 240, 5655, 6255));
    Data2 = new controls::DataSource(this);
    Data2->setObjectName(QStringLiteral("Data2"));

    Frame8 =
        makeFrame(Frame1[0], "Frame8", QStringLiteral("Restore"), twipsRect(4200, 6600, 1575, 735));
    cmdChannel_undo2 =
        makeButton(Frame8, "cmdChannel_undo2", twipsRect(120, 240, 375, 375), QString(),
                   {QStringLiteral("Restore orginal logos"), Picture::RestoreOriginal});
    cmdSave2 = makeButton(Frame8, "cmdSave2", twipsRect(600, 240, 375, 375), QString(),
                          {QStringLiteral("Save backup"), Picture::SaveToBackup});
    cmdLast_undo = makeButton(Frame8, "cmdLast_undo_3", twipsRect(1080, 240, 375, 375), QString(),
                              {QStringLiteral("Restore backup"), Picture::RestoreBackup});

    Frame1[3] = makeFrame(this, "Frame1_3", QString(), twipsRect(120, 7440, 5895, 735));
    cmdImport_Logo = makeButton(Frame1[3], "cmdImport_Logo", twipsRect(120, 240, 2655, 375),
                                QStringLiteral("Import selected logos"));
    cmdDelete_group = makeButton(Frame1[3], "cmdDelete_group", twipsRect(2880, 240, 375, 375),
                                 QString(), {QStringLiteral("Delete groups"), Picture::Delete});
    cmdDelete_all_logos =
        makeButton(Frame1[3], "cmdDelete_all_logos", twipsRect(3360, 240, 2415, 375),
                   QStringLiteral("Delete all logos"));

    Frame1[1] =
        makeFrame(this, "Frame1_1", QStringLiteral("Uppercase"), twipsRect(6120, 0, 8895, 8175));
    TDBGrid1 = new controls::DataGrid(Frame1[1]);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setGeometry(twipsRect(120, 240, 8655, 5775));
    Data1 = new controls::DataSource(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    cmdBrisi_Brez_logotipa =
        makeButton(Frame1[1], "cmdBrisi_Brez_logotipa", twipsRect(120, 6120, 5175, 375),
                   QStringLiteral("Delete all channels that do not have a logo"),
                   {QString(), std::nullopt, controls::kBackYellow});
    Frame2 = makeFrame(Frame1[1], "Frame2", QString(), twipsRect(5400, 7320, 3375, 735));
    cmdChannel_delete = makeButton(Frame2, "cmdChannel_delete", twipsRect(720, 240, 375, 375),
                                   QString(), {QStringLiteral("Delete channel"), Picture::Delete});
    cmdExit =
        makeButton(Frame2, "cmdExit", twipsRect(1800, 240, 1455, 375), QStringLiteral("Exit"));

    // Both grids get the same four columns, but only the group grid gets a tick column;
    // Nastavitve_Grida and Nastavitve_Grida_Grupa later decide which of these columns show.
    TDBGrid2->setColumns({QStringLiteral("izberi"), QStringLiteral("grupa"),
                          QStringLiteral("tvgname"), QStringLiteral("logo")});
    TDBGrid2->setTickColumn(0);
    TDBGrid2->setDataSource(Data2);
    TDBGrid1->setColumns({QStringLiteral("izberi"), QStringLiteral("grupa"),
                          QStringLiteral("tvgname"), QStringLiteral("logo")});
    TDBGrid1->setDataSource(Data1);
}

// Every tool button gets the same "Start" caption on a yellow back, so the accessible name set
// after each one repeats its frame title to tell them apart.
void Logo_Editor::buildNameTools() {
    // The tools' captions stay English in every language.
    auto toolButton = [](QWidget* frame, const char* name, const QRect& place) {
        return makeButton(frame, name, place, QStringLiteral("Start"),
                          {QString(), std::nullopt, controls::kBackYellow});
    };
    Frame3[0] = makeFrame(Frame1[0], "Frame3_0", QStringLiteral("Capitalize groups"),
                          twipsRect(120, 6600, 1935, 735));
    cmdCapitalize_text =
        toolButton(Frame3[0], "cmdCapitalize_text", twipsRect(120, 240, 1695, 375));
    cmdCapitalize_text->setAccessibleName(QStringLiteral("Capitalize groups"));
    Frame3[2] = makeFrame(Frame1[0], "Frame3_2", QStringLiteral("Uppercase groups"),
                          twipsRect(2160, 6600, 1935, 735));
    cmdUpper_case_group =
        toolButton(Frame3[2], "cmdUpper_case_group", twipsRect(120, 240, 1695, 375));
    cmdUpper_case_group->setAccessibleName(QStringLiteral("Uppercase groups"));

    Frame1[4] = makeFrame(Frame1[1], "Frame1_4", QStringLiteral("Find and replace text"),
                          twipsRect(120, 6600, 5175, 1455));
    // Captions are right-aligned against their line edits, and setBuddy ties each label to the
    // edit beside it.
    auto label = [this](const char* name, const QString& text, const QRect& place) {
        auto* caption = new QLabel(text, Frame1[4]);
        caption->setObjectName(QString::fromLatin1(name));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setGeometry(place);
        return caption;
    };
    QLabel* findLabel = label("Label_text", QStringLiteral("text"), twipsRect(120, 360, 1095, 255));
    txtIme1 = new QLineEdit(Frame1[4]);
    txtIme1->setObjectName(QStringLiteral("txtIme1"));
    txtIme1->setGeometry(twipsRect(1320, 360, 2775, 375));
    findLabel->setBuddy(txtIme1);
    QLabel* changeLabel =
        label("Label_change_to", QStringLiteral("change to"), twipsRect(120, 840, 1095, 255));
    txtIme2 = new QLineEdit(Frame1[4]);
    txtIme2->setObjectName(QStringLiteral("txtIme2"));
    txtIme2->setGeometry(twipsRect(1320, 840, 2775, 375));
    changeLabel->setBuddy(txtIme2);
    cmdZamijeniIme = makeButton(
        Frame1[4], "cmdZamijeniIme", twipsRect(4200, 480, 855, 375), QStringLiteral("Start"),
        {QStringLiteral("Find and replace text"), std::nullopt, controls::kBackYellow});

    Frame3[1] = makeFrame(Frame1[1], "Frame3_1", QStringLiteral("Capitalize text"),
                          twipsRect(5400, 6600, 1695, 735));
    cmdCapitalize_channels =
        toolButton(Frame3[1], "cmdCapitalize_channels", twipsRect(120, 240, 1455, 375));
    cmdCapitalize_channels->setAccessibleName(QStringLiteral("Capitalize text"));
    Frame3[3] = makeFrame(Frame1[1], "Frame3_3", QStringLiteral("Uppercase text"),
                          twipsRect(7200, 6600, 1575, 735));
    cmdUppercase_channels =
        toolButton(Frame3[3], "cmdUppercase_channels", twipsRect(120, 240, 1335, 375));
    cmdUppercase_channels->setAccessibleName(QStringLiteral("Uppercase text"));
}

// Of the items, the separators c1 and c2 and the Disable multiselect and Select All items start
// hidden, while c3 and c4 show. makeRoomForMenuBar runs only after all items are added.
void Logo_Editor::buildMenu() {
    menuBar = new QMenuBar(this);
    mnuLogo = menuBar->addMenu(QStringLiteral("Logo"));
    mnuLogo->setObjectName(QStringLiteral("mnuLogo"));
    auto item = [this](const char* name, const QString& caption) {
        QAction* action = mnuLogo->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    auto separator = [this](const char* name, bool visible) {
        QAction* action = mnuLogo->addSeparator();
        action->setObjectName(QString::fromLatin1(name));
        action->setVisible(visible);
        return action;
    };
    mnuMultiselect_group = item("mnuMultiselect_group", QStringLiteral("Multiselect group"));
    c1 = separator("c1", false);
    mnuDisable_multiselect =
        item("mnuDisable_multiselect", QStringLiteral("Disable multiselect mode"));
    mnuDisable_multiselect->setVisible(false);
    c2 = separator("c2", false);
    mnuSelet_all = item("mnuSelet_all", QStringLiteral("Select All"));
    mnuSelet_all->setVisible(false);
    separator("c3", true);
    mnuDelete = item("mnuDelete", QStringLiteral("Delete"));
    separator("c4", true);
    mnuImport_orginal_logo =
        item("mnuImport_orginal_logo", QStringLiteral("Import orginal logos archive"));
    window_kit::makeRoomForMenuBar(*this, *menuBar);
}

// Steps in order: open the file, and on failure show the Main text with the file's own error, drop
// the file and return false; then note whether it is write-protected, prepare the archive only
// when it is writable, bind both grids, apply the language texts and, for a protected file,
// disable the writers. A false from runBusy returns before any grid is bound, with logoFile_ still
// held.
bool Logo_Editor::Load() {
    logoFile_ = std::make_unique<store::LogoFile>();
    if (!logoFile_->isOpen()) {
        prompter()->showError(languageText(QStringLiteral("Main"), kLogoFileUnreadable) +
                              QStringLiteral("\n") + logoFile_->error());
        logoFile_.reset();
        return false;
    }
    // A write-protected file (a read-only medium, a shared folder) is still read as it is
    // by the main window's imports: here it is shown, and nothing that writes is offered.
    readOnly_ = store::isReadOnly(logoDatabase());
    if (!readOnly_ &&
        !runBusy([this] { return logos::openArchive(logoDatabase(), keepResponsive()); }))
        return false;
    bindGroupList();
    bindAllRows();
    Prevedi();
    if (readOnly_)
        offerReadingOnly();
    return true;
}

// Disables all twelve writing buttons and all five menu items; only Import selected logos and Exit
// stay usable, matching the reading-only use noted in Load.
void Logo_Editor::offerReadingOnly() {
    setWindowTitle(kCaption + QStringLiteral("      logo.mdb is write-protected: read only"));
    for (controls::Gumb* writer :
         {cmdChannel_undo2, cmdSave2, cmdLast_undo, cmdDelete_group, cmdDelete_all_logos,
          cmdBrisi_Brez_logotipa, cmdChannel_delete, cmdCapitalize_text, cmdUpper_case_group,
          cmdCapitalize_channels, cmdUppercase_channels, cmdZamijeniIme})
        writer->setEnabled(false);
    for (QAction* writer : {mnuMultiselect_group, mnuDisable_multiselect, mnuSelet_all, mnuDelete,
                            mnuImport_orginal_logo})
        writer->setEnabled(false);
}

// Groups come from Logo_Grupa ordered by name, with only the tick and name fields; refreshGroups
// then reads them and formats the grid.
void Logo_Editor::bindGroupList() {
    controls::RecordSource groups;
    groups.connection = logoDatabase().connectionName();
    groups.table = QStringLiteral("Logo_Grupa");
    groups.fields = {QStringLiteral("izberi"), QStringLiteral("Grupa")};
    groups.orderBy = QStringLiteral("Grupa");
    Data2->setRecordSource(groups);
    refreshGroups();
}

// Channels come from Logo_User, also ordered by group, so rows of one group stay together in the
// right-hand grid.
void Logo_Editor::bindAllRows() {
    controls::RecordSource rows;
    rows.connection = logoDatabase().connectionName();
    rows.table = QStringLiteral("Logo_User");
    rows.fields = {QStringLiteral("izberi"), QStringLiteral("grupa"), QStringLiteral("tvgname"),
                   QStringLiteral("logo")};
    rows.orderBy = QStringLiteral("Grupa");
    Data1->setRecordSource(rows);
    refreshChannels();
}

// groupRowOfRefresh_ records the current group's rowid after each read, or -1 when the table is
// empty. The grid settings run even when Data2 is unbound, and since they rebuild the footer from
// RecordCount, the count shown always follows the latest refresh.
void Logo_Editor::refreshGroups() {
    if (Data2->isBound()) {
        Data2->Refresh();
        groupRowOfRefresh_ = Data2->RecordCount() > 0 ? currentGroupRowid() : -1;
    }
    Nastavitve_Grida_Grupa();
}

// As with groups, the settings are reapplied after every read so the footer count matches the rows
// just read.
void Logo_Editor::refreshChannels() {
    if (Data1->isBound())
        Data1->Refresh();
    Nastavitve_Grida();
}

// Runs fixLanguageFile first; with no language file name afterwards it returns at once, and the
// controls keep the English texts given when they were built. Restore orginal logos keeps a fixed
// English tooltip in every language, while the two others come from Main texts 109 and 110 with
// two spaces on each side.
void Logo_Editor::Prevedi() {
    window_kit::fixLanguageFile();
    if (window_kit::languageFileName().isEmpty())
        return;
    const auto padded = [](const QString& text) {
        return QStringLiteral("  ") + text + QStringLiteral("  ");
    };
    cmdSave2->setToolTip(padded(languageText(QStringLiteral("Main"), 109)));
    cmdChannel_undo2->setToolTip(QStringLiteral(" Restore orginal logos "));
    cmdLast_undo->setToolTip(padded(languageText(QStringLiteral("Main"), 110)));
    Frame8->setTitle(languageText(QStringLiteral("Channel"), 6));
}

// The tick and group columns are hidden with zero width, so only tvgname (3200 twips) and logo
// (8800 twips) show. The footer counts rows, e.g. 1520 rows give "( 1520 ) " followed by Main text
// 117. Every column is read-only, so changes reach the data only through the commands.
void Logo_Editor::Nastavitve_Grida() {
    controls::DataGrid* grid = TDBGrid1;
    grid->setRowHeightTwips(250);
    grid->setHeadingFont(window_kit::designFont(QStringLiteral("Verdana"), 9), 1.3);
    grid->setFooterFont(window_kit::designFont(QStringLiteral("Arial"), 10), 1.2);
    grid->setFooterVisible(true);
    grid->setCellFontFamily(window_kit::designFont(QStringLiteral("Arial"), 10).family());
    grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    const auto main = [](int key) { return languageText(QStringLiteral("Main"), key); };
    grid->setColumnCaption(0, QStringLiteral("sel."));
    grid->setColumnWidthTwips(0, 0);
    grid->setColumnVisible(0, false);
    grid->setColumnAlignment(0, Qt::AlignCenter);
    grid->setColumnWidthTwips(1, 0);
    grid->setColumnVisible(1, false);
    grid->setColumnCaption(2, main(30));
    grid->setColumnWidthTwips(2, 3200);
    grid->setColumnVisible(2, true);
    grid->setColumnBackground(2, Qt::white);
    grid->setColumnFooter(2, QStringLiteral("( %1 ) ").arg(Data1->RecordCount()) + main(117));
    grid->setColumnCaption(3, main(31));
    grid->setColumnWidthTwips(3, 8800);
    grid->setColumnVisible(3, true);
    for (int column = 0; column < 4; ++column)
        grid->setColumnReadOnly(column, true);
}

// Only the group name column shows, at 5200 twips; columns 0, 2 and 3 are hidden. The footer reads
// like the channel grid's, with Main text 116, and every column is set to font size 10 and
// read-only.
void Logo_Editor::Nastavitve_Grida_Grupa() {
    controls::DataGrid* grid = TDBGrid2;
    grid->setRowHeightTwips(250);
    grid->setHeadingFont(window_kit::designFont(QStringLiteral("Verdana"), 9), 1.3);
    grid->setFooterFont(window_kit::designFont(QStringLiteral("Arial"), 10), 1.2);
    grid->setFooterVisible(true);
    grid->setCellFontFamily(window_kit::designFont(QStringLiteral("Arial"), 10).family());
    grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setColumnCaption(0, QStringLiteral("sel."));
    grid->setColumnWidthTwips(0, 0);
    grid->setColumnVisible(0, false);
    grid->setColumnAlignment(0, Qt::AlignCenter);
    grid->setColumnCaption(1, QStringLiteral("Group name"));
    grid->setColumnWidthTwips(1, 5200);
    grid->setColumnVisible(1, true);
    grid->setColumnAlignment(1, Qt::AlignLeft | Qt::AlignVCenter);
    grid->setColumnFooter(1, QStringLiteral("( %1 ) ").arg(Data2->RecordCount()) +
                                 languageText(QStringLiteral("Main"), 116));
    grid->setColumnCaption(2, QStringLiteral("Type"));
    grid->setColumnWidthTwips(2, 0);
    grid->setColumnVisible(2, false);
    grid->setColumnAlignment(2, Qt::AlignCenter);
    grid->setColumnVisible(3, false);
    for (int column = 0; column < 4; ++column) {
        grid->setColumnFontSize(column, 10);
        grid->setColumnReadOnly(column, true);
    }
}

// Each returned callable has its own timer, captured by value in a mutable lambda. The first call
// pumps at once, since the timer is not yet started; later calls pump only when at least 50 ms
// have passed since the last pump. Calls at 0, 20 and 55 ms pump at 0 and 55.
logos::KeepResponsive Logo_Editor::keepResponsive() const {
    return [sinceLast = QElapsedTimer()]() mutable {
        if (sinceLast.isValid() && sinceLast.elapsed() < 50)
            return;
        window_kit::BusyCommand::pump();
        sinceLast.start();
    };
}

// Goes through closeEvent, so Exit and the window's close box take the same way back to the main
// window.
void Logo_Editor::cmdExit_Click() {
    close();
}

// closing_ lets the handover run once: a second close event skips closing the grids, the main
// window refresh and the closed signal, and only reaches the base handler.
void Logo_Editor::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        closing_ = true;
        // Grids let go of logo.mdb before its connection goes with the window.
        Data1->close();
        Data2->close();
        // The main window's channels are read again, so changes made here show there before it is
        // brought back.
        host_.playlist().refreshChannels();
        host_.showMainWindow();
        emit closed();
    }
    QWidget::closeEvent(event);
}
