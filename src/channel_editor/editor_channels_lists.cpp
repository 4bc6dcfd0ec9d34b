// The channel editor's six group lists and how they keep in step, the grid binding, group
// and channel navigation, the row change, the group submenus and the load sequence.
#include "channel_editor/editor_channels.h"

#include "store/database.h"
#include "store/playlist_queries.h"
#include "store/settings.h"
#include "store/sql.h"
#include "window_kit/playlist_pane.h"

#include <QSqlQuery>
#include <QTableView>

namespace {

// The lists that begin with the whole-playlist entry "All" at index 0.
constexpr int kFirstGroupEntry = 1;

// The index of the first entry from `from` on that reads `text`, or -1.
int entryOf(const QComboBox* box, const QString& text, int from = 0) {
    // When the list is backed by a shared group-names model, the model's own lookup answers; any
    // other list is scanned item by item from `from` on.
    if (const auto* names = qobject_cast<const window_kit::GroupNamesModel*>(box->model()))
        return names->entryOf(text, from);
    for (int entry = from; entry < box->count(); ++entry) {
        if (box->itemText(entry) == text)
            return entry;
    }
    // Also -1 when `from` lies past the last entry; choose() ignores -1, so a group that is not
    // found leaves a list where it stood.
    return -1;
}

} // namespace

// Qt emits activated only for a user's choice, so changes made in code go through choose(), which
// runs the same reaction by hand.
void Editor_Channels::wireCommands() {
    // A user's choice runs the list's reaction, like a choice from code.
    connect(ComboGroup, &QComboBox::activated, this, [this] { ComboGroup_Click(); });
    connect(Combo_Group_Find, &QComboBox::activated, this, [this] { Combo_Group_Find_Click(); });
    connect(Combo_Group_Name, &QComboBox::activated, this, [this] { Combo_Group_Name_Click(); });
    for (QComboBox* box : {Combo_Grupa1, Combo_Grupa2, Combo_Grupa3})
        connect(box, &QComboBox::activated, this, [this] { Combo_Grupa_Click(); });

    connect(cmd_Naz_G, &controls::Gumb::Click, this, &Editor_Channels::cmd_Naz_G_Click);
    connect(cmdNap_G, &controls::Gumb::Click, this, &Editor_Channels::cmdNap_G_Click);
    connect(cmdZac_P, &controls::Gumb::Click, this, &Editor_Channels::cmdZac_P_Click);
    connect(cmdNaz_P, &controls::Gumb::Click, this, &Editor_Channels::cmdNaz_P_Click);
    connect(cmdNap_P, &controls::Gumb::Click, this, &Editor_Channels::cmdNap_P_Click);
    connect(cmdKonec_P, &controls::Gumb::Click, this, &Editor_Channels::cmdKonec_P_Click);
    connect(TDBGrid1, &controls::DataGrid::Row_Change, this, &Editor_Channels::TDBGrid1_Row_Change);
    // The modifiers are dropped; only the button and the screen point reach the handler.
    connect(TDBGrid1, &controls::DataGrid::Mouse_Button, this,
            [this](int button, Qt::KeyboardModifiers, QPoint at) {
                TDBGrid1_Mouse_Button(button, at);
            });
    connect(cmdChannel_up, &controls::Gumb::Click, this, &Editor_Channels::cmdChannel_up_Click);
    connect(cmdChannel_down, &controls::Gumb::Click, this, &Editor_Channels::cmdChannel_down_Click);
    connect(mnuMoveChannelUp, &QAction::triggered, this, &Editor_Channels::mnuMoveChannelUp_Click);
    connect(mnuMoveChannelDown, &QAction::triggered, this,
            &Editor_Channels::mnuMoveChannelDown_Click);
    connect(mnuMove_Channel_to_top, &QAction::triggered, this,
            &Editor_Channels::mnuMove_Channel_to_top_Click);
    connect(mnuMove_Channel_to_bottom, &QAction::triggered, this,
            &Editor_Channels::mnuMove_Channel_to_bottom_Click);
    connect(cmdIzlaz, &controls::Gumb::Click, this, &QWidget::close);
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    wireNameTools();
}

