#pragma once

#include <QString>

// State the windows share while the program runs (one interface thread, so no locks).

// The window that opened the current tool window or shared dialog; dialogs read it when
// they close to know whom to refresh or call back.
enum class CallerForm {
    Glavna,
    Editor_Channels,
    Editor_Groups,
    Channel_Explorer,
    Poisci_Kanal,
    EPG_Code
};
extern CallerForm Caller_Form;

// The current group and rows, written by the main grids' row changes and read by the
// editing commands and dialogs.
extern QString Selected_Group;
extern int Selected_Channel_Broj;
extern int Selected_Channel_Position;
extern int Selected_Group_Broj;
extern int Selected_Group_Position;
extern QString Main_Window_Group;
extern int Channel_Grid_Row;
extern int Deleted_Channel_Position;
extern int Channel_Deleted;
// Set while a new empty playlist is built, so the add-group dialog opens on an empty Grupa.
extern bool New_Playlist;
