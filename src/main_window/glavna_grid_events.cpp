// What the main window does on the events of its two grids: the selection globals and
// remembered positions, the channel grid following the group grid, the Delete keys, the
// tick cells, the heading click, the double clicks and the popups.
#include "main_window/glavna.h"

#include "main_window/shared_state.h"
#include "window_kit/texts.h"

#include "editing/session.h"
#include "store/database.h"
#include "store/settings.h"

namespace {

QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

// The channel grid's name column: its heading sorts the group's channels by name.
constexpr int kNameColumn = 2;

class GridEvents : public QObject {
public:
    explicit GridEvents(Glavna& window) : QObject(&window), w(window) {}

    void TDBGrid1_Row_Change() {
        if (closing())
            return;
        if (w.Data1->AbsolutePosition() >= 0) {
            Selected_Channel_Broj = w.Data1->field(QStringLiteral("broj")).toInt();
            Selected_Channel_Position = w.Data1->AbsolutePosition();
        }
        if (w.Data2->AbsolutePosition() >= 0)
            Selected_Group = w.Data2->field(QStringLiteral("grupa")).toString();
        Channel_Grid_Row = w.TDBGrid1->visibleRowPosition();
        Settings::Write_Position(QString::fromLatin1(Settings::Section::PozicijaK),
                                 Channel_Grid_Row);
    }

    void TDBGrid2_Row_Change() {
        if (closing())
            return;
        const bool hasGroup = w.Data2->AbsolutePosition() >= 0;
        const QVariant group = hasGroup ? w.Data2->field(QStringLiteral("grupa")) : QVariant();
        if (w.takeGroupKeptByRefresh(hasGroup ? w.Data2->model()->rowId(w.Data2->AbsolutePosition())
                                              : -1)) {
            // The group list was read again on the same group: the channel side stays.
            Selected_Group_Broj = w.Data2->field(QStringLiteral("broj")).toInt();
            Selected_Group_Position = w.Data2->AbsolutePosition();
            return;
        }
        w.playlist().showCurrentGroupChannels();
        if (Channel_Deleted == 1) {
            // Back to the row above the deleted one; after the first row the first stays.
            w.Data1->setAbsolutePosition(Deleted_Channel_Position - 1);
            Channel_Deleted = 0;
        }
        if (hasGroup) {
            Selected_Group_Broj = w.Data2->field(QStringLiteral("broj")).toInt();
            Selected_Group_Position = w.Data2->AbsolutePosition();
        }
        Settings::Write_Position(QString::fromLatin1(Settings::Section::PozicijaG),
                                 w.TDBGrid2->visibleRowPosition());
        if (hasGroup)
            Selected_Group = group.toString();
        // Leaving a group ends the channel move and delete modes, with every tick they set.
        const window_kit::SelectionEffects ended = w.selectionModes().groupRowChanged();
        if (ended.testFlag(window_kit::SelectionEffect::ClearAllChannelTicks))
            editing::Session(Funkcije::Main_Database()).clearAllChannelTicks();
        w.applySelectionModes();
        if (hasGroup)
            Main_Window_Group = group.toString();
    }

    void TDBGrid1_Double_Click() {
        if (w.Data1->RecordCount() == 0)
            return;
        Caller_Form = CallerForm::Glavna;
        if (w.Data2->AbsolutePosition() >= 0)
            Selected_Group = w.Data2->field(QStringLiteral("grupa")).toString();
        emit w.editChannelRequested();
    }

    void TDBGrid2_Double_Click() {
        if (w.Data2->RecordCount() == 0)
            return;
        Caller_Form = CallerForm::Glavna;
        emit w.editGroupRequested(w.Data2->field(QStringLiteral("grupa")).toString());
    }

    // The row the user clicked, named by the grid before anything else ran: a click on a
    // heading or another box right after it cannot move this tick to another row.
    void Column_Toggle(controls::DataSource* source, int column, qint64 rowid) {
        if (column != 0)
            return;
        source->toggleTick(rowid);
    }

    void TDBGrid1_Column_Sort(int column) {
        // Without a current group there is nothing to sort.
        if (w.Data2->AbsolutePosition() < 0)
            return;
        w.playlist().showGroupChannels(w.Data2->field(QStringLiteral("grupa")),
                                       column == kNameColumn);
    }