// Order matters: texts first, then the grid bound, the lists filled and aligned, and the menus
// marked stale, before the main window's group is chosen.
void Editor_Channels::Load() {
    // Read before any list is refilled; Combo_Grupa_Click later hands this name to selectedGroup_.
    mainWindowGroup_ = host_.playlist().groupData()->field(QStringLiteral("grupa")).toString();
    Prevedi();
    Reload_Channel_Grid(QString());
    Napuni_Kombo_Group();
    Postavi_Poziciju_Group();
    Kreiraj_Meni();
    // -1 when the main window's group is not in the list, and then ComboGroup keeps its entry 0.
    const int mainGroup = entryOf(ComboGroup, mainWindowGroup_);
    if (mainGroup >= 0)
        choose(ComboGroup, mainGroup);
    // choose() does nothing for an entry that is already current (the main window's group may be
    // the first one), so the find list is aligned here once more from the shown group.
    const int findEntry = entryOf(Combo_Group_Find, ComboGroup->currentText(), kFirstGroupEntry);
    if (findEntry >= 0)
        choose(Combo_Group_Find, findEntry);
}

// Rebinds Data1 to the rows of Playlist that hold `group` in their grupa field, ordered by broj,
// with the izberi field first as the tick column.
void Editor_Channels::Reload_Channel_Grid(const QString& group) {
    controls::RecordSource source;
    source.connection = QString::fromLatin1(Funkcije::kMainConnection);
    source.table = QStringLiteral("Playlist");
    source.fields = {QStringLiteral("izberi"),  QStringLiteral("grupa"), QStringLiteral("name"),
                     QStringLiteral("tvgname"), QStringLiteral("tvgid"), QStringLiteral("logo"),
                     QStringLiteral("link"),    QStringLiteral("broj")};
    controls::pickRowsHolding(source, QStringLiteral("grupa"), group);
    source.orderBy = QStringLiteral("broj");
    Data1->setRecordSource(source);
    refreshChannelGrid();
}

// The Nastavitve_Grida step lays the grid out and hides the tick column, so callers that keep a
// selection tell selection_ again afterwards.
void Editor_Channels::refreshChannelGrid() {
    Data1->Refresh();
    Nastavitve_Grida();
}

void Editor_Channels::Napuni_Kombo_Group() {
    QComboBox* const lists[] = {ComboGroup,   Combo_Group_Name, Combo_Group_Find,
                                Combo_Grupa1, Combo_Grupa2,     Combo_Grupa3};
    // Both models are parented to the window and built once; later refills only swap their names.
    if (groupNames_ == nullptr) {
        // One read and one copy of the names for all six lists: a list filled entry by
        // entry costs an item object and a change signal per group row and list.
        groupNames_ = new window_kit::GroupNamesModel(this);
        groupNamesWithAll_ = new window_kit::GroupNamesModel(this);
    }
    QStringList groups = store::groupNames(Funkcije::Main_Database());
    QStringList withAll;
    withAll.reserve(groups.size() + 1);
    // Only ComboGroup gets the plain list, so a group's index in any other list is one higher: a
    // group at ComboGroup index 2 stands at index 3 in the find list, which is why lookups there
    // start at kFirstGroupEntry.
    withAll << QStringLiteral("All");
    withAll += groups;
    {
        // No reaction may run while models are swapped and indexes reset to -1, or it would read a
        // half-filled list.
        QSignalBlocker quiet[] = {
            QSignalBlocker(ComboGroup),       QSignalBlocker(Combo_Group_Name),
            QSignalBlocker(Combo_Group_Find), QSignalBlocker(Combo_Grupa1),
            QSignalBlocker(Combo_Grupa2),     QSignalBlocker(Combo_Grupa3)};
        groupNames_->setNames(std::move(groups));
        groupNamesWithAll_->setNames(std::move(withAll));
        // A list shows nothing until chosen, so selecting entry 0 is a change and runs
        // each reaction, also on a refill.
        for (QComboBox* box : lists) {
            window_kit::listGroupNames(box, box == ComboGroup ? groupNames_ : groupNamesWithAll_);
            box->setCurrentIndex(-1);
        }
    }
    // With the blockers gone each reaction runs; the ComboGroup reaction moves the find list onto
    // its group, but the loop puts every non-empty list back on entry 0, so the refill ends on the
    // first group and on "All".
    for (QComboBox* box : lists) {
        if (box->count() > 0)
            choose(box, 0);
    }
    setCaptionFor(ComboGroup->currentText());
}

