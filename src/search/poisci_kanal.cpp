// The channel search window's controls, their places and captions, the channel menu and
// its group submenus, and the grid layout.
#include "search/poisci_kanal.h"

#include "controls/drawn_button_pictures.h"
#include "controls/twips.h"
#include "store/database.h"
#include "store/playlist_queries.h"
#include "window_kit/fonts.h"
#include "window_kit/form_building.h"
#include "window_kit/texts.h"
#include "window_kit/window_placement.h"

#include <QCloseEvent>
#include <QTimer>

using controls::twipsRect;
using window_kit::makeButton;

namespace {

QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

QString padded(const QString& text) {
    return QStringLiteral(" ") + text + QStringLiteral(" ");
}

// The grid's columns, bound to these Playlist fields in this order.
const QStringList kColumns{
    QStringLiteral("izberi"),      QStringLiteral("grupa"),       QStringLiteral("name"),
    QStringLiteral("tvgname"),     QStringLiteral("tvgid"),       QStringLiteral("logo"),
    QStringLiteral("link"),        QStringLiteral("broj"),        QStringLiteral("type"),
    QStringLiteral("tvg_country"), QStringLiteral("tvg_language")};

} // namespace

Poisci_Kanal::Poisci_Kanal(window_kit::MainWindowHost& host, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), host_(host),
      search_(Funkcije::Main_Database()) {
    setObjectName(QStringLiteral("Poisci_Kanal"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Unlike the other tool windows it keeps what it freed for the next search window, as it
    // keeps the names it read: handed back, the next search's results would fault in every
    // page of the grid's row list afresh, and the grid would freeze while they arrive.
    setWindowTitle(QStringLiteral(" "));
    setFixedSize(controls::twipsSize(8400, 7650));
    menuBar = new QMenuBar(this);
    buildControls();
    buildMenus();
    Resize = new controls::AutoResize(this);
    window_kit::centreOnScreen(*this);
}

Poisci_Kanal::~Poisci_Kanal() = default;

void Poisci_Kanal::setPrompter(window_kit::WindowPrompter* prompter) {
    prompter_ = prompter ? prompter : &ownPrompter_;
}

void Poisci_Kanal::buildControls() {
    using Picture = controls::CommandPicture;
    Frame1 =
        window_kit::makeFrame(this, QStringLiteral("Frame1"), {}, twipsRect(120, 240, 5535, 735));
    lblIsci =
        window_kit::makeLabel(Frame1, QStringLiteral("lblIsci"), QStringLiteral("Potrazi program"),
                              twipsRect(120, 300, 1455, 255));
    lblIsci->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtNajdi = window_kit::makeTextBox(Frame1, QStringLiteral("txtNajdi"),
                                       twipsRect(1680, 240, 3135, 375));
    txtNajdi->setFont(window_kit::designFont(QStringLiteral("MS Sans Serif"), 9.75));
    cmdPlay = makeButton(Frame1, QStringLiteral("cmdPlay"), twipsRect(4920, 240, 495, 375), {},
                         {QStringLiteral("Play"), Picture::Play});

    Frame8 = window_kit::makeFrame(this, QStringLiteral("Frame8"), QStringLiteral("Restore"),
                                   twipsRect(5760, 240, 2535, 735));
    cmdChannel_undo2 =
        makeButton(Frame8, QStringLiteral("cmdChannel_undo2"), twipsRect(240, 240, 375, 375), {},
                   {QStringLiteral("Restore original playlist"), Picture::RestoreOriginal});
    cmdChannel_undo2->setToolTip(QStringLiteral(" Restore original playlist "));
    cmdSave = makeButton(Frame8, QStringLiteral("cmdSave"), twipsRect(1080, 240, 375, 375), {},
                         {QStringLiteral("Save backup"), Picture::SaveToBackup});
    cmdSave->setToolTip(QStringLiteral(" Save backup "));
    cmdLast_undo =
        makeButton(Frame8, QStringLiteral("cmdLast_undo"), twipsRect(1920, 240, 375, 375), {},
                   {QStringLiteral("Restore backup"), Picture::RestoreBackup});

    // The exit button's frame never shows; the menu bar's Exit and the close box close.
    QGroupBox* hidden =
        window_kit::makeFrame(this, QStringLiteral("Frame3"), {}, twipsRect(0, 0, 1575, 615));
    cmdExit = makeButton(hidden, QStringLiteral("cmdExit"), twipsRect(0, 120, 1455, 375),
                         QStringLiteral("Exit"));
    hidden->setVisible(false);

    Data1 = new controls::DataSource(this);
    controls::RecordSource source;
    source.connection = QString::fromLatin1(Funkcije::kMainConnection);
    source.table = QStringLiteral("Playlist");
    source.fields = {QStringLiteral("izberi"),  QStringLiteral("grupa"), QStringLiteral("name"),
                     QStringLiteral("tvgname"), QStringLiteral("broj"),  QStringLiteral("link")};
    Data1->setRecordSource(source);
    TDBGrid1 = window_kit::makeGrid(this, QStringLiteral("TDBGrid1"), kColumns, Data1,
                                    twipsRect(120, 1080, 8055, 5895));
    TDBGrid1->setTickColumn(0);

    connect(txtNajdi, &QLineEdit::textChanged, this, &Poisci_Kanal::txtNajdi_Change);
    connect(cmdPlay, &controls::Gumb::Click, this, &Poisci_Kanal::cmdPlay_Click);
    connect(cmdChannel_undo2, &controls::Gumb::Click, this, &Poisci_Kanal::cmdChannel_undo2_Click);
    connect(cmdSave, &controls::Gumb::Click, this, &Poisci_Kanal::cmdSave_Click);
    connect(cmdLast_undo, &controls::Gumb::Click, this, &Poisci_Kanal::cmdLast_undo_Click);
    connect(cmdExit, &controls::Gumb::Click, this, &QWidget::close);
    connect(TDBGrid1, &controls::DataGrid::Row_Change, this, &Poisci_Kanal::rowChanged);
    connect(TDBGrid1, &controls::DataGrid::Column_Toggle, this, [this](int column, qint64 rowid) {
        // The tick is saved at once, in the row the user clicked. Names and groups stay,
        // so the search keeps its copy of them.
        if (column == 0 && (rowid >= 0 || currentRowid() >= 0)) {
            const bool current = search_.isCurrent();
            Data1->toggleTick(rowid);
            if (current)
                search_.keepAfterOwnChange();
        }
    });
    connect(TDBGrid1, &controls::DataGrid::Mouse_Button, this,
            [this](int button, Qt::KeyboardModifiers, QPoint at) {
                if (button == Qt::RightButton && hasResult())
                    mChannel->popup(at);
            });
}

void Poisci_Kanal::buildMenus() {
    mChannel = menuBar->addMenu(QStringLiteral("Channels"));
    mChannel->setObjectName(QStringLiteral("mChannel"));
    mnuCopy_to_group = mChannel->addMenu(QStringLiteral("Copy to group"));
    mnuCopy_to_group->setObjectName(QStringLiteral("mnuCopy_to_group"));
    mChannel->addSeparator();
    mnuMoveToGroup = mChannel->addMenu(QStringLiteral("Move to group"));
    mnuMoveToGroup->setObjectName(QStringLiteral("mnuMoveToGroup"));
    // Every group in number order, after the placeholder "...", which carries no data.
    for (QMenu* menu : {mnuMoveToGroup, mnuCopy_to_group}) {
        menu->addAction(QStringLiteral("..."));
        groupMenus_.push_back(new window_kit::GroupMenu(
            menu, [] { return store::namedGroupsByNumber(Funkcije::Main_Database()); }));
    }
    mnuMulitiselect_move_to_group = mChannel->addAction(QStringLiteral("Multiselect move or copy"));
    mnuMulitiselect_move_to_group->setObjectName(QStringLiteral("mnuMulitiselect_move_to_group"));
    c2 = mChannel->addSeparator();
    c2->setVisible(false);
    mnuDisable_multiselect_mode = mChannel->addAction(QStringLiteral("Disable multiselect mode"));
    mnuDisable_multiselect_mode->setObjectName(QStringLiteral("mnuDisable_multiselect_mode"));
    mnuDisable_multiselect_mode->setVisible(false);
    mnuExit = menuBar->addAction(QStringLiteral("Exit"));
    mnuExit->setObjectName(QStringLiteral("mnuExit"));

    connect(mnuMulitiselect_move_to_group, &QAction::triggered, this,
            &Poisci_Kanal::selectionModeOn);
    connect(mnuDisable_multiselect_mode, &QAction::triggered, this,
            &Poisci_Kanal::selectionModeOff);
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    // "..." names no group and does nothing.
    connect(groupMenus_[0], &window_kit::GroupMenu::chosen, this,
            [this](int element, const QString& group) {
                if (element > 0)
                    moveToGroup(group);
            });
    connect(groupMenus_[1], &window_kit::GroupMenu::chosen, this,
            [this](int element, const QString& group) {
                if (element > 0)
                    copyToGroup(group);
            });
}

void Poisci_Kanal::Load() {
    Nastavitve_Grida();
    Prevedi();
    Kreiraj_Meni();
    // The names are read once the window has shown its first frame (or a key came first), so
    // no keystroke waits for them and reading a million names does not hold back the window
    // itself.
    namesDue_ = true;
}

void Poisci_Kanal::Kreiraj_Meni() {
    // Filled when next opened; the group list may run to tens of thousands.
    for (window_kit::GroupMenu* menu : groupMenus_)
        menu->markStale();
}

void Poisci_Kanal::Prevedi() {
    if (window_kit::languageFileName().isEmpty())
        return; // the design captions stay
    lblIsci->setText(mainText(54));
    cmdExit->setCaption(mainText(29));
    cmdExit->setToolTip(padded(mainText(29)));
    Frame8->setTitle(window_kit::languageText(QStringLiteral("Channel"), 6));
    mChannel->setTitle(mainText(5));
    mnuCopy_to_group->setTitle(mainText(106));
    mnuMoveToGroup->setTitle(mainText(4));
    mnuMulitiselect_move_to_group->setText(mainText(68));
    mnuDisable_multiselect_mode->setText(mainText(69));
    mnuExit->setText(mainText(29));
}

void Poisci_Kanal::Nastavitve_Grida() {
    TDBGrid1->setCellFontFamily(QStringLiteral("Verdana"));
    TDBGrid1->setHeadingFont(window_kit::designFont(QStringLiteral("Verdana"), 9), 1.3);
    for (int column = 0; column < TDBGrid1->columnCount(); ++column) {
        TDBGrid1->setColumnVisible(column, column == 1 || column == 2);
        TDBGrid1->setColumnReadOnly(column, true);
    }
    TDBGrid1->setColumnWidthTwips(0, 0);
    TDBGrid1->setColumnCaption(0, QStringLiteral("select"));
    TDBGrid1->setColumnAlignment(0, Qt::AlignCenter);
    TDBGrid1->setColumnWidthTwips(1, 3200);
    // The heading borrows the menu caption, without its keyboard marker.
    TDBGrid1->setColumnCaption(1, mainText(10).remove(QLatin1Char('&')));
    TDBGrid1->setColumnWidthTwips(2, 3800);
    TDBGrid1->setColumnCaption(2, mainText(30));
}

void Poisci_Kanal::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    // After the paint pass: the frame reaches the screen before the read begins.
    if (namesDue_)
        QTimer::singleShot(0, this, &Poisci_Kanal::startNameRead);
}

void Poisci_Kanal::startNameRead() {
    if (!namesDue_)
        return;
    namesDue_ = false;
    // The read runs beside the window, so keys typed meanwhile show at once; their search
    // runs when the names have arrived.
    if (!search_.startReading(this, [this] { namesArrived(); }))
        search_.prepare();
}

void Poisci_Kanal::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        closing_ = true;
        host_.showMainWindow();
        emit closed();
    }
    event->accept();
}
