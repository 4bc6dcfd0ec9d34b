// The EPG archive editor's commands: the two group lists, the exports and the import, the
// deletes and the tick commands of the archive side.
#include "epg_editor/epg_editor.h"

#include "epg/epg_archive.h"
#include "epg/epg_archive_editing.h"
#include "store/database.h"
#include "store/exact_text.h"
#include "store/playlist_queries.h"
#include "store/sql.h"
#include "window_kit/texts.h"

#include <QSqlQuery>

namespace {

// The two captions that mnuSelect_All_Channels switches between while ticking_ changes.
const QString kSelectAll = QStringLiteral("Select All Channels");
const QString kUnselectAll = QStringLiteral("Unselect All Channels");

// [Main] text of a write that failed and changed nothing.
constexpr int kArchiveNotChangedKey = 331;

QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

QString connectionName() {
    return QString::fromLatin1(Funkcije::kMainConnection);
}

} // namespace

// Both combos use activated, which fires only for a user's choice; code that selects an entry goes
// through selectEntry.
void EPG_Editor::wireCommands() {
    connect(ComboGroup, &QComboBox::activated, this, [this] { ComboGroup_Click(); });
    connect(ComboGroup2, &QComboBox::activated, this, [this] { ComboGroup2_Click(); });
    connect(cmd_Naz_G, &controls::Gumb::Click, this, &EPG_Editor::cmd_Naz_G_Click);
    connect(cmdNap_G, &controls::Gumb::Click, this, &EPG_Editor::cmdNap_G_Click);
    connect(cmdExport_Selected, &controls::Gumb::Click, this,
            &EPG_Editor::cmdExport_Selected_Click);
    connect(cmdExport_All_Groups, &controls::Gumb::Click, this,
            &EPG_Editor::cmdExport_All_Groups_Click);
    connect(cmdImport_All_Groups, &controls::Gumb::Click, this,
            &EPG_Editor::cmdImport_All_Groups_Click);
    connect(cmd_Delete_Group, &controls::Gumb::Click, this, &EPG_Editor::cmd_Delete_Group_Click);
    connect(cmdDelete_All_Group, &controls::Gumb::Click, this,
            &EPG_Editor::cmdDelete_All_Group_Click);
    connect(cmdExport_Selected_Group, &controls::Gumb::Click, this,
            &EPG_Editor::cmdExport_Selected_Group_Click);
    connect(cmdImport_Channel, &controls::Gumb::Click, this, &EPG_Editor::cmdImport_Channel_Click);
    connect(cmdExit, &controls::Gumb::Click, this, &QWidget::close);
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(mnuSelect_All_Channels, &QAction::triggered, this,
            &EPG_Editor::mnuSelect_All_Channels_Click);
    connect(mnuDisable_Multiselect_mode, &QAction::triggered, this,
            &EPG_Editor::mnuDisable_Multiselect_mode_Click);
    connect(mnuDelete_Channel, &QAction::triggered, this, &EPG_Editor::mnuDelete_Channel_Click);
    connect(TDBGrid1, &controls::DataGrid::Double_Click, this, &EPG_Editor::TDBGrid1_Double_Click);
    connect(TDBGrid2, &controls::DataGrid::Double_Click, this, &EPG_Editor::TDBGrid2_Double_Click);
    // Delete on the archive grid deletes its current row, as the Delete Channel menu item does.
    connect(TDBGrid2, &controls::DataGrid::Key_Down, this, [this](int key) {
        if (key == Qt::Key_Delete)
            mnuDelete_Channel_Click();
    });
    connect(TDBGrid2, &controls::DataGrid::Mouse_Button, this,
            [this](int button, Qt::KeyboardModifiers, QPoint place) {
                if (button == 2 && Data1->RecordCount() > 0)
                    mnuEPG->popup(place);
            });
}

// The tick state and the menu caption are reset for a fresh start. The archive list is filled
// first; filling the playlist list then selects its first group, and the archive side follows that
// name. Finally selectedGroup is chosen if listed. For example, Load("News") with groups [Movies,
// News] ends with News on both sides, or with the archive's empty entry if News is not archived.
void EPG_Editor::Load(const QString& selectedGroup) {
    ticking_ = false;
    tickColumnShown_ = false;
    mnuSelect_All_Channels->setText(kSelectAll);
    Napuni_Kombo_Arhiv();
    Napuni_Kombo_Group();
    Postavi_Poziciju_Group(selectedGroup);
}

void EPG_Editor::selectEntry(QComboBox* combo, int index) {
    combo->setCurrentIndex(index);
    // Chosen from code as by the user: the combo's click handling runs.
    if (combo == ComboGroup)
        ComboGroup_Click();
    else
        ComboGroup2_Click();
}

