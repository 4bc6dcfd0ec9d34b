// The EPG archive editor's controls, menus and grid layouts.
#include "epg_editor/epg_editor.h"

#include "controls/drawn_button_designs.h"
#include "controls/drawn_button_pictures.h"
#include "controls/twips.h"
#include "window_kit/fonts.h"
#include "window_kit/form_building.h"
#include "window_kit/playlist_pane.h"
#include "window_kit/texts.h"
#include "window_kit/window_placement.h"

#include <QCloseEvent>
#include <QTableView>

using window_kit::makeButton;
using window_kit::makeGrid;
using window_kit::makeList;

using controls::twipsRect;

namespace {

const QString kCaption =
    QStringLiteral("     Beta verzion          -   EPG import and export editor  -");
const QColor kFrameCaption(128, 64, 0);

// The editor's frames carry brown captions.
QGroupBox* makeBrownFrame(QWidget* parent, const QString& name, const QString& caption,
                          const QRect& place) {
    QGroupBox* frame = window_kit::makeFrame(parent, name, caption, place);
    // The selector matches group boxes only, so the buttons and lists inside keep their own text
    // colour; name() gives the #rrggbb form.
    frame->setStyleSheet(QStringLiteral("QGroupBox { color: %1; }").arg(kFrameCaption.name()));
    return frame;
}

} // namespace

