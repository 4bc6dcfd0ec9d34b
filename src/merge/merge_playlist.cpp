// The merge window's controls, their places and captions, its grids, and how it opens and
// closes.
#include "merge/merge_playlist.h"

#include "controls/drawn_button_designs.h"
#include "controls/drawn_button_pictures.h"
#include "controls/twips.h"
#include "store/database.h"
#include "store/group_list_order.h"
#include "store/playlist_queries.h"
#include "store/sql.h"
#include "window_kit/fonts.h"
#include "window_kit/form_building.h"
#include "window_kit/group_grid_layout.h"
#include "window_kit/window_placement.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include <optional>

using window_kit::makeButton;
using window_kit::makeLabel;

using controls::twipsRect;

namespace {

// Builds one group grid. Both grids come from here, so the left and right columns stay alike; the
// five column names must match the fields that bindGrid binds, in the same order.
controls::DataGrid* makeGroupGrid(QWidget* parent, const char* name, controls::DataSource* data,
                                  const QRect& place) {
    auto* grid = new controls::DataGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setColumns({QStringLiteral("izberi"), QStringLiteral("grupa"), QStringLiteral("type"),
                      QStringLiteral("count"), QStringLiteral("broj")});
    grid->setDataSource(data);
    grid->setGeometry(place);
    return grid;
}

} // namespace

