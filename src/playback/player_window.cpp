/*
 * A tool window that plays the channels of one group: a group list, navigation buttons, a grid of
 * channel names over the live channels table, and a video surface with PlayerControls under it.
 * Playback follows the grid's current row: every move of the data source's position raises
 * Row_Change, which plays that row's link, so the navigation buttons only move the position.
 * openChannel fills the group list, shows the channel's group, hides the opening window and moves
 * to the channel. Deleting or renaming a channel emits channelsChanged and sets a flag; closing
 * stops playback, lets the opener refresh its lists when the flag is set, and shows the opener
 * again.
 */
#include "playback/player_window.h"

#include "controls/twips.h"
#include "editing/session.h"
#include "playback/player_controls.h"
#include "playback/stream_address.h"
#include "playback/window_parts.h"
#include "store/database.h"
#include "store/playlist_queries.h"
#include "store/sql.h"
#include "store/table_names.h"
#include "window_kit/fonts.h"
#include "window_kit/group_names_model.h"
#include "window_kit/texts.h"
#include "window_kit/window_hosts.h"
#include "window_kit/window_placement.h"

#include <QCloseEvent>
#include <QSqlQuery>

namespace playback {
namespace {

// The name column: the only one shown in the grid and the only one editable.
constexpr int kNameColumn = 2;

} // namespace

Player::Player(std::unique_ptr<MediaPlayer> media, QWidget* parent)
    : QWidget(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      media_(std::move(media)) {
    setObjectName(QStringLiteral("Player"));
    buildLayout();
    // VLCPlugin21 exists only once buildLayout has run, so the picture can be attached only after
    // it.
    media_->setVideoSurface(VLCPlugin21->picture());
    // Deletes and in-list renames both go through channelsChanged, so this one connection records
    // either for closeEvent.
    connect(this, &Player::channelsChanged, this, &Player::noteChannelsChanged);
}

Player::~Player() = default;

void Player::buildLayout() {
    using controls::twipsRect;
    setFixedSize(controls::twipsSize(15480 - 120, 8325 - 390));
    window_kit::centreOnScreen(*this);

    Frame2 = new QGroupBox(QStringLiteral("Select group"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(twipsRect(120, 120, 3615, 735));
    Frame2->setStyleSheet(QStringLiteral("QGroupBox { color: #804000; }"));
    ComboGroup = new QComboBox(Frame2);
    ComboGroup->setObjectName(QStringLiteral("ComboGroup"));
    ComboGroup->setGeometry(twipsRect(120, 240, 3375, 360));
    ComboGroup->setFont(window_kit::designFont(QStringLiteral("MS Sans Serif"), 9.75));
    // Only choosing an entry shows a group, never a programmatic change of the entry.
    connect(ComboGroup, &QComboBox::activated, this, [this] { ComboGroup_Click(); });

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsRect(120, 840, 3615, 735));
    cmdZac_P = pictureButton(Frame1, "cmdZac_P", controls::CommandPicture::MoveToTop,
                             QStringLiteral("First channel"));
    cmdNaz_P = pictureButton(Frame1, "cmdNaz_P", controls::CommandPicture::MoveUp,
                             QStringLiteral("Previous channel"));
    cmdNap_P = pictureButton(Frame1, "cmdNap_P", controls::CommandPicture::MoveDown,
                             QStringLiteral("Next channel"));
    cmdKonec_P = pictureButton(Frame1, "cmdKonec_P", controls::CommandPicture::MoveToBottom,
                               QStringLiteral("Last channel"));
    cmdPlay = pictureButton(Frame1, "cmdPlay", controls::CommandPicture::Play,
                            QStringLiteral("Play channel again"));
    cmdChannel_delete = pictureButton(Frame1, "cmdChannel_delete", controls::CommandPicture::Delete,
                                      QStringLiteral("Delete channel"));
    cmdZac_P->setGeometry(twipsRect(120, 240, 375, 375));
    cmdNaz_P->setGeometry(twipsRect(600, 240, 375, 375));
    cmdNap_P->setGeometry(twipsRect(1080, 240, 375, 375));
    cmdKonec_P->setGeometry(twipsRect(1560, 240, 375, 375));
    cmdPlay->setGeometry(twipsRect(2040, 240, 615, 375));
    cmdChannel_delete->setGeometry(twipsRect(2760, 240, 375, 375));
    // The play button keeps the arrow pointer; its neighbours show the hand.
    cmdPlay->setHandPointer(false);
    connect(cmdZac_P, &controls::Gumb::Click, this, &Player::cmdZac_P_Click);
    connect(cmdNaz_P, &controls::Gumb::Click, this, &Player::cmdNaz_P_Click);
    connect(cmdNap_P, &controls::Gumb::Click, this, &Player::cmdNap_P_Click);
    connect(cmdKonec_P, &controls::Gumb::Click, this, &Player::cmdKonec_P_Click);
    connect(cmdPlay, &controls::Gumb::Click, this, &Player::cmdPlay_Click);
    connect(cmdChannel_delete, &controls::Gumb::Click, this, &Player::cmdChannel_delete_Click);

    Data1 = new controls::DataSource(this);
    TDBGrid1 = new controls::DataGrid(this);
    TDBGrid1->setObjectName(QStringLiteral("TDBGrid1"));
    TDBGrid1->setGeometry(twipsRect(120, 1680, 3615, 6495));
    TDBGrid1->setColumns(
        QString::fromLatin1(store::tables::kChannelColumns).split(QLatin1Char(',')));
    TDBGrid1->setDataSource(Data1);
    TDBGrid1->setFooterVisible(false);
    TDBGrid1->setRecordSelectors(false);
    TDBGrid1->setColumnEditable(kNameColumn, true);
    connect(TDBGrid1, &controls::DataGrid::Row_Change, this, &Player::rowChange);
    // A name edited in the list is in the store at once; the other lists follow it.
    connect(Data1->model(), &QAbstractItemModel::dataChanged, this, &Player::channelsChanged);

    VLCPlugin21 = makeVideoSurface(*media_, this);
    controls_ = new PlayerControls(*media_, this);
    placeUnderPicture(VLCPlugin21, controls_, twipsRect(3840, 120, 11535, 8055 - 390));
}

// Hides every column but the name column and styles it; it runs again after each Refresh of Data1.
void Player::Nastavitve_Grida() {
    TDBGrid1->setRowHeightTwips(250);
    TDBGrid1->setHeadingFont(window_kit::designFont(QStringLiteral("Verdana"), 9), 1.3);
    for (int c = 0; c < TDBGrid1->columnCount(); ++c)
        TDBGrid1->setColumnVisible(c, c == kNameColumn);
    // The column shows the channel's name, so its heading is the name column's text.
    TDBGrid1->setColumnCaption(kNameColumn, window_kit::languageText(QStringLiteral("Main"), 30));
    TDBGrid1->setColumnWidthTwips(kNameColumn, 3300);
    TDBGrid1->setColumnFontSize(kNameColumn, 10);
}

// The names model is created once and then only refilled, so repeated calls keep the same model in
// the combo box.
void Player::Napuni_Kombo_Group() {
    if (groupNames_ == nullptr)
        groupNames_ = new window_kit::GroupNamesModel(this);
    groupNames_->setNames(store::groupNamesByNumberOnly(Funkcije::Main_Database()));
    window_kit::listGroupNames(ComboGroup, groupNames_);
}

// Matches without regard to case; with no match the index becomes -1 and the combo box shows no
// group.
void Player::Postavi_Poziciju_Group(const QString& xGrupa) {
    const QString wanted = xGrupa.toUpper();
    const QStringList& names = groupNames_ ? groupNames_->names() : QStringList();
    for (int i = 0; i < names.size(); ++i) {
        if (names.at(i).toUpper() == wanted) {
            ComboGroup->setCurrentIndex(i);
            return;
        }
    }
    ComboGroup->setCurrentIndex(-1);
}

void Player::openChannel(qint64 channelRowid, const QString& selectedGroup, QWidget* opener) {
    // The group list only preselects here: the list shows the channel's own group, so
    // the preselected group's first channel is never started in passing.
    Napuni_Kombo_Group();
    Postavi_Poziciju_Group(selectedGroup);

    const QVariant group =
        store::scalar(Funkcije::Main_Database(),
                      QStringLiteral("SELECT grupa FROM ") + store::tables::live().channels +
                          QStringLiteral(" WHERE rowid=?"),
                      {channelRowid});

    opener_ = opener;
    // The opener stays hidden while the player is open; closeEvent shows it again.
    if (opener)
        opener->hide();
    showGroup(group);
    show();
    // Moving to the channel's row raises Row_Change, which starts playback; when no row has that
    // rowid, nothing plays.
    for (int row = 0; row < Data1->RecordCount(); ++row) {
        if (Data1->model()->rowId(row) == channelRowid) {
            moveTo(row);
            break;
        }
    }
}

// Shows the channels whose grupa equals `group`, ordered by broj. ComboGroup_Click passes the
// combo box's text, and openChannel passes the value stored with the channel.
void Player::showGroup(const QVariant& group) {
    controls::RecordSource source;
    source.connection = QString::fromLatin1(Funkcije::kMainConnection);
    source.table = store::tables::live().channels;
    controls::pickRowsHolding(source, QStringLiteral("grupa"), group);
    source.orderBy = QStringLiteral("broj");
    Data1->setRecordSource(source);
    Data1->Refresh();
    Nastavitve_Grida();
}

void Player::ComboGroup_Click() {
    showGroup(ComboGroup->currentText());
}

// Every channel change goes through here: setting the position raises Row_Change, and rowChange
// plays the new row.
void Player::moveTo(int row) {
    Data1->setAbsolutePosition(row);
}

void Player::rowChange() {
    playCurrentRow();
}

void Player::playCurrentRow() {
    playAddress(*media_, Data1->field(QStringLiteral("link")));
    const QVariant name = Data1->field(QStringLiteral("name"));
    if (!name.isNull())
        setWindowTitle(name.toString());
}

void Player::cmdPlay_Click() {
    playCurrentRow();
}

// Nothing happens on an empty list or when the first row is already current.
void Player::cmdZac_P_Click() {
    if (Data1->RecordCount() != 0 && Data1->AbsolutePosition() > 0)
        moveTo(0);
}

void Player::cmdNaz_P_Click() {
    if (Data1->RecordCount() != 0 && Data1->AbsolutePosition() > 0)
        moveTo(Data1->AbsolutePosition() - 1);
}

// p below 0 means no current row. Example: with 5 rows, p 2 moves to 3 and p 4 does nothing.
void Player::cmdNap_P_Click() {
    const int p = Data1->AbsolutePosition();
    if (p >= 0 && p != Data1->RecordCount() - 1)
        moveTo(p + 1);
}

void Player::cmdKonec_P_Click() {
    const int p = Data1->AbsolutePosition();
    if (p >= 0 && p != Data1->RecordCount() - 1)
        moveTo(Data1->RecordCount() - 1);
}

void Player::cmdChannel_delete_Click() {
    // Playback stops before anything is deleted, and an empty list or no current row ends here
    // with playback stopped.
    media_->stop();
    media_->clear();
    const int position = Data1->AbsolutePosition();
    const qint64 rowid = position < 0 ? -1 : Data1->model()->rowId(position);
    if (rowid < 0)
        return;
    // The delete every window shares: the group closes the gap in its numbers and its
    // count follows, so no list shows a stale count afterwards.
    const editing::Session session(Funkcije::Main_Database());
    // Playback was cleared above, so a failed delete starts the same row again.
    if (!session.deleteChannels({rowid})) {
        // Nothing was deleted: the channel plays on.
        playCurrentRow();
        return;
    }
    Data1->Refresh();
    Nastavitve_Grida();
    // The channel that followed the deleted one plays; after the last one, the new last.
    if (Data1->RecordCount() > 0)
        moveTo(qMin(position, Data1->RecordCount() - 1));
    emit channelsChanged();
}

void Player::noteChannelsChanged() {
    channelsChanged_ = true;
}

// Stops and clears playback on every close, whether or not an opener was given.
void Player::closeEvent(QCloseEvent* event) {
    media_->stop();
    media_->clear();
    if (opener_) {
        // The opener lists what the player deleted or renamed before it is seen again.
        if (channelsChanged_) {
            // Only an opener that is a window_kit::DialogCaller refreshes its lists; any other
            // opener is just shown again.
            if (auto* caller = dynamic_cast<window_kit::DialogCaller*>(opener_.data()))
                caller->refreshLists();
        }
        opener_->show();
    }
    event->accept();
}

} // namespace playback