// Choosing tool entries runs Combo_Grupa_Click, and choosing the find entry runs
// Combo_Group_Find_Click, which calls back here; the recursion stops because choose() skips an
// entry that is already current.
void Editor_Channels::Postavi_Poziciju_Group() {
    // The sort list follows the find list entry for entry ("All" as "All").
    choose(Combo_Group_Name, Combo_Group_Find->currentIndex());
    // The three tool lists share one model, so the index found in the first serves all three.
    const int toolEntry = entryOf(Combo_Grupa1, ComboGroup->currentText(), kFirstGroupEntry);
    if (toolEntry >= 0) {
        for (QComboBox* box : {Combo_Grupa1, Combo_Grupa2, Combo_Grupa3})
            choose(box, toolEntry);
    }
    // A find list standing on "All" is left there; only a group entry is realigned to ComboGroup.
    if (Combo_Group_Find->currentIndex() >= kFirstGroupEntry) {
        const int findEntry =
            entryOf(Combo_Group_Find, ComboGroup->currentText(), kFirstGroupEntry);
        if (findEntry >= 0)
            choose(Combo_Group_Find, findEntry);
    }
}

// Rejects -1 and any out-of-range index, and also an unchanged one, so each reaction runs at most
// once per real change; the blocker keeps index-change listeners quiet while the reaction is
// called directly.
void Editor_Channels::choose(QComboBox* box, int index) {
    if (index < 0 || index >= box->count() || box->currentIndex() == index)
        return;
    {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(index);
    }
    runReaction(box);
}

// Any list other than the three named ones is taken for a tool list.
void Editor_Channels::runReaction(QComboBox* box) {
    if (box == ComboGroup)
        ComboGroup_Click();
    else if (box == Combo_Group_Find)
        Combo_Group_Find_Click();
    else if (box == Combo_Group_Name)
        Combo_Group_Name_Click();
    else
        Combo_Grupa_Click();
}

// The search starts at 1, so even a group called "All" never matches the whole-playlist entry:
// ComboGroup on "Sport" at index 0 picks find index 1.
void Editor_Channels::ComboGroup_Click() {
    choose(Combo_Group_Find,
           entryOf(Combo_Group_Find, ComboGroup->currentText(), kFirstGroupEntry));
}

void Editor_Channels::Combo_Group_Find_Click() {
    selectedGroup_ = Combo_Group_Find->currentText();
    Postavi_Poziciju_Group();
    // The grid is reloaded for ComboGroup's group, while the caption names the find list's entry,
    // "All" included.
    Reload_Channel_Grid(ComboGroup->currentText());
    setCaptionFor(Combo_Group_Find->currentText());
    setCountFooter();
}

void Editor_Channels::Combo_Group_Name_Click() {
    // "All" is entry 0, whatever a group is called.
    if (Combo_Group_Name->currentIndex() < kFirstGroupEntry)
        return;
    const QString group = Combo_Group_Name->currentText();
    Reload_Channel_Grid(group);
    setCaptionFor(ComboGroup->currentText());
    setCountFooter();
    selectedGroup_ = group;
    // Choosing ComboGroup runs its reaction, which moves the find list and through it reloads the
    // grid once more.
    choose(ComboGroup, entryOf(ComboGroup, group));
}

void Editor_Channels::Combo_Grupa_Click() {
    selectedGroup_ = mainWindowGroup_;
}

void Editor_Channels::setCaptionFor(const QString& group) {
    setWindowTitle(QStringLiteral(" Edit  - ") + group + QStringLiteral(" -  group"));
}

// Returns on the first entry and on -1 (an empty list); choosing runs ComboGroup_Click, which
// already aligns the find list.
void Editor_Channels::cmd_Naz_G_Click() {
    const int entry = ComboGroup->currentIndex();
    if (entry <= 0)
        return;
    choose(ComboGroup, entry - 1);
    selectedGroup_ = ComboGroup->currentText();
    choose(Combo_Group_Find, entryOf(Combo_Group_Find, selectedGroup_, kFirstGroupEntry));
}

