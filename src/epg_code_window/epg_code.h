#pragma once

#include "controls/data_grid.h"
#include "controls/data_source.h"
#include "controls/drawn_button.h"
#include "controls/proportional_resizer.h"
#include "network/web_address.h"
#include "window_kit/group_names_model.h"
#include "window_kit/qt_prompter.h"
#include "window_kit/window_hosts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QRadioButton>
#include <QWidget>

class QCloseEvent;

// The EPG code window: the tvg-ids of the open playlist, one group at a time. The user
// picks a group and a country code, then generates, clears or replaces the group's
// tvg-ids (epg/tvg_id_commands), looks a channel up on the guide's search page, and can go
// back to the load snapshot or a backup slot. The main window is hidden while it is open;
// it sees the main window only as its window_kit::MainWindowHost, and asks for the backup
// dialogs by signal, with itself as their window_kit::DialogCaller.
class EPG_Code : public QWidget, public window_kit::DialogCaller {
    Q_OBJECT
public:
    explicit EPG_Code(window_kit::MainWindowHost& host, QWidget* parent = nullptr);
    ~EPG_Code() override;

    // The dialogs every command asks through; tests install a scripted one (not owned).
    window_kit::WindowPrompter* prompter() const { return prompter_; }
    void setPrompter(window_kit::WindowPrompter* prompter);
    // How the web pages are opened (tests record them).
    void setUrlOpener(network::UrlOpener opener) { urlOpener_ = std::move(opener); }

    // Binds the grid to the main window's current group, translates and fills the group
    // list; the list and grid then show that group.
    void Load();

    // Operations of the window.
    void Nastavitve_Grida();
    void Prevedi();
    void Napuni_Kombo_Group();
    void Postavi_Poziciju_Group(const QString& group);
    void Isklopi_Dugme(int xIndex);
    void Restore();
    void Restore_Backup();

    // Commands, as their controls run them.
    void ComboGroup_Click();
    void cmd_Naz_G_Click();
    void cmdNap_G_Click();
    void Option1_Click(int index);
    void txtEPG_Change();
    void TDBGrid1_Row_Change();
    void cmdOnline_Click();
    void cmdSIPTV_Click();
    void Gumb1_Click();
    void cmdSave_Click();
    void cmdLast_undo_Click();
    void cmdOK_Click();
    void cmdClear_Click();
    void cmdZamijeniIme_Click();

    // The chosen group: the group box's text, typed or chosen.
    QString chosenGroup() const { return ComboGroup->currentText(); }
    // The country options by index (0..13, 17..27) and their codes.
    static const QMap<int, QString>& countryCodes();

    // The window kit's dialog-caller side, for the backup dialogs.
    void refreshLists() override;
    void reposition(int channelRow, int groupRow) override;
    void reloadAfterRestore() override { Restore_Backup(); }
    void dialogClosed() override;

    controls::AutoResize* Resize = nullptr;
    QGroupBox* Frame6 = nullptr; // group choice
    QLabel* Label10[3] = {};     // "select group", "text", "change to"
    controls::Gumb* cmd_Naz_G = nullptr;
    QComboBox* ComboGroup = nullptr;
    controls::Gumb* cmdNap_G = nullptr;
    controls::DataGrid* TDBGrid1 = nullptr;
    controls::DataSource* Data1 = nullptr;
    QGroupBox* Frame1[4] = {}; // 1, 2: country options; 3: find and replace
    QLineEdit* txtIme1 = nullptr;
    QLineEdit* txtIme2 = nullptr;
    controls::Gumb* cmdZamijeniIme = nullptr;
    QGroupBox* Frame8 = nullptr; // restore
    controls::Gumb* Gumb1 = nullptr;
    controls::Gumb* cmdSave = nullptr;
    controls::Gumb* cmdLast_undo = nullptr; // element 3 of the array
    controls::Gumb* cmdClear = nullptr;
    QGroupBox* Frame3[4] = {}; // 0: Ex-YU options; 1: online search; 3: exit
    QLineEdit* txtEPG_online = nullptr;
    controls::Gumb* cmdOnline = nullptr;
    controls::Gumb* cmdSIPTV = nullptr;
    QMap<int, QRadioButton*> Option1;
    QGroupBox* Frame2 = nullptr; // element 0: manual code
    QLineEdit* txtEPG = nullptr;
    controls::Gumb* cmdOK = nullptr;
    controls::Gumb* cmdExit = nullptr;

signals:
    // The backup buttons passed their checks: show the slot dialogs with this window as
    // their caller.
    void slotSaveRequested();
    void slotRestoreRequested();
    // The window closed; the main window is shown again.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void buildCountryOptions();
    void wireCommands();
    void bindGrid(const QString& group);
    void refreshGrid();
    void selectGroupEntry(int index);
    void reportFailure(const QString& error);
    QString onlineFrameCaption(const QString& lead) const;

    window_kit::MainWindowHost& host_;
    window_kit::QtPrompter ownPrompter_{this};
    window_kit::WindowPrompter* prompter_ = &ownPrompter_;
    network::UrlOpener urlOpener_ = network::systemBrowser();
    // ComboGroup's entries (made at the first fill).
    window_kit::GroupNamesModel* groupNames_ = nullptr;
    bool closing_ = false;
};