    void Mouse_Button(controls::DataSource* source, QMenu* popup, int button, const QPoint& place) {
        if (button == 2 && source->RecordCount() > 0)
            popup->popup(place);
    }

    void TDBGrid1_Key_Down(int key) {
        if (key != Qt::Key_Delete)
            return;
        Deleted_Channel_Position = w.Data1->AbsolutePosition();
        QList<qint64> rows;
        if (w.Data1->AbsolutePosition() >= 0)
            rows << w.Data1->model()->rowId(w.Data1->AbsolutePosition());
        const QString error =
            editing::Session(Funkcije::Main_Database()).deleteChannels(rows).error;
        Channel_Deleted = 1;
        if (!error.isEmpty())
            w.prompter()->showError(error);
        // The group grid's row change that follows shows the group again, near the row.
        w.Data2->Refresh();
        w.Data2->setAbsolutePosition(Selected_Group_Position);
        w.Nastavitve_Grida_Grupa();
    }

    void TDBGrid2_Key_Down(int key) {
        if (key != Qt::Key_Delete)
            return;
        if (w.Data2->AbsolutePosition() < 0) {
            w.prompter()->showMessage(mainText(17));
            return;
        }
        const int position = w.Data2->AbsolutePosition();
        const QString error = editing::Session(Funkcije::Main_Database())
                                  .deleteGroups({w.Data2->model()->rowId(position)})
                                  .error;
        if (!error.isEmpty())
            w.prompter()->showError(error);
        w.playlist().showAllChannels();
        w.playlist().refreshGroups();
        // The group that followed the deleted one; after the last group, the new last.
        if (w.Data2->RecordCount() > 0)
            w.Data2->setAbsolutePosition(qMin(position, w.Data2->RecordCount() - 1));
        w.Nastavitve_Grida_Grupa();
        w.playlist().refreshChannels();
        w.Kreiraj_Meni();
    }

private:
    // Shut-down closes both data sources before compacting the store; a row change still
    // queued then must not open them again.
    bool closing() const { return w.isShutDown() || !w.Data2->isBound(); }

    Glavna& w;
};

} // namespace

void Glavna::wireGridEvents() {
    auto* events = new GridEvents(*this);
    using controls::DataGrid;
    connect(TDBGrid1, &DataGrid::Row_Change, events, [events] { events->TDBGrid1_Row_Change(); });
    connect(TDBGrid2, &DataGrid::Row_Change, events, [events] { events->TDBGrid2_Row_Change(); });
    connect(TDBGrid1, &DataGrid::Double_Click, events,
            [events] { events->TDBGrid1_Double_Click(); });
    connect(TDBGrid2, &DataGrid::Double_Click, events,
            [events] { events->TDBGrid2_Double_Click(); });
    connect(TDBGrid1, &DataGrid::Column_Toggle, events, [this, events](int column, qint64 rowid) {
        events->Column_Toggle(Data1, column, rowid);
    });
    connect(TDBGrid2, &DataGrid::Column_Toggle, events, [this, events](int column, qint64 rowid) {
        events->Column_Toggle(Data2, column, rowid);
    });
    connect(TDBGrid1, &DataGrid::Column_Sort, events,
            [events](int column) { events->TDBGrid1_Column_Sort(column); });
    connect(TDBGrid1, &DataGrid::Mouse_Button, events,
            [this, events](int button, Qt::KeyboardModifiers, QPoint place) {
                events->Mouse_Button(Data1, mChannel, button, place);
            });
    connect(TDBGrid2, &DataGrid::Mouse_Button, events,
            [this, events](int button, Qt::KeyboardModifiers, QPoint place) {
                events->Mouse_Button(Data2, mnuGroups_hide, button, place);
            });
    connect(TDBGrid1, &DataGrid::Key_Down, events,
            [events](int key, Qt::KeyboardModifiers) { events->TDBGrid1_Key_Down(key); });
    connect(TDBGrid2, &DataGrid::Key_Down, events,
            [events](int key, Qt::KeyboardModifiers) { events->TDBGrid2_Key_Down(key); });
}