// The window is a tool window with only a title and a close button, and it is deleted when closed.
// buildMenus must run before buildLayout, which reads the menu bar's height. wireCommands comes
// after both because it connects the controls they create, and centring comes last, once the size
// is fixed.
EPG_Editor::EPG_Editor(window_kit::MainWindowHost& host, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      host_(host) {
    setObjectName(QStringLiteral("EPG_Editor"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(kCaption);
    setFixedSize(controls::twipsSize(15150, 7860));
    buildMenus();
    buildLayout();
    wireCommands();
    window_kit::centreOnScreen(*this);
}

EPG_Editor::~EPG_Editor() = default;

void EPG_Editor::setPrompter(window_kit::WindowPrompter* prompter) {
    // A null prompter restores the window's own prompter, so prompter_ is never null.
    prompter_ = prompter ? prompter : &ownPrompter_;
}

void EPG_Editor::buildMenus() {
    menuBar = new QMenuBar(this);
    mnuEPG = menuBar->addMenu(QStringLiteral("Epg"));
    mnuEPG->setObjectName(QStringLiteral("mnuEPG"));
    // Each item is added to the Epg menu under the given object name.
    const auto item = [this](const char* name, const QString& caption) {
        QAction* action = mnuEPG->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    mnuSelect_Channel = item("mnuSelect_Channel", QStringLiteral("Select Channel"));
    mnuSelect_All_Channels = item("mnuSelect_All_Channels", QStringLiteral("Select All Channels"));
    mnuDisable_Multiselect_mode =
        item("mnuDisable_Multiselect_mode", QStringLiteral("Disable multiselect mode"));
    mnuEPG->addSeparator()->setObjectName(QStringLiteral("c1"));
    mnuDelete_Channel = item("mnuDelete_Channel", QStringLiteral("Delete Channel"));
    mnuDelete_All_Channels = item("mnuDelete_All_Channels", QStringLiteral("Delete All Channels"));
    mnuEPG->addSeparator()->setObjectName(QStringLiteral("c2"));
    mnuCopy_Channel_From_Archive =
        item("mnuCopy_Channel_From_Archive", QStringLiteral("Copy Channel from archive"));
    mnuCopy_All_Channels_From_Archive =
        item("mnuCopy_All_Channels_From_Archive", QStringLiteral("Copy All Channels from archive"));
    // Exit is an action on the menu bar itself, not an item of the Epg menu.
    mnuExit = menuBar->addAction(QStringLiteral("Exit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));
}

void EPG_Editor::buildLayout() {
    // The body sits below the menu bar, so every twips rectangle is measured from the top of the
    // body, not the window.
    const int top = menuBar->sizeHint().height();
    auto* body = new QWidget(this);
    body->setGeometry(0, top, width(), height() - top);

    FramePlaylist = makeBrownFrame(body, "FramePlaylist", QStringLiteral("Orginal channels EPG"),
                                   twipsRect(120, 60, 7300, 760));
    cmd_Naz_G = makeButton(FramePlaylist, "cmd_Naz_G", twipsRect(150, 270, 420, 400),
                           QStringLiteral("<"), {QStringLiteral("Previous group")});
    ComboGroup = makeList(FramePlaylist, "ComboGroup", twipsRect(650, 285, 3300, 360));
    cmdNap_G = makeButton(FramePlaylist, "cmdNap_G", twipsRect(4050, 270, 420, 400),
                          QStringLiteral(">"), {QStringLiteral("Next group")});
    cmdExport_Selected =
        makeButton(FramePlaylist, "cmdExport_Selected", twipsRect(4650, 240, 2500, 450),
                   QStringLiteral("Export selected group"));

    Data1 = new controls::DataSource(this);
    // These nine columns are the same nine fields, in the same order, that ComboGroup_Click gives
    // Data1, and layOutGrid addresses them by position.
    TDBGrid1 = makeGrid(body, "TDBGrid1",
                        {QStringLiteral("izberi"), QStringLiteral("grupa"), QStringLiteral("name"),
                         QStringLiteral("tvgname"), QStringLiteral("tvgid"), QStringLiteral("logo"),
                         QStringLiteral("link"), QStringLiteral("broj"), QStringLiteral("type")},
                        Data1, twipsRect(120, 900, 7300, 5600));
    cmdExport_Selected_Group =
        makeButton(body, "cmdExport_Selected_Group", twipsRect(120, 6650, 2500, 450),
                   QStringLiteral("Export EPG to archive"));
    cmdExport_All_Groups =
        makeButton(body, "cmdExport_All_Groups", twipsRect(2750, 6650, 1800, 450),
                   QStringLiteral("Export all"));

    FrameArchive = makeBrownFrame(body, "FrameArchive", QStringLiteral("EPG archive"),
                                  twipsRect(7600, 60, 7300, 760));
    ComboGroup2 = makeList(FrameArchive, "ComboGroup2", twipsRect(150, 285, 3300, 360));
    cmd_Delete_Group = makeButton(FrameArchive, "cmd_Delete_Group", twipsRect(3600, 240, 1700, 450),
                                  QStringLiteral("Delete group"));
    cmdDelete_All_Group =
        makeButton(FrameArchive, "cmdDelete_All_Group", twipsRect(5400, 240, 1750, 450),
                   QStringLiteral("Delete all groups"));

    Data2 = new controls::DataSource(this);
    TDBGrid2 = makeGrid(body, "TDBGrid2",
                        {QStringLiteral("izberi"), QStringLiteral("grupa"), QStringLiteral("name"),
                         QStringLiteral("tvgname"), QStringLiteral("tvgid"),
                         QStringLiteral("tvg_country"), QStringLiteral("tvg_language")},
                        Data2, twipsRect(7600, 900, 7300, 5600));
    // Column 0 (izberi) is the archive grid's tick column. Qt's own context menu is turned off, so
    // the Mouse_Button handler in wireCommands opens mnuEPG instead.
    TDBGrid2->setTickColumn(0);
    TDBGrid2->view()->setContextMenuPolicy(Qt::PreventContextMenu);
    cmdImport_Channel = makeButton(body, "cmdImport_Channel", twipsRect(7600, 6650, 1800, 450),
                                   QStringLiteral("Import channel"));
    cmdImport_All_Groups =
        makeButton(body, "cmdImport_All_Groups", twipsRect(9500, 6650, 2300, 450),
                   QStringLiteral("Import all channels"));
    cmdExit =
        makeButton(body, "cmdExit", twipsRect(13200, 6650, 1700, 450), QStringLiteral("Exit"));
}

void EPG_Editor::Nastavitve_Grida() {
    layOutGrid(TDBGrid1, false);
}

void EPG_Editor::Nastavitve_Grida_Arhiv() {
    layOutGrid(TDBGrid2, true);
}

// The cell font comes from [Fonts] 1 and 2, falling back to Arial and 10. For example, a size text
// of "abc" or "0" gives 10.
void EPG_Editor::layOutGrid(controls::DataGrid* grid, bool archive) {
    const auto main = [](int key) { return window_kit::languageText(QStringLiteral("Main"), key); };
    QString family = window_kit::languageText(QStringLiteral("Fonts"), 1);
    if (family.isEmpty())
        family = QStringLiteral("Arial");
    bool sizeRead = false;
    double size = window_kit::languageText(QStringLiteral("Fonts"), 2).toDouble(&sizeRead);
    if (!sizeRead || size <= 0)
        size = 10;

    // The heading and footer fonts are fixed and do not follow the language file.
    grid->setHeadingFont(window_kit::designFont(QStringLiteral("Verdana"), 9), 1.3);
    grid->setFooterFont(window_kit::designFont(QStringLiteral("Arial"), 10), 1.3);
    grid->setFooterVisible(true);
    grid->setCellFontFamily(window_kit::designFont(family, size).family());
    grid->view()->setSelectionBehavior(QAbstractItemView::SelectRows);

    struct Column {
        QString caption;
        int width;
        bool visible;
        QColor background;
    };
    const QColor white(255, 255, 255);
    const QColor grey(248, 248, 248);
    // Each entry styles the grid column at the same position: seven for the archive and nine for
    // the playlist, the same counts as the field lists in buildLayout. A zero width together with
    // visible false hides a column. An invalid QColor leaves the background unchanged.
    const QList<Column> columns =
        archive ? QList<Column>{{QStringLiteral("sel."), 300, tickColumnShown_, QColor()},
                                {QString(), 0, false, QColor()},
                                {main(30), 2300, true, white},
                                {main(31), 2300, true, grey},
                                {QStringLiteral("EPG ID"), 1900, true, grey},
                                {QString(), 0, false, QColor()},
                                {QString(), 0, false, QColor()}}
                : QList<Column>{{QStringLiteral("sel."), 0, false, QColor()},
                                {QString(), 0, false, QColor()},
                                {main(30), 2400, true, white},
                                {main(31), 2400, true, grey},
                                {QStringLiteral("EPG ID"), 2000, true, grey},
                                {QStringLiteral("Logo"), 4000, false, QColor(249, 249, 249)},
                                {QStringLiteral("Link"), 7000, false, QColor(220, 230, 240)},
                                {QString(), 0, false, QColor()},
                                {QString(), 0, false, QColor()}};
    for (int column = 0; column < columns.size(); ++column) {
        const Column& look = columns.at(column);
        grid->setColumnCaption(column, look.caption);
        grid->setColumnWidthTwips(column, look.width);
        grid->setColumnVisible(column, look.visible);
        if (look.background.isValid())
            grid->setColumnBackground(column, look.background);
        grid->setColumnFontSize(column, size);
        // Every column is read-only, so the grid never edits a cell in place.
        grid->setColumnReadOnly(column, true);
    }
    grid->setColumnAlignment(0, Qt::AlignCenter);
    if (!archive) {
        grid->setColumnAlignment(5, Qt::AlignLeft | Qt::AlignVCenter);
        grid->setColumnAlignment(6, Qt::AlignLeft | Qt::AlignVCenter);
    }
    // The footer counts the rows of the grid's own data source. For example, 12 rows give "( 12 )
    // channels" under column 2.
    const int rows = grid->dataSource()->RecordCount();
    grid->setColumnFooter(2, QStringLiteral("( %1 )  channels").arg(rows));
}

void EPG_Editor::closeEvent(QCloseEvent* event) {
    // closing_ makes the refresh, the main window's return and the closed signal run once, even if
    // close is called again. The event is always accepted.
    if (!closing_) {
        closing_ = true;
        // "Import all channels" and the per-channel import wrote tvg-ids, names and
        // tvg-names into the playlist: the main window shows them when it comes back.
        host_.playlist().refreshChannels();
        host_.showMainWindow();
        emit closed();
    }
    event->accept();
}
