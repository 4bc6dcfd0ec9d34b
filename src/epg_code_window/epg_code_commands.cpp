// The EPG code window's commands: the group list and its navigation, the country options,
// the tvg-id commands, the web pages and the restores.
#include "epg_code_window/epg_code.h"

#include "editing/session.h"
#include "epg/tvg_id_commands.h"
#include "epg/tvg_id_pages.h"
#include "epg/tvg_id_rules.h"
#include "store/database.h"
#include "store/playlist_queries.h"
#include "window_kit/busy_command.h"
#include "window_kit/playlist_pane.h"
#include "window_kit/snapshot_restore.h"
#include "window_kit/text_refusal.h"
#include "window_kit/texts.h"
#include "window_kit/working.h"

using window_kit::languageText;

namespace {

// Typed into the country code, it closes the window (a shortcut kept from older versions
// that switched nothing on).
const QString kHiddenCode = QStringLiteral("5827");
const QString kHiddenCodeMessage = QStringLiteral("Easy mod for Ex-Yu channels is enable !");

// [Main] texts of a command that failed and changed nothing.
constexpr int kTvgIdsNotChangedKey = 280;

QString mainText(int key) {
    return languageText(QStringLiteral("Main"), key);
}

QString epgText(int key) {
    return languageText(QStringLiteral("EPG"), key);
}

// Only blanks count around the code, as in every text box of the program.
QString withoutBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

} // namespace

// ComboGroup is wired to activated, which Qt emits only for a choice the user makes; any change
// made from code goes through selectGroupEntry, which calls ComboGroup_Click itself.
void EPG_Code::wireCommands() {
    connect(ComboGroup, &QComboBox::activated, this, [this] { ComboGroup_Click(); });
    connect(cmd_Naz_G, &controls::Gumb::Click, this, &EPG_Code::cmd_Naz_G_Click);
    connect(cmdNap_G, &controls::Gumb::Click, this, &EPG_Code::cmdNap_G_Click);
    // Option1 maps each option's index to its radio button, and each lambda captures that key, so
    // Option1_Click learns which country was clicked.
    for (auto it = Option1.cbegin(); it != Option1.cend(); ++it) {
        const int index = it.key();
        connect(it.value(), &QRadioButton::clicked, this, [this, index] { Option1_Click(index); });
    }
    connect(txtEPG, &QLineEdit::textChanged, this, &EPG_Code::txtEPG_Change);
    connect(TDBGrid1, &controls::DataGrid::Row_Change, this, &EPG_Code::TDBGrid1_Row_Change);
    connect(cmdOnline, &controls::Gumb::Click, this, &EPG_Code::cmdOnline_Click);
    connect(cmdSIPTV, &controls::Gumb::Click, this, &EPG_Code::cmdSIPTV_Click);
    connect(Gumb1, &controls::Gumb::Click, this, &EPG_Code::Gumb1_Click);
    connect(cmdSave, &controls::Gumb::Click, this, &EPG_Code::cmdSave_Click);
    connect(cmdLast_undo, &controls::Gumb::Click, this, &EPG_Code::cmdLast_undo_Click);
    connect(cmdOK, &controls::Gumb::Click, this, &EPG_Code::cmdOK_Click);
    connect(cmdClear, &controls::Gumb::Click, this, &EPG_Code::cmdClear_Click);
    connect(cmdZamijeniIme, &controls::Gumb::Click, this, &EPG_Code::cmdZamijeniIme_Click);
    connect(cmdExit, &controls::Gumb::Click, this, &QWidget::close);
}

// The grid is first bound to the main window's current group. Napuni_Kombo_Group then selects
// entry 0, which rebinds the grid to the first group, and Postavi_Poziciju_Group moves it back to
// the main group if the list holds that name. For example, with main group "News" and groups
// [Movies, News], the grid ends on News; if "News" is not listed, it stays on Movies.
void EPG_Code::Load() {
    setWindowTitle(QString(36, QLatin1Char(' ')) + QStringLiteral("TV EPG ID  country codes"));
    const QString mainGroup =
        host_.playlist().groupData()->field(QStringLiteral("grupa")).toString();
    bindGrid(mainGroup);
    Prevedi();
    Napuni_Kombo_Group();
    Postavi_Poziciju_Group(mainGroup);
    // The two pages are settings, empty as shipped: a button that would open nothing is
    // disabled until its address is set (as the main window's Home page is).
    cmdOnline->setEnabled(!network::webAddress(epg::searchPageSetting()).isEmpty());
    cmdSIPTV->setEnabled(!network::webAddress(epg::channelCodePageSetting()).isEmpty());
}