// The hints give a title bar that has a close box only. Closing always runs through closeEvent
// below, so a load or a merge can refuse it.
Merge_Playlist::Merge_Playlist(window_kit::MainWindowHost& host, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      host_(host) {
    setObjectName(QStringLiteral("Merge_Playlist"));
    // After a close is accepted the widget deletes itself, so a pointer to the window is not valid
    // after closed() has been emitted.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Merge two playlist"));
    resize(controls::twipsSize(12630, 8475));
    // buildLayout must run before wireCommands, because wireCommands connects to the buttons it
    // creates; AutoResize is made once all children exist.
    buildLayout();
    wireCommands();
    Resize = new controls::AutoResize(this);
    // This runs after resize, so the window is centred at its final size.
    window_kit::centreOnScreen(*this);
}

Merge_Playlist::~Merge_Playlist() = default;

void Merge_Playlist::setPrompter(window_kit::WindowPrompter* prompter) {
    // A null prompter brings back the window's own one, so prompter_ is never null.
    prompter_ = prompter ? prompter : &ownPrompter_;
}

void Merge_Playlist::buildLayout() {
    using Picture = controls::CommandPicture;
    const controls::OleColor grey = controls::kBackGrey;

    Label2 = makeLabel(this, "Label2", QStringLiteral("PLAYLIST  1 ( loaded playlist )"),
                       twipsRect(120, 150, 4200, 300));
    cmdChannel_undo2 =
        makeButton(this, "cmdChannel_undo2", twipsRect(4800, 80, 435, 375), {},
                   {QStringLiteral("Restore original playlist"), Picture::RestoreOriginal, grey});
    cmdSave = makeButton(this, "cmdSave", twipsRect(5300, 80, 435, 375), {},
                         {QStringLiteral("Save backup"), Picture::SaveToBackup, grey});
    cmdLast_undo = makeButton(this, "cmdLast_undo", twipsRect(5800, 80, 435, 375), {},
                              {QStringLiteral("Restore backup"), Picture::RestoreBackup, grey});
    Label3 = makeLabel(this, "Label3", QStringLiteral("Select second playlist"),
                       twipsRect(6600, 150, 4200, 300));
    Label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label4 = makeLabel(this, "Label4", QStringLiteral(">>"), twipsRect(10900, 150, 400, 300));
    cmdOpen = makeButton(this, "cmdOpen", twipsRect(11460, 80, 435, 375), {},
                         {QStringLiteral("Select second playlist"), Picture::OpenPlaylist, grey});

    Data1 = new controls::DataSource(this);
    Data2 = new controls::DataSource(this);
    // Each grid is 6080 twips wide: the left one spans 120 to 6200 and the right one 6360 to
    // 12440, which is also where Frame1 ends (120 + 12320).
    TDBGrid1 = makeGroupGrid(this, "TDBGrid1", Data1, twipsRect(120, 600, 6080, 6600));
    TDBGrid2 = makeGroupGrid(this, "TDBGrid2", Data2, twipsRect(6360, 600, 6080, 6600));

    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::StyledPanel);
    Frame1->setGeometry(twipsRect(120, 7320, 12320, 700));
    // cmdMerge and cmdIzlaz are children of Frame1, so their rectangles are measured from the
    // frame, not from the window.
    cmdMerge =
        makeButton(Frame1, "cmdMerge", twipsRect(8200, 140, 1700, 420), QStringLiteral(" Merge"),
                   {QString(), std::nullopt, controls::kBackYellow});
    cmdIzlaz =
        makeButton(Frame1, "cmdIzlaz", twipsRect(10400, 140, 1700, 420), QStringLiteral("Cancel"),
                   {QString(), std::nullopt, controls::kBackYellow});

    // The loading panel holds the wait text, the counter, the current group and channel, and its
    // own Cancel. It stays hidden until showPanel.
    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setAutoFillBackground(true);
    Picture1->setGeometry(twipsRect(2115, 2500, 8400, 2300));
    Label1 = makeLabel(Picture1, "Label1", QStringLiteral("Please wait. Playlist is loading..."),
                       twipsRect(240, 200, 6000, 360));
    Label1->setFont(window_kit::designFont(QStringLiteral("Arial"), 12));
    LabelStevec =
        makeLabel(Picture1, "LabelStevec", QStringLiteral("0"), twipsRect(6400, 200, 1700, 360));
    LabelStevec->setStyleSheet(QStringLiteral("color: red"));
    // Both edits are read-only; only progress() writes to them during a load.
    txtIme_Grupe = new QLineEdit(Picture1);
    txtIme_Grupe->setObjectName(QStringLiteral("txtIme_Grupe"));
    txtIme_Grupe->setReadOnly(true);
    txtIme_Grupe->setGeometry(twipsRect(240, 700, 7900, 340));
    txtIme_Kanala = new QLineEdit(Picture1);
    txtIme_Kanala->setObjectName(QStringLiteral("txtIme_Kanala"));
    txtIme_Kanala->setReadOnly(true);
    txtIme_Kanala->setGeometry(twipsRect(240, 1120, 7900, 340));
    cmdStop_Find =
        makeButton(Picture1, "cmdStop_Find", twipsRect(6600, 1600, 1540, 420),
                   QStringLiteral("Cancel"), {QString(), std::nullopt, controls::kBackWhite});
    Picture1->hide();
}

void Merge_Playlist::wireCommands() {
    connect(cmdOpen, &controls::Gumb::Click, this, &Merge_Playlist::cmdOpen_Click);
    connect(cmdMerge, &controls::Gumb::Click, this, &Merge_Playlist::cmdMerge_Click);
    connect(cmdStop_Find, &controls::Gumb::Click, this, &Merge_Playlist::cmdStop_Find_Click);
    // Cancel calls close(), so it passes the same checks in closeEvent as the close box.
    connect(cmdIzlaz, &controls::Gumb::Click, this, &QWidget::close);
    connect(cmdChannel_undo2, &controls::Gumb::Click, this,
            &Merge_Playlist::cmdChannel_undo2_Click);
    connect(cmdSave, &controls::Gumb::Click, this, &Merge_Playlist::cmdSave_Click);
    connect(cmdLast_undo, &controls::Gumb::Click, this, &Merge_Playlist::cmdLast_undo_Click);
}

// The side tables are emptied before binding, so the right grid starts with no rows even after an
// earlier merge window.
void Merge_Playlist::Form_Load() {
    // Whatever an earlier merge window left in the side tables goes.
    const QSqlDatabase db = Funkcije::Main_Database();
    const store::TablePair second = store::tables::second();
    store::execute(db, QStringLiteral("DELETE FROM %1").arg(second.groups));
    store::execute(db, QStringLiteral("DELETE FROM %1").arg(second.channels));
    bindGrid(Data1, store::tables::live().groups);
    bindGrid(Data2, second.groups);
    refreshLeft();
    refreshRight();
}

