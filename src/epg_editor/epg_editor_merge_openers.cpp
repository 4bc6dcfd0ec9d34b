// The four ways the EPG archive editor opens its merge dialog: the two buttons and a
// double-click in either grid.
#include "epg_editor/epg_editor.h"
#include "epg_editor/epg_merge_dialog.h"

namespace {

// Reads the named field of the data source's current row. A null value becomes an empty string.
QString fieldText(controls::DataSource* source, const char* name) {
    const QVariant value = source->field(QString::fromLatin1(name));
    return value.isNull() ? QString() : value.toString();
}

} // namespace

// Each call makes a new dialog with the editor as parent and keeps it in mergeDialog_. The
// double-click handlers read that pointer right after calling a button handler, to adjust the
// dialog it just opened.
Zdruzi_Kanal_EPG* EPG_Editor::newMergeDialog() {
    auto* dialog = new Zdruzi_Kanal_EPG(*this);
    mergeDialog_ = dialog;
    return dialog;
}

void EPG_Editor::showMergeDialog(Zdruzi_Kanal_EPG* dialog) {
    // Window-modal without a nested event loop: the editor waits, tests drive the dialog.
    dialog->open();
}

// Export direction "O" takes the channel's number, group and the three values to write from
// Data1's current row. With no current row (position below zero) no dialog opens.
void EPG_Editor::cmdExport_Selected_Group_Click() {
    if (Data1->AbsolutePosition() < 0)
        return;
    Zdruzi_Kanal_EPG* dialog = newMergeDialog();
    dialog->Label_OROG[0] = fieldText(Data1, "broj");
    dialog->Label_OROG[1] = fieldText(Data1, "grupa");
    dialog->Label_OROG[2] = QStringLiteral("O");
    // Export stores the archive grid's row (Data2). Import stores the playlist grid's row.
    // cmdSave_Click returns to whichever grid it requeries.
    dialog->Label_OROG[3] = QString::number(Data2->AbsolutePosition());
    dialog->Label_Arhiv[0] = fieldText(Data1, "name");
    dialog->Label_Arhiv[1] = fieldText(Data1, "tvgname");
    dialog->Label_Arhiv[2] = fieldText(Data1, "tvgid");
    showMergeDialog(dialog);
}

// The guard matches the export handler's, so the handler always opens a dialog and mergeDialog_
// points to it below. Selecting the names runs the dialog's click handlers, which may overwrite
// Label_OROG[0] and Label_Arhiv with database values.
void EPG_Editor::TDBGrid1_Double_Click() {
    if (Data1->AbsolutePosition() < 0)
        return;
    cmdExport_Selected_Group_Click();
    Zdruzi_Kanal_EPG* dialog = mergeDialog_;
    dialog->cmdSave->setCaption(QStringLiteral("Export"));
    dialog->showArrows(true, false);
    dialog->setWindowTitle(QString(50, QLatin1Char(' ')) +
                           QStringLiteral("Export Channel for archive"));
    const QString group = fieldText(Data1, "grupa");
    const QString name = fieldText(Data1, "name");
    dialog->Napuni_Kombo_Orginal(group);
    dialog->Napuni_Kombo_Arhiv(group);
    dialog->Postavi_Poziciju_Orginal(name);
    dialog->Postavi_Poziciju_Arhiv(name);
}

// Import direction "A" needs current rows in both grids. The target channel comes from Data1 and
// the values to write from Data2's archive row.
void EPG_Editor::cmdImport_Channel_Click() {
    if (Data1->AbsolutePosition() < 0 || Data2->AbsolutePosition() < 0)
        return;
    Zdruzi_Kanal_EPG* dialog = newMergeDialog();
    dialog->Label_OROG[0] = fieldText(Data1, "broj");
    dialog->Label_OROG[1] = fieldText(Data1, "grupa");
    dialog->Label_OROG[2] = QStringLiteral("A");
    dialog->Label_OROG[3] = QString::number(Data1->AbsolutePosition());
    dialog->Label_Arhiv[0] = fieldText(Data2, "name");
    dialog->Label_Arhiv[1] = fieldText(Data2, "tvgname");
    dialog->Label_Arhiv[2] = fieldText(Data2, "tvgid");
    showMergeDialog(dialog);
}

void EPG_Editor::TDBGrid2_Double_Click() {
    if (Data1->AbsolutePosition() < 0 || Data2->AbsolutePosition() < 0)
        return;
    cmdImport_Channel_Click();
    Zdruzi_Kanal_EPG* dialog = mergeDialog_;
    dialog->showArrows(false, true);
    dialog->setWindowTitle(QString(50, QLatin1Char(' ')) +
                           QStringLiteral("Import Channel from archive"));
    const QString group = fieldText(Data1, "grupa");
    // The group is the playlist's, but the name looked for in both lists is the archive row's.
    const QString name = fieldText(Data2, "name");
    dialog->Napuni_Kombo_Orginal(group);
    dialog->Napuni_Kombo_Arhiv(group);
    dialog->Postavi_Poziciju_Orginal(name);
    dialog->Postavi_Poziciju_Arhiv(name);
}