// Every requery is followed by Nastavitve_Grida, so callers use refreshGrid rather than
// Data1->Refresh alone.
void EPG_Code::bindGrid(const QString& group) {
    controls::RecordSource source;
    source.connection = QString::fromLatin1(Funkcije::kMainConnection);
    source.table = QStringLiteral("Playlist");
    source.fields = {QStringLiteral("grupa"), QStringLiteral("name"), QStringLiteral("tvgname"),
                     QStringLiteral("tvgid"), QStringLiteral("logo"), QStringLiteral("link"),
                     QStringLiteral("broj")};
    controls::pickRowsHolding(source, QStringLiteral("grupa"), group);
    source.orderBy = QStringLiteral("broj");
    Data1->setRecordSource(source);
    refreshGrid();
}

void EPG_Code::refreshGrid() {
    Data1->Refresh();
    Nastavitve_Grida();
}

// The names model is made once, with this window as its parent, and is refilled from the database
// on every call. Selecting entry 0 rebinds the grid to the first group, so a caller that wants
// another group calls Postavi_Poziciju_Group afterwards.
void EPG_Code::Napuni_Kombo_Group() {
    if (groupNames_ == nullptr)
        groupNames_ = new window_kit::GroupNamesModel(this);
    groupNames_->setNames(store::groupNamesByNumberOnly(Funkcije::Main_Database()));
    window_kit::listGroupNames(ComboGroup, groupNames_);
    if (ComboGroup->count() > 0)
        selectGroupEntry(0);
}

void EPG_Code::Postavi_Poziciju_Group(const QString& group) {
    // entryOf gives -1 for a name that is not listed; the combo and the grid then keep their
    // current entry.
    const int entry = groupNames_ ? groupNames_->entryOf(group) : -1;
    if (entry >= 0)
        selectGroupEntry(entry);
}

void EPG_Code::selectGroupEntry(int index) {
    // setCurrentIndex does not emit activated, so the grid is rebound explicitly here.
    ComboGroup->setCurrentIndex(index);
    ComboGroup_Click();
}

void EPG_Code::ComboGroup_Click() {
    bindGrid(ComboGroup->currentText());
}

namespace {

// The selected entry of an editable list: none while the box holds typed text.
int selectedEntry(const QComboBox* box) {
    // If the user has typed text that differs from the item's own text, no entry counts as
    // selected. For example, index 3 holds "Sport" and the box shows "Spo": the result is -1.
    const int index = box->currentIndex();
    return index >= 0 && box->itemText(index) == box->currentText() ? index : -1;
}

} // namespace

void EPG_Code::cmd_Naz_G_Click() {
    // Both -1 and 0 leave the selection as it is.
    const int index = selectedEntry(ComboGroup);
    if (index > 0)
        selectGroupEntry(index - 1);
}

void EPG_Code::cmdNap_G_Click() {
    // A typed text gives -1, so -1 + 1 = 0 selects the first entry; at the last entry nothing
    // happens.
    const int index = selectedEntry(ComboGroup);
    if (index + 1 < ComboGroup->count())
        selectGroupEntry(index + 1);
}

// Only the option with key xIndex stays checked; an index that is not in the map unchecks them
// all.
void EPG_Code::Isklopi_Dugme(int xIndex) {
    for (auto it = Option1.cbegin(); it != Option1.cend(); ++it)
        it.value()->setChecked(it.key() == xIndex);
}

void EPG_Code::Option1_Click(int index) {
    // Clearing first makes textChanged fire even when the same code is set again. An index without
    // a code leaves the box empty.
    Isklopi_Dugme(index);
    txtEPG->setText(QString());
    txtEPG->setText(countryCodes().value(index));
}

void EPG_Code::txtEPG_Change() {
    // Only leading and trailing spaces are ignored in the comparison. Once closing_ is set, the
    // check does not run again.
    if (closing_ || withoutBlanks(txtEPG->text()) != kHiddenCode)
        return;
    prompter_->showMessage(kHiddenCodeMessage);
    close();
}

void EPG_Code::TDBGrid1_Row_Change() {
    // With a valid current row, its non-null name replaces the search text; otherwise the existing
    // search text is only cleaned again.
    if (Data1->AbsolutePosition() >= 0) {
        const QVariant name = Data1->field(QStringLiteral("name"));
        if (!name.isNull())
            txtEPG_online->setText(name.toString());
    }
    txtEPG_online->setText(epg::cleanedSearchText(txtEPG_online->text()));
}

void EPG_Code::cmdOnline_Click() {
    // The text is cleaned again because the user may have typed into the box since the last row
    // change.
    txtEPG_online->setText(epg::cleanedSearchText(txtEPG_online->text()));
    const QUrl page = network::webAddress(epg::searchPageSetting());
    network::openInBrowser(epg::searchAddress(page, txtEPG_online->text()), urlOpener_);
}

void EPG_Code::cmdSIPTV_Click() {
    network::openInBrowser(network::webAddress(epg::channelCodePageSetting()), urlOpener_);
}