void Merge_Playlist::bindGrid(controls::DataSource* source, const QString& table) {
    controls::RecordSource records;
    records.connection = QString::fromLatin1(Funkcije::kMainConnection);
    records.table = table;
    records.fields = {QStringLiteral("izberi"), QStringLiteral("grupa"), QStringLiteral("type"),
                      QStringLiteral("count"), QStringLiteral("broj")};
    // Both grids use the shared group-list order, so their rows appear in the same sequence.
    records.orderBy = QString(store::kGroupListOrder);
    source->setRecordSource(records);
}

void Merge_Playlist::refreshLeft() {
    // Refresh comes first: the layout step reads RecordCount, which must already reflect the new
    // rows.
    Data1->Refresh();
    Nastavitve_Grida();
}

void Merge_Playlist::refreshRight() {
    Data2->Refresh();
    Nastavitve_Grida2();
}

void Merge_Playlist::Nastavitve_Grida() {
    // The left grid is sized from its own row count and the channel count of the live tables; the
    // right grid does the same with the second tables.
    window_kit::layOutGroupGrid(TDBGrid1, 3400, Data1->RecordCount(),
                                store::channelCount(Funkcije::Main_Database()));
}

void Merge_Playlist::Nastavitve_Grida2() {
    window_kit::layOutGroupGrid(
        TDBGrid2, 3400, Data2->RecordCount(),
        store::channelCount(Funkcije::Main_Database(), store::tables::second()));
}

void Merge_Playlist::setCommandsEnabled(bool enabled) {
    // cmdStop_Find is left out of this set, so the panel's Cancel stays usable while the other
    // commands are disabled during a load.
    for (QWidget* command :
         {static_cast<QWidget*>(cmdOpen), static_cast<QWidget*>(cmdMerge),
          static_cast<QWidget*>(cmdIzlaz), static_cast<QWidget*>(cmdChannel_undo2),
          static_cast<QWidget*>(cmdSave), static_cast<QWidget*>(cmdLast_undo)})
        command->setEnabled(enabled);
}

void Merge_Playlist::showPanel() {
    // Centres the panel in the window. For example, a width of 800 and a panel of 560 give x =
    // (800 − 560) / 2 = 120. qMax keeps it at 0 when the panel is wider than the window.
    Picture1->move(qMax(0, (width() - Picture1->width()) / 2),
                   qMax(0, (height() - Picture1->height()) / 2));
    // The texts are reset on each show, since the previous load left its last count and caption
    // behind.
    Label1->setText(QStringLiteral("Please wait. Playlist is loading..."));
    LabelStevec->setText(QStringLiteral("0"));
    Picture1->show();
    Picture1->raise();
    // The grids are hidden while the panel is up and shown again by hidePanel.
    TDBGrid1->hide();
    TDBGrid2->hide();
}

void Merge_Playlist::hidePanel() {
    Picture1->hide();
    TDBGrid1->show();
    TDBGrid2->show();
}

void Merge_Playlist::closeEvent(QCloseEvent* event) {
    // During a load the close is deferred. Open_Playlist sees closeWanted_ after the reader
    // returns and closes the window from a zero-time timer.
    if (loading_) {
        // The close box during a load acts as the panel's Cancel; the window closes once
        // the rows read so far are stored.
        stopLoading_ = true;
        closeWanted_ = true;
        event->ignore();
        return;
    }
    // During a merge the close is refused without a message; Merge closes the window itself once
    // it succeeds.
    if (busy_) {
        event->ignore();
        return;
    }
    // The main window is shown again and closed() is emitted before the event is accepted, so
    // listeners run while this widget still exists.
    host_.showMainWindow();
    emit closed();
    event->accept();
}