void EPG_Editor::Napuni_Kombo_Group() {
    // The model is made once, with the window as its parent, and is refilled from the database
    // each time.
    if (groupNames_ == nullptr)
        groupNames_ = new window_kit::GroupNamesModel(this);
    groupNames_->setNames(store::groupNamesByNumberOnly(Funkcije::Main_Database()));
    window_kit::listGroupNames(ComboGroup, groupNames_);
    if (ComboGroup->count() > 0)
        selectEntry(ComboGroup, 0);
}

void EPG_Editor::Postavi_Poziciju_Group(const QString& group) {
    const int index = groupNames_ ? groupNames_->entryOf(group) : -1;
    if (index >= 0)
        selectEntry(ComboGroup, index);
}

void EPG_Editor::Napuni_Kombo_Arhiv() {
    // An empty entry first, for no archive group.
    QStringList names{QString()};
    // Only non-empty, non-null group names are listed, once each and sorted; index 0 stays the
    // empty entry.
    QSqlQuery query =
        store::select(Funkcije::Main_Database(),
                      QStringLiteral("SELECT DISTINCT Grupa FROM EPG WHERE IFNULL(Grupa, '') <> '' "
                                     "ORDER BY Grupa"));
    while (query.next())
        names << query.value(0).toString();
    if (archiveGroupNames_ == nullptr)
        archiveGroupNames_ = new window_kit::GroupNamesModel(this);
    archiveGroupNames_->setNames(std::move(names));
    window_kit::listGroupNames(ComboGroup2, archiveGroupNames_);
    // After each refill, the archive side is set to the playlist combo's current group name.
    Postavi_Poziciju_Group_Arhiv(ComboGroup->currentText());
}

void EPG_Editor::Postavi_Poziciju_Group_Arhiv(const QString& group) {
    // A name that is not listed selects the empty entry at 0. ComboGroup2_Click always runs, so
    // Data2 is rebound on every call.
    const int index = archiveGroupNames_ ? archiveGroupNames_->entryOf(group) : -1;
    selectEntry(ComboGroup2, index >= 0 ? index : 0);
}

// Choosing a playlist group rebinds the left grid, then points the archive side at the group of
// the same name.
void EPG_Editor::ComboGroup_Click() {
    const QString group = ComboGroup->currentText();
    controls::RecordSource source;
    source.connection = connectionName();
    source.table = QStringLiteral("Playlist");
    source.fields = {QStringLiteral("izberi"),  QStringLiteral("grupa"), QStringLiteral("name"),
                     QStringLiteral("tvgname"), QStringLiteral("tvgid"), QStringLiteral("logo"),
                     QStringLiteral("link"),    QStringLiteral("broj"),  QStringLiteral("type")};
    controls::pickRowsHolding(source, QStringLiteral("grupa"), group);
    source.orderBy = QStringLiteral("broj");
    Data1->setRecordSource(source);
    Data1->Refresh();
    Nastavitve_Grida();
    Postavi_Poziciju_Group_Arhiv(group);
}

void EPG_Editor::ComboGroup2_Click() {
    controls::RecordSource source;
    source.connection = connectionName();
    source.table = QStringLiteral("EPG");
    source.fields = {QStringLiteral("izberi"), QStringLiteral("grupa"), QStringLiteral("name"),
                     QStringLiteral("tvgname"), QStringLiteral("tvgid")};
    // The empty entry shows the rows without a group name, Null included.
    source.where = QStringLiteral("IFNULL(grupa, '') = %1 COLLATE NOCASE")
                       .arg(QLatin1String(store::kExactText));
    source.values = {store::exactText(ComboGroup2->currentText())};
    Data2->setRecordSource(source);
    Data2->Refresh();
    Nastavitve_Grida_Arhiv();
}

void EPG_Editor::cmd_Naz_G_Click() {
    // When the current index is -1, the next button selects entry 0.
    const int index = ComboGroup->currentIndex();
    if (index > 0)
        selectEntry(ComboGroup, index - 1);
}

void EPG_Editor::cmdNap_G_Click() {
    const int index = ComboGroup->currentIndex();
    if (index + 1 < ComboGroup->count())
        selectEntry(ComboGroup, index + 1);
}

// The error shows [Main] 331, a blank line, then the store's error text. Callers show their
// success message only when this returns true.
bool EPG_Editor::reportOutcome(const store::CommandOutcome& outcome) {
    if (!outcome.ok)
        prompter_->showError(mainText(kArchiveNotChangedKey) + QStringLiteral("\n\n") +
                             outcome.error);
    return outcome.ok;
}