// The failure text shows the [Main] not-changed text, then the error on the next line.
void EPG_Code::reportFailure(const QString& error) {
    prompter_->showError(mainText(kTvgIdsNotChangedKey) + QStringLiteral("\n") + error);
}

// An empty code does nothing. Text that refuseUnstorableText rejects is refused under the Frame2
// title, and nothing is written.
void EPG_Code::cmdOK_Click() {
    const QString code = txtEPG->text();
    if (code.isEmpty())
        return;
    if (window_kit::refuseUnstorableText(*prompter_, code, Frame2->title()))
        return;
    const QString group = chosenGroup();
    // No second command of the window starts while the walk keeps the window painted.
    window_kit::BusyCommand busy(this);
    const epg::TvgIdResult result = epg::generateTvgIds(Funkcije::Main_Database(), group, code,
                                                        [] { window_kit::BusyCommand::pump(); });
    // busy.end() runs before any message box, so the prompt is not shown while the window is busy.
    // On failure the grid is not refreshed.
    busy.end();
    if (!result) {
        reportFailure(result.error);
        return;
    }
    prompter_->showMessage(epgText(12));
    // The main window shows this group's channels when it comes back.
    host_.playlist().showGroupChannels(group);
    refreshGrid();
}

void EPG_Code::cmdClear_Click() {
    const QString group = chosenGroup();
    // The question is built as text 10, then the group name, then text 11. The main window's
    // channels are refreshed before the grid is rebound to the same group.
    if (!prompter_->askYesNo(epgText(10) + group + epgText(11)))
        return;
    const epg::TvgIdResult result = epg::clearTvgIds(Funkcije::Main_Database(), group);
    if (!result) {
        reportFailure(result.error);
        return;
    }
    host_.playlist().refreshChannels();
    bindGrid(group);
    prompter_->showMessage(epgText(12));
}

// A search text and at least one grid row are needed. The replacement text may be empty, and only
// that text is checked for storability.
void EPG_Code::cmdZamijeniIme_Click() {
    if (txtIme1->text().isEmpty() || Data1->RecordCount() == 0)
        return;
    if (window_kit::refuseUnstorableText(*prompter_, txtIme2->text(), Label10[2]->text()))
        return;
    window_kit::BusyCommand busy(this, window_kit::BusyCommand::Progress::Show);
    // Pumping once lets the progress display paint before the long call starts.
    window_kit::BusyCommand::pump();
    const epg::TvgIdResult result = epg::replaceInTvgIds(Funkcije::Main_Database(), chosenGroup(),
                                                         txtIme1->text(), txtIme2->text());
    // Both lists are refreshed whatever the result; the two text boxes are cleared only on
    // success.
    refreshGrid();
    host_.playlist().refreshChannels();
    busy.end();
    if (result) {
        txtIme1->clear();
        txtIme2->clear();
        prompter_->showMessage(mainText(20));
    } else {
        reportFailure(result.error);
    }
    // This brings the window back to the front after the message boxes.
    activateWindow();
}

void EPG_Code::Gumb1_Click() {
    Restore();
}

void EPG_Code::Restore() {
    // The group is read when the callback runs. The refill selects entry 0, then the remembered
    // group is selected again if it still exists.
    window_kit::restoreLoadSnapshot(*prompter_, host_, [this] {
        const QString group = chosenGroup();
        Napuni_Kombo_Group();
        Postavi_Poziciju_Group(group);
    });
}

void EPG_Code::cmdSave_Click() {
    // Pending events are handled before the save request is emitted.
    window_kit::BusyCommand::pump();
    emit slotSaveRequested();
}

void EPG_Code::cmdLast_undo_Click() {
    // The dialog opens when any slot holds a playlist, not only the first.
    if (!store::anySlotHoldsAPlaylist(Funkcije::Main_Database())) {
        prompter_->showMessage(mainText(21));
        return;
    }
    window_kit::BusyCommand::pump();
    emit slotRestoreRequested();
}

// Refilling the combo rebinds the grid to the first group. The main window's lists and group menus
// follow.
void EPG_Code::Restore_Backup() {
    refreshGrid();
    Napuni_Kombo_Group();
    host_.playlist().refreshGroups();
    host_.playlist().refreshChannels();
    host_.rebuildGroupMenus();
}

// Unlike Restore_Backup, this leaves the group list and its selection alone.
void EPG_Code::refreshLists() {
    refreshGrid();
    host_.playlist().refreshGroups();
    host_.playlist().refreshChannels();
}

// groupRow is ignored, and a negative channelRow keeps the current row.
void EPG_Code::reposition(int channelRow, int groupRow) {
    Q_UNUSED(groupRow);
    if (channelRow >= 0)
        Data1->setAbsolutePosition(channelRow);
}

// This re-enables and shows the window again after a dialog it opened has closed.
void EPG_Code::dialogClosed() {
    setEnabled(true);
    show();
    activateWindow();
}
