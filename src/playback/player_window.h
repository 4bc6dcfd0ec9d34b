#pragma once

#include "controls/data_grid.h"
#include "controls/data_source.h"
#include "controls/drawn_button.h"
#include "playback/media_player.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace window_kit {
class GroupNamesModel;
}

class QCloseEvent;

namespace playback {

class PlayerControls;
class VideoSurface;

// The player window: the channels of one group on the left, the picture on the right.
// Whatever channel becomes the list's current row plays, and the caption names it. The
// window is opened for one channel and shows the window that opened it again when it
// closes; a new opening makes a new window.
class Player : public QWidget {
    Q_OBJECT
public:
    explicit Player(std::unique_ptr<MediaPlayer> media, QWidget* parent = nullptr);
    ~Player() override;

    // The entry point of every opener: plays the channel with this row id of the playlist
    // in the list of its group. `selectedGroup` is preselected in the group list (the group
    // the opener last showed); `opener` is hidden now and shown again when the player
    // closes (none: nothing is shown then); an opener that is a window_kit::DialogCaller
    // reads its lists again first when a channel was deleted or renamed here. An unknown
    // channel opens an empty list.
    void openChannel(qint64 channelRowid, const QString& selectedGroup, QWidget* opener);

    void Nastavitve_Grida();
    void Napuni_Kombo_Group();
    void Postavi_Poziciju_Group(const QString& xGrupa);
    // Shows the group the group list names, from its first channel.
    void ComboGroup_Click();
    void cmdPlay_Click();
    void cmdZac_P_Click();
    void cmdNaz_P_Click();
    void cmdNap_P_Click();
    void cmdKonec_P_Click();
    void cmdChannel_delete_Click();

    MediaPlayer& media() const { return *media_; }

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QComboBox* ComboGroup = nullptr;
    // The group list's entries, shared by the box's list: read once per fill, however long.
    window_kit::GroupNamesModel* groupNames_ = nullptr;
    controls::Gumb *cmdZac_P, *cmdNaz_P, *cmdNap_P, *cmdKonec_P, *cmdPlay, *cmdChannel_delete;
    controls::DataGrid* TDBGrid1 = nullptr;
    controls::DataSource* Data1 = nullptr;
    VideoSurface* VLCPlugin21 = nullptr; // the picture
    PlayerControls* controls() const { return controls_; }

signals:
    // A channel was deleted or renamed here: the windows that list channels read them again.
    void channelsChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void showGroup(const QVariant& group);
    void rowChange();
    void playCurrentRow();
    void moveTo(int row);
    void noteChannelsChanged();

    std::unique_ptr<MediaPlayer> media_;
    PlayerControls* controls_ = nullptr;
    QPointer<QWidget> opener_;
    bool channelsChanged_ = false; // the opener reads its lists again when it returns
};

} // namespace playback
