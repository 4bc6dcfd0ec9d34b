/*
 * Turns each command into its icon. Each command has a fixed file name in the program's resources,
 * and commandPicture reads that file as a 16-pixel vector picture. It keeps every picture it could
 * draw in a cache for the rest of the run.
 */
#include "controls/drawn_button_pictures.h"

#include <QFile>
#include <QHash>

namespace controls {

namespace {

// Maps each command to the file name of its drawing. AddChannel and Wider share the same drawing.
const char* iconName(CommandPicture which) {
    switch (which) {
    case CommandPicture::NewPlaylist:
        return "document-new";
    case CommandPicture::OpenPlaylist:
        return "document-open";
    case CommandPicture::OpenAddress:
        return "document-open-remote";
    case CommandPicture::SavePlaylist:
        return "document-save";
    case CommandPicture::CheckForUpdates:
        return "update-none";
    case CommandPicture::HomePage:
        return "go-home";
    case CommandPicture::MoveUp:
        return "go-up";
    case CommandPicture::MoveDown:
        return "go-down";
    case CommandPicture::MoveToTop:
        return "go-top";
    case CommandPicture::MoveToBottom:
        return "go-bottom";
    case CommandPicture::Delete:
        return "edit-delete";
    case CommandPicture::AddGroup:
        return "folder-new";
    case CommandPicture::AddChannel:
    case CommandPicture::Wider:
        return "list-add";
    case CommandPicture::Edit:
        return "document-edit";
    case CommandPicture::Search:
        return "edit-find";
    case CommandPicture::Play:
        return "media-playback-start";
    case CommandPicture::MergePlaylists:
        return "vcs-merge";
    case CommandPicture::RestoreOriginal:
        return "document-revert";
    case CommandPicture::SaveToBackup:
        return "document-save-as";
    case CommandPicture::RestoreBackup:
        return "backup";
    case CommandPicture::Narrower:
        return "list-remove";
    }
    // This is reached only for a value outside the enumeration, because the switch covers every
    // member.
    return "";
}

} // namespace

QString commandPictureFile(CommandPicture which) {
    // For example, Search gives ":/command_pictures/edit-find.svg".
    return QStringLiteral(":/command_pictures/%1.svg").arg(QLatin1String(iconName(which)));
}

ButtonPicture commandPicture(CommandPicture which) {
    // Read and drawn once per run; copies share the drawing.
    static QHash<QString, ButtonPicture> loaded;
    // The file path is the cache key, so AddChannel and Wider share one cached picture.
    const QString file = commandPictureFile(which);
    const auto found = loaded.constFind(file);
    if (found != loaded.constEnd())
        return *found;
    QFile source(file);
    // A file that cannot be opened yields a null picture and is not cached, so each later call
    // tries to open it again.
    if (!source.open(QIODevice::ReadOnly))
        return {};
    const ButtonPicture picture = ButtonPicture::vector(source.readAll());
    // Only pictures that could be drawn are cached. A broken drawing is read and parsed again on
    // every call.
    if (!picture.isNull())
        loaded.insert(file, picture);
    return picture;
}

} // namespace controls
