#pragma once

#include "controls/data_grid.h"
#include "controls/data_source.h"
#include "controls/drawn_button.h"
#include "playback/test_request.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <chrono>

class QCloseEvent;

namespace window_kit {
class GroupNamesModel;
class WindowPrompter;
} // namespace window_kit

namespace playback {

// The link-check window: one group's channels at a time. "Check broken links" walks the
// group from its first channel to its last, resting on each; "Delete broken channels"
// deletes every ticked channel of the playlist; the test button posts an empty form to
// the first channel's address and shows the beginning of the answer.
class Check_Validate : public QDialog {
    Q_OBJECT
public:
    explicit Check_Validate(window_kit::WindowPrompter& prompter, QWidget* parent = nullptr);
    ~Check_Validate() override;

    // Opening: captions, the group list (its first group shown), every tick cleared.
    void Form_Load();
    void Prevedi();
    void Napuni_Kombo_Group();
    void ComboGroup_Click();
    void Nastavitve_Grida();
    void cmd_Naz_G_Click();
    void cmdNap_G_Click();
    void cmdCheck_Click();
    void cmdDelete_Broken_Click();
    void cmdIzlaz_Click();
    void cmdAdd_Click();
    // Every way the dialog ends (Exit, Escape, the close box) stops the walk.
    void done(int result) override;

    // How long the walk rests on each channel.
    void setWalkInterval(std::chrono::milliseconds interval);
    bool isWalking() const { return walk_.isActive(); }
    TestRequest& testRequest() { return request_; }

    controls::Gumb *cmd_Naz_G, *cmdNap_G, *cmdCheck, *cmdDelete_Broken, *cmdIzlaz;
    QComboBox* ComboGroup = nullptr;
    // The group list's entries, shared by the box's list: read once per fill, however long.
    window_kit::GroupNamesModel* groupNames_ = nullptr;
    controls::DataGrid* TDBGrid1 = nullptr;
    controls::DataSource* Data1 = nullptr;
    QPushButton* cmdAdd = nullptr;
    QLineEdit* Text3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QWidget* VLCPlugin21 = nullptr;

signals:
    // Channels were deleted here: the windows that list channels read them again.
    void channelsChanged();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void rebind();
    void selectGroup(int index);
    void walkStep();
    void endWalk();
    void stopWalk();
    void rowChange();
    void toggleTick(int column, qint64 rowid);

    window_kit::WindowPrompter& prompter_;
    QTimer walk_;
    TestRequest request_;
};

} // namespace playback