// Refilling the archive list picks up groups that were just added or emptied, and it rebinds Data2
// to the playlist's current group name.
void EPG_Editor::refreshArchiveSide() {
    Data2->Refresh();
    Nastavitve_Grida_Arhiv();
    Napuni_Kombo_Arhiv();
}

// This needs at least one playlist row. The archive side is refreshed even after a failure.
void EPG_Editor::cmdExport_Selected_Click() {
    if (Data1->RecordCount() == 0)
        return;
    const auto outcome =
        epg::exportGroupToArchive(Funkcije::Main_Database(), ComboGroup->currentText());
    if (reportOutcome(outcome))
        prompter_->showMessage(mainText(51));
    refreshArchiveSide();
}

void EPG_Editor::cmdExport_All_Groups_Click() {
    if (Data1->RecordCount() == 0)
        return;
    // The same archive save as the main window's "Save EPG channels settings to archive".
    if (reportOutcome(epg::saveToArchive(Funkcije::Main_Database())))
        prompter_->showMessage(mainText(51));
    refreshArchiveSide();
}

// Only the rows of the archive group on show count: when the archive grid is empty, nothing is
// imported.
void EPG_Editor::cmdImport_All_Groups_Click() {
    if (Data2->RecordCount() == 0)
        return;
    Import_EPG();
}

// Refilling the playlist list ends on its first group. The merge dialog calls this too.
void EPG_Editor::Import_EPG() {
    if (reportOutcome(epg::importArchiveIntoPlaylist(Funkcije::Main_Database())))
        prompter_->showMessage(mainText(20));
    Data1->Refresh();
    Nastavitve_Grida();
    Napuni_Kombo_Group();
}

void EPG_Editor::cmd_Delete_Group_Click() {
    const QString group = ComboGroup2->currentText();
    if (!prompter_->askYesNo(QStringLiteral(" Are you sure you want to delete the group ") + group +
                             QStringLiteral(" ?")))
        return;
    // The archive side is refreshed whatever the outcome.
    reportOutcome(epg::deleteArchiveGroup(Funkcije::Main_Database(), group));
    refreshArchiveSide();
}

void EPG_Editor::cmdDelete_All_Group_Click() {
    if (!prompter_->askYesNo(
            QStringLiteral(" Are you sure you want to delete all groups in the archive ?")))
        return;
    reportOutcome(epg::clearArchive(Funkcije::Main_Database()));
    refreshArchiveSide();
}

void EPG_Editor::mnuDelete_Channel_Click() {
    // Without a current archive row, nothing is deleted. A failed delete shows only the
    // not-changed text, without any detail.
    if (Data2->AbsolutePosition() < 0)
        return;
    if (!Data2->deleteCurrent())
        prompter_->showError(mainText(kArchiveNotChangedKey));
    Data2->Refresh();
    Nastavitve_Grida_Arhiv();
    if (Data2->RecordCount() == 0) {
        // The emptied group leaves the archive list.
        Napuni_Kombo_Arhiv();
        Postavi_Poziciju_Group_Arhiv(ComboGroup->currentText());
    }
}

// ticking_ and the caption change only when the write succeeds. The tick column is shown either
// way. For example, the first click ticks every row of the group and the caption becomes "Unselect
// All Channels"; the next click unticks them.
void EPG_Editor::mnuSelect_All_Channels_Click() {
    const bool tick = !ticking_;
    if (reportOutcome(
            epg::tickArchiveGroup(Funkcije::Main_Database(), ComboGroup2->currentText(), tick))) {
        ticking_ = tick;
        mnuSelect_All_Channels->setText(tick ? kUnselectAll : kSelectAll);
    }
    tickColumnShown_ = true;
    Data2->Refresh();
    Nastavitve_Grida_Arhiv();
}

void EPG_Editor::mnuDisable_Multiselect_mode_Click() {
    // The state is reset and the tick column hidden even when the untick write fails.
    reportOutcome(
        epg::tickArchiveGroup(Funkcije::Main_Database(), ComboGroup2->currentText(), false));
    ticking_ = false;
    mnuSelect_All_Channels->setText(kSelectAll);
    tickColumnShown_ = false;
    Data2->Refresh();
    Nastavitve_Grida_Arhiv();
}

// A negative position leaves whatever row the requery made current.
void EPG_Editor::requeryPlaylist(int position) {
    Data1->Refresh();
    Nastavitve_Grida();
    if (position >= 0)
        Data1->setAbsolutePosition(position);
}

void EPG_Editor::requeryArchive(int position) {
    Data2->Refresh();
    Nastavitve_Grida_Arhiv();
    if (position >= 0)
        Data2->setAbsolutePosition(position);
}