// Returns on the last entry (count 5, entry 4) or on an empty list; from -1 with groups present it
// goes to entry 0.
void Editor_Channels::cmdNap_G_Click() {
    const int entry = ComboGroup->currentIndex();
    if (ComboGroup->count() == entry + 1 || ComboGroup->count() == 0)
        return;
    choose(ComboGroup, entry + 1);
    selectedGroup_ = ComboGroup->currentText();
    choose(Combo_Group_Find, entryOf(Combo_Group_Find, selectedGroup_, kFirstGroupEntry));
}

void Editor_Channels::cmdZac_P_Click() {
    if (Data1->RecordCount() > 0 && Data1->AbsolutePosition() != 0)
        Data1->setAbsolutePosition(0);
}

void Editor_Channels::cmdNaz_P_Click() {
    if (Data1->RecordCount() > 0 && Data1->AbsolutePosition() > 0)
        Data1->setAbsolutePosition(Data1->AbsolutePosition() - 1);
}

// At the last row position + 1 equals the count, so nothing moves.
void Editor_Channels::cmdNap_P_Click() {
    if (Data1->RecordCount() != Data1->AbsolutePosition() + 1)
        Data1->setAbsolutePosition(Data1->AbsolutePosition() + 1);
}

void Editor_Channels::cmdKonec_P_Click() {
    if (Data1->RecordCount() != Data1->AbsolutePosition() + 1)
        Data1->setAbsolutePosition(Data1->RecordCount() - 1);
}

// Row changes during closing are ignored; a row without a position leaves the remembered channel
// as it was, but the screen row is still stored for Postavi_Poziciju_Kanala.
void Editor_Channels::TDBGrid1_Row_Change() {
    if (closing_)
        return;
    const int position = Data1->AbsolutePosition();
    if (position >= 0) {
        selectedChannelBroj_ = Data1->field(QStringLiteral("broj")).toInt();
        selectedChannelPosition_ = position;
        selectedGroup_ = Data1->field(QStringLiteral("grupa")).toString();
    }
    Settings::Write_Position(QString::fromLatin1(Settings::Section::PozicijaK),
                             TDBGrid1->visibleRowPosition());
}

// Example: current row 40 and stored screen row 5 put row 35 at the top, so the current row shows
// sixth; current row 3 gives top -2 and no scroll.
void Editor_Channels::Postavi_Poziciju_Kanala() {
    const std::optional<int> screenRow =
        Settings::Position(QString::fromLatin1(Settings::Section::PozicijaK));
    if (!screenRow || *screenRow < 0 || Data1->AbsolutePosition() < 0)
        return;
    // Scroll so that the current row stands at the remembered place on screen.
    QTableView* view = TDBGrid1->view();
    const int top = Data1->AbsolutePosition() - *screenRow;
    if (top < 0)
        return;
    view->scrollTo(view->model()->index(top, 2), QAbstractItemView::PositionAtTop);
}

// The popup opens only for a right click on a grid with rows.
void Editor_Channels::TDBGrid1_Mouse_Button(int button, QPoint globalPosition) {
    if (button == Qt::RightButton && Data1->RecordCount() > 0)
        mChannel->popup(globalPosition);
}

// Both menus get the same reader, which runs the query anew on each call, so a refill sees the
// groups as they now are.
void Editor_Channels::buildGroupMenus() {
    // Every group row in number order, after the "..." item that names none.
    const auto names = [] {
        QStringList groups;
        QSqlQuery query = store::select(Funkcije::Main_Database(),
                                        QStringLiteral("SELECT grupa FROM Grupa ORDER BY broj"));
        while (query.next())
            groups << query.value(0).toString();
        return groups;
    };
    // Index 0 is the move submenu and 1 the copy submenu; wireHandOffs connects by these indexes,
    // so they must exist before it runs.
    groupMenus_[0] = new window_kit::GroupMenu(mnuxxx, names);
    groupMenus_[1] = new window_kit::GroupMenu(mnuCopy, names);
}

void Editor_Channels::Kreiraj_Meni() {
    // The menus are filled when next opened; the group list may run to tens of thousands.
    for (window_kit::GroupMenu* menu : groupMenus_)
        menu->markStale();
}
