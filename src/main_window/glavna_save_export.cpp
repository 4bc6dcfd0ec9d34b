// The Save button and menu item and the seven Convert items of the main window.
#include "main_window/glavna.h"

#include "store/database.h"

// The Save button and the Save menu item run the same handler. Each Convert item is tied to one
// export format from the table.
void Glavna::wireSaveAndExport() {
    connect(cmdSave, &controls::Gumb::Click, this, [this] { cmdSave_Click(); });
    connect(menuItem(QStringLiteral("mnuSave_playlist")), &QAction::triggered, this,
            [this] { cmdSave_Click(); });

    struct Convert {
        const char* item;
        exports::Format format;
    };
    static const Convert converts[] = {
        {"mnuConvert_enigma_2", exports::Format::Enigma2},
        {"mnuConvert_azbox", exports::Format::Azbox},
        {"mnuConvert_openbox", exports::Format::Openbox},
        {"mnuConvert_openbox_x5", exports::Format::OpenboxX5},
        {"mnuConvert_opticum_hd", exports::Format::OpticumHD},
        {"mnuConvert_lg", exports::Format::LG},
        {"mnuConvert_samsung", exports::Format::Samsung},
    };
    for (const Convert& convert : converts) {
        // The format is copied into a local so each lambda captures its own value.
        const exports::Format format = convert.format;
        connect(menuItem(QString::fromLatin1(convert.item)), &QAction::triggered, this,
                [this, format] { convertCommand(format); });
    }
}

void Glavna::cmdSave_Click() {
    const exports::CommandResult result =
        exports::saveCommand(*prompter_, Funkcije::Main_Database(), Data2->RecordCount() > 0);
    // When the save did not run, the grids are left as they are.
    if (result.outcome == exports::Outcome::NotRun)
        return;
    // Both grids are read again, whether the file was written or not.
    playlist().refreshChannels();
    playlist().refreshGroups();
}

// Passes whether any group row exists. Unlike saving, the grids are not read again afterwards.
void Glavna::convertCommand(exports::Format format) {
    exports::exportCommand(format, *prompter_, Funkcije::Main_Database(), Data2->RecordCount() > 0);
}
