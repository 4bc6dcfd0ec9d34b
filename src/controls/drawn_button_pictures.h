#pragma once

#include "controls/drawn_button_properties.h"

#include <QString>

namespace controls {

// The pictures of the program's commands. A window asks for the picture of what the
// button does, so one command shows one picture in every window. They come from the
// Breeze icon set shipped with the program (resources/icons) and are vector pictures:
// drawn afresh at the size of the screen, they stay sharp at any scale.
enum class CommandPicture {
    NewPlaylist,
    OpenPlaylist,
    OpenAddress,
    SavePlaylist,
    CheckForUpdates,
    HomePage,
    MoveUp,
    MoveDown,
    MoveToTop,
    MoveToBottom,
    Delete,
    AddGroup,
    AddChannel,
    Edit,
    Search,
    Play,
    MergePlaylists,
    RestoreOriginal,
    SaveToBackup,
    RestoreBackup,
    Narrower,
    Wider,
};

inline constexpr CommandPicture kEveryCommandPicture[] = {
    CommandPicture::NewPlaylist,     CommandPicture::OpenPlaylist,
    CommandPicture::OpenAddress,     CommandPicture::SavePlaylist,
    CommandPicture::CheckForUpdates, CommandPicture::HomePage,
    CommandPicture::MoveUp,          CommandPicture::MoveDown,
    CommandPicture::MoveToTop,       CommandPicture::MoveToBottom,
    CommandPicture::Delete,          CommandPicture::AddGroup,
    CommandPicture::AddChannel,      CommandPicture::Edit,
    CommandPicture::Search,          CommandPicture::Play,
    CommandPicture::MergePlaylists,  CommandPicture::RestoreOriginal,
    CommandPicture::SaveToBackup,    CommandPicture::RestoreBackup,
    CommandPicture::Narrower,        CommandPicture::Wider,
};

// The picture as a 16-pixel vector icon; a null picture if its file is missing or broken.
ButtonPicture commandPicture(CommandPicture which);

// Where the picture's drawing is kept (a path in the program's resources).
QString commandPictureFile(CommandPicture which);

} // namespace controls
