#include "main_window/unbuilt_commands.h"

namespace main_window {

const QSet<QString>& unbuiltCommands() {
    static const QSet<QString> names{
        // The add and edit dialogs of a channel and of a group (the grids' double clicks
        // ask for them as well).
        QStringLiteral("mnuAddGroup"),
        QStringLiteral("mnuAdd_group2"),
        QStringLiteral("cmdNew_group"),
        QStringLiteral("mnuEdit_group"),
        QStringLiteral("mnuEdit_group2"),
        QStringLiteral("cmdEdit_group"),
        QStringLiteral("mnuAddNewChannel"),
        QStringLiteral("mnuAddChannelClick"),
        QStringLiteral("cmdChannel_new"),
        QStringLiteral("mnuEditChannel"),
        QStringLiteral("mnuEditChannelClick"),
        QStringLiteral("cmdChannel_edit"),

        // The channel and group commands of the menus, the popups and the tool frames:
        // moves, deletes, move and copy to a group, parental codes, the selection modes.
        QStringLiteral("mnuDeletegroup"),
        QStringLiteral("mnuDelete_group2"),
        QStringLiteral("cmdDelete_group"),
        QStringLiteral("mnuMultiselect_delete_groups"),
        QStringLiteral("mnuMultiselect_delete_groups2"),
        QStringLiteral("mnuSelect_all_delete_group"),
        QStringLiteral("mnuSelect_all_delete_group2"),
        QStringLiteral("mnuDisable_multiselect_mode_group1"),
        QStringLiteral("mnuDisable_multiselect_mode_group2"),
        QStringLiteral("mnuMultiselect_move_group_to_top"),
        QStringLiteral("mnuMultiselect_move_group_to_top2"),
        QStringLiteral("mnuMultiselect_move_group_to_bottom"),
        QStringLiteral("mnuMultiselect_move_group_to_bottom2"),
        QStringLiteral("mnuMoveUpGroup"),
        QStringLiteral("mnuMove_group_up2"),
        QStringLiteral("cmdGroup_UP"),
        QStringLiteral("mnuMoveDownGroup"),
        QStringLiteral("mnuMove_group_down2"),
        QStringLiteral("cmdGroup_down"),
        QStringLiteral("mnuMove_group_top"),
        QStringLiteral("mnuMove_group_top2"),
        QStringLiteral("mnuMove_group_bottom"),
        QStringLiteral("mnuMove_group_bottom2"),
        QStringLiteral("mnuAdd_parents_code"),
        QStringLiteral("mnuAdd_parents_code2"),
        QStringLiteral("mnuRemove_Parents_Code"),
        QStringLiteral("mnuRemove_Parents_Code2"),
        QStringLiteral("mnuDeleteChannel"),
        QStringLiteral("mnuDelete_channel2"),
        QStringLiteral("cmdChannel_delete"),
        QStringLiteral("mnuMultiselect_delete_channels"),
        QStringLiteral("mnuMultiselect_delete_channels2"),
        QStringLiteral("mnuSelect_all_delete"),
        QStringLiteral("mnuSelect_all_delete2"),
        QStringLiteral("mnuCopy_to_group"),
        QStringLiteral("mnuCopy_to_group2"),
        QStringLiteral("mnuMultiselect_copy_to_group"),
        QStringLiteral("mnuMultiselect_copy_to_group2"),
        QStringLiteral("mnuMoveToGroup"),
        QStringLiteral("mnumove_to_group2"),
        QStringLiteral("mnuMulitiselect_move_to_group"),
        QStringLiteral("mnuMultiselect_move_to_group2"),
        QStringLiteral("mnuSelect_all"),
        QStringLiteral("mnuSelect_all2"),
        QStringLiteral("mnuMultiselect_move_to_top"),
        QStringLiteral("mnuMultiselect_move_to_top2"),
        QStringLiteral("mnuMultiselect_move_to_bottom"),
        QStringLiteral("mnuMultiselect_move_to_bottom2"),
        QStringLiteral("mnuMultiselect_move_channel_up"),
        QStringLiteral("mnuMultiselect_move_channel_up2"),
        QStringLiteral("mnuMultiselect_move_channel_down"),
        QStringLiteral("mnuMultiselect_move_channel_down2"),
        QStringLiteral("mnuDisable_multiselect_move"),
        QStringLiteral("mnuDisable_multiselect_move2"),
        QStringLiteral("mnuUp"),
        QStringLiteral("mnuMoveChannelUp2"),
        QStringLiteral("cmdChannel_up"),
        QStringLiteral("mnuDown"),
        QStringLiteral("mnuMoveChannelDown2"),
        QStringLiteral("cmdChannel_down"),
        QStringLiteral("mnuMove_Channel_to_top"),
        QStringLiteral("mnuMove_Channel_to_top2"),
        QStringLiteral("mnuMove_Channel_to_bottom"),
        QStringLiteral("mnuMove_Channel_to_bottom2"),

        // The channel and group editors.
        QStringLiteral("mnuEdit_all_groups"),
        QStringLiteral("cmdEdit_Groups"),
        QStringLiteral("mnuEdit_all_channels"),
        QStringLiteral("cmdEdit_Channels"),

        // The channel explorer and the search window.
        QStringLiteral("cmdChannel_Explorer"),
        QStringLiteral("mnuSearch_channel"),
        QStringLiteral("cmdChannel_find"),

        // The merge window.
        QStringLiteral("mnuMerge_playlist"),
        QStringLiteral("cmdMerge"),

        // The EPG commands and the EPG archive editor.
        QStringLiteral("mnuSSEpgUrl"),
        QStringLiteral("mnuExport_EPG_Channels_adress"),
        QStringLiteral("mnuImport_EPG_channels_settings"),
        QStringLiteral("mnuSave_EPG_settings_to_archive"),
        QStringLiteral("mnuEPG_editor"),

        // The logo commands and the logo archive editor.
        QStringLiteral("mnuImport_Logos_From_Archive"),
        QStringLiteral("mnuExport_logos_to_archive"),
        QStringLiteral("mnuLogo_editor"),

        // The player and the link check.
        QStringLiteral("mnuPlayChannel"),
        QStringLiteral("mnuPlayChannel2"),
        QStringLiteral("cmdPlay"),
        QStringLiteral("mnuCheck_broken_channels"),
    };
    return names;
}

} // namespace main_window
