/*
 * Defines the shared globals with their starting values: Glavna as caller, zero rows, empty
 * groups, no new playlist.
 */
#include "main_window/shared_state.h"

CallerForm Caller_Form = CallerForm::Glavna;
QString Selected_Group;
int Selected_Channel_Broj = 0;
int Selected_Channel_Position = 0;
int Selected_Group_Broj = 0;
int Selected_Group_Position = 0;
QString Main_Window_Group;
int Channel_Grid_Row = 0;
int Deleted_Channel_Position = 0;
int Channel_Deleted = 0;
bool New_Playlist = false;
