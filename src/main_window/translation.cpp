/*
 * Retranslates the main window's menu items, button tooltips, button captions and frame titles
 * from the current language file. translationTable links each section and key to the object names
 * that receive that text. Prevedi reads each text once and hands it to every action, button or
 * frame found under those names. Names that match nothing are skipped. Afterwards the selection
 * modes are told of the new language and reapplied, and both grids are laid out again.
 */
#include "main_window/glavna.h"
#include "window_kit/qt_texts.h"
#include "window_kit/texts.h"

#include <QFileInfo>

namespace {

// One language text and the properties of the main window that receive it.
struct Translation {
    // The language file's section and its numbered key within that section; together they name one
    // text.
    const char* section;
    int key;
    QStringList menuItems; // captions, as read
    QStringList tooltips;  // button tooltips, padded with two blanks on each side
    QStringList captions;  // captions of frames and text buttons, as read
};

// Turns Latin-1 literals into a list of object names.
QStringList names(std::initializer_list<const char*> list) {
    QStringList result;
    for (const char* name : list)
        result << QString::fromLatin1(name);
    return result;
}

const QList<Translation>& translationTable() {
    // Built once, on the first call, as a function-local static. One button can appear in more
    // than one row. For example, cmdEdit_Channels takes its tooltip from key 81 and its caption
    // from key 117. cmdEdit_Groups takes its caption from Main 116 and its tooltip from Add_group
    // 4.
    static const QList<Translation> table{
        {"Main", 1, names({"mnuFile"}), {}, {}},
        {"Main", 2, names({"mnuOdpriPlaylisto"}), names({"cmdOpen"}), {}},
        {"Main", 5, names({"mnuChannels"}), {}, {}},
        {"Main", 6, names({"mnuUp", "mnuMoveChannelUp2"}), names({"cmdChannel_up"}), {}},
        {"Main", 7, names({"mnuDown", "mnuMoveChannelDown2"}), names({"cmdChannel_down"}), {}},
        {"Main",
         8,
         names({"mnuDeleteChannel", "mnuDelete_channel2"}),
         names({"cmdChannel_delete"}),
         {}},
        {"Main", 10, names({"mnuGroups"}), {}, {}},
        {"Main", 11, names({"mnuAddGroup", "mnuAdd_group2"}), names({"cmdNew_group"}), {}},
        {"Main", 12, names({"mnuDeletegroup", "mnuDelete_group2"}), names({"cmdDelete_group"}), {}},
        {"Main", 13, names({"mnuMoveUpGroup", "mnuMove_group_up2"}), names({"cmdGroup_UP"}), {}},
        {"Main",
         14,
         names({"mnuMoveDownGroup", "mnuMove_group_down2"}),
         names({"cmdGroup_down"}),
         {}},
        {"Main", 15, names({"mnuHelp"}), {}, {}},
        {"Main", 16, names({"mnuAbout"}), {}, {}},
        {"Main", 22, names({"mnuLanguage"}), {}, {}},
        {"Main", 23, names({"mnuSelectLanguage"}), {}, {}},
        {"Main",
         27,
         names({"mnuAddNewChannel", "mnuAddChannelClick"}),
         names({"cmdChannel_new"}),
         {}},
        {"Main",
         28,
         names({"mnuEditChannel", "mnuEditChannelClick"}),
         names({"cmdChannel_edit"}),
         {}},
        {"Main", 29, names({"mnuIzhod"}), {}, {}},
        {"Main", 41, names({"mnuMove_Channel_to_top", "mnuMove_Channel_to_top2"}), {}, {}},
        {"Main", 42, names({"mnuMove_Channel_to_bottom", "mnuMove_Channel_to_bottom2"}), {}, {}},
        {"Main", 43, names({"mnuMove_group_top", "mnuMove_group_top2"}), {}, {}},
        {"Main", 44, names({"mnuMove_group_bottom", "mnuMove_group_bottom2"}), {}, {}},
        {"Main", 48, names({"mnuExport_EPG_Channels_adress"}), {}, {}},
        {"Main", 49, names({"mnuImport_EPG_channels_settings"}), {}, {}},
        {"Main", 50, names({"mnuSave_EPG_settings_to_archive"}), {}, {}},
        {"Main", 52, names({"mnuClose_playlist"}), {}, {}},
        {"Main", 54, names({"mnuSearch_channel"}), names({"cmdChannel_find"}), {}},
        {"Main", 57, names({"mnuEdit_group", "mnuEdit_group2"}), names({"cmdEdit_group"}), {}},
        {"Main", 61, names({"mnuSave_playlist"}), names({"cmdSave"}), {}},
        {"Main", 62, names({"mnuPlayChannel", "mnuPlayChannel2"}), names({"cmdPlay"}), {}},
        {"Main", 65, names({"mnuNew_playlist"}), names({"cmdNew"}), {}},
        {"Main", 67, names({"mnuRestore_Orginal"}), names({"cmdChannel_undo2"}), {}},
        {"Main",
         68,
         names({"mnuMulitiselect_move_to_group", "mnuMultiselect_move_to_group2"}),
         {},
         {}},
        {"Main",
         69,
         names({"mnuDisable_multiselect_move", "mnuDisable_multiselect_move2",
                "mnuDisable_multiselect_mode_group1", "mnuDisable_multiselect_mode_group2"}),
         {},
         {}},
        {"Main",
         70,
         names({"mnuSelect_all_delete", "mnuSelect_all_delete2", "mnuSelect_all"}),
         {},
         {}},
        {"Main", 73, names({"mnuMoveToGroup", "mnumove_to_group2"}), {}, {}},
        {"Main",
         74,
         names({"mnuMultiselect_delete_channels", "mnuMultiselect_delete_channels2"}),
         {},
         {}},
        {"Main",
         77,
         names({"mnuMultiselect_delete_groups", "mnuMultiselect_delete_groups2"}),
         {},
         {}},
        {"Main", 78, names({"mnuAdd_epg_url"}), {}, {}},
        {"Main", 81, {}, names({"cmdEdit_Channels"}), {}},
        {"Main", 85, names({"mnuHomePage"}), names({"cmdHome_Page"}), {}},
        {"Main", 86, names({"mnuCheckUpdates"}), names({"cmdCheck_Updates"}), {}},
        {"Main", 87, names({"mnuAdd_parents_code2", "mnuAdd_parents_code"}), {}, {}},
        {"Main", 88, names({"mnuRemove_Parents_Code", "mnuRemove_Parents_Code2"}), {}, {}},
        {"Main",
         91,
         names({"mnuMultiselect_move_group_to_top", "mnuMultiselect_move_group_to_top2",
                "mnuMultiselect_move_to_top2", "mnuMultiselect_move_to_top"}),
         {},
         {}},
        {"Main",
         92,
         names({"mnuMultiselect_move_group_to_bottom", "mnuMultiselect_move_group_to_bottom2",
                "mnuMultiselect_move_to_bottom", "mnuMultiselect_move_to_bottom2"}),
         {},
         {}},
        {"Main",
         94,
         names({"mnuMultiselect_move_channel_up", "mnuMultiselect_move_channel_up2"}),
         {},
         {}},
        {"Main",
         95,
         names({"mnuMultiselect_move_channel_down", "mnuMultiselect_move_channel_down2"}),
         {},
         {}},
        {"Main", 98, names({"mnuTools"}), {}, {}},
        {"Main", 99, names({"mnuConvert"}), {}, {}},
        {"Main", 100, names({"mnuConvert_enigma_2"}), {}, {}},
        {"Main", 101, names({"mnuConvert_azbox"}), {}, {}},
        {"Main", 102, names({"mnuConvert_openbox"}), {}, {}},
        {"Main", 103, names({"mnuConvert_openbox_x5"}), {}, {}},
        {"Main", 104, names({"mnuFix_group_type_error"}), {}, {}},
        {"Main", 106, names({"mnuCopy_to_group", "mnuCopy_to_group2"}), {}, {}},
        {"Main", 109, {}, names({"cmdSave2"}), {}},
        {"Main", 110, {}, names({"cmdLast_undo"}), {}},
        {"Main", 116, {}, {}, names({"cmdEdit_Groups"})},
        {"Main", 117, {}, {}, names({"cmdEdit_Channels"})},
        {"Main", 119, {}, {}, names({"Frame7"})},
        {"Main", 120, {}, {}, names({"Frame5"})},
        {"Main",
         128,
         names({"mnuMultiselect_copy_to_group2", "mnuMultiselect_copy_to_group"}),
         {},
         {}},
        {"Main", 129, names({"mnuConvert_opticum_hd"}), {}, {}},
        {"Main", 130, names({"mnuConvert_lg"}), {}, {}},
        {"Main", 131, names({"mnuConvert_samsung"}), {}, {}},
        {"Main", 132, names({"mnuImport_Logos_From_Archive"}), {}, {}},
        {"Main", 133, names({"mnuExport_logos_to_archive"}), {}, {}},
        {"Main", 151, {}, names({"cmdZac_G"}), {}},
        {"Main", 152, {}, names({"cmdKonec_G"}), {}},
        {"Main", 153, {}, names({"cmd_Naz_G"}), {}},
        {"Main", 154, {}, names({"cmdNap_G"}), {}},
        {"Main", 159, {}, names({"cmdChannel_Explorer"}), {}},
        {"Main", 167, names({"mnuMerge_playlist"}), names({"cmdMerge"}), {}},
        {"Main", 173, names({"mnuOpen_link"}), names({"cmdOpenURL"}), {}},
        {"Channel", 3, {}, {}, names({"cmdStop_Find"})},
        {"Channel", 5, names({"mnuEdit_all_channels"}), {}, {}},
        {"Channel", 6, {}, {}, names({"Frame8"})},
        {"Channel", 7, names({"mnuSelect_rows"}), {}, {}},
        {"Add_group", 4, names({"mnuEdit_all_groups"}), names({"cmdEdit_Groups"}), {}},
        {"Check_Link", 2, names({"mnuCheck_broken_channels"}), {}, {}},
    };
    return table;
}

} // namespace

void Glavna::Prevedi() {
    // Runs first, so that the file name and the texts read below come from the same file.
    window_kit::fixLanguageFile();
    // The file in use: a chosen language whose file is missing reads as English.
    window_kit::useQtTextsOfLanguage(QFileInfo(window_kit::languageFile()).fileName());
    // With no language file name, no caption is changed and the grids keep their layout.
    if (window_kit::languageFileName().isEmpty())
        return;
    // Lets the window repaint before the table is walked.
    window_kit::BusyCommand::pump();

    for (const Translation& row : translationTable()) {
        // One lookup per row, shared by all the names in that row.
        const QString text = window_kit::languageText(QString::fromLatin1(row.section), row.key);
        for (const QString& name : row.menuItems) {
            // Names absent from actions_ come back null and are skipped, so a row may list items
            // the window lacks.
            if (QAction* action = actions_.value(name))
                action->setText(text);
        }
        for (const QString& name : row.tooltips) {
            // The padding adds two blanks on each side; for example, "Save" becomes "  Save  ".
            if (CommandButton* b = buttons_.value(name))
                main_window::setButtonToolTip(b,
                                              QStringLiteral("  ") + text + QStringLiteral("  "));
        }
        for (const QString& name : row.captions) {
            // A caption name is tried as a command button first, then as a QGroupBox child.
            // Frame5, Frame7 and Frame8 reach the second case.
            if (CommandButton* b = buttons_.value(name))
                main_window::setButtonCaption(b, text);
            else if (auto* frame = findChild<QGroupBox*>(name))
                frame->setTitle(text);
        }
    }

    // Runs after the table, so the mode texts and the grid columns pick up the new language.
    selectionModes_.translated();
    applySelectionModes();
    Nastavitve_Grida();
    Nastavitve_Grida_Grupa();
}
