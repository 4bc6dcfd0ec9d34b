#pragma once

#include <QString>

namespace store {

// The folder that holds data.mdb, logo.mdb, Settings.ini, the language files and the
// temporary and downloaded playlists. Every path the program builds starts here; nothing
// relies on the process's current directory.
class ProgramFolder {
public:
    // The folder in use. On first call it is resolved: the executable's folder when it
    // holds data.mdb (portable mode, how the build tree runs), otherwise the per-user data
    // folder, created private and filled from the installed share folder on first start.
    static QString path();

    // Points the program at another folder (tests, and callers that know better).
    static void setPath(const QString& folder);

    // The full path of a file of the program folder.
    static QString file(const QString& name);

    // Copies into `target` the files of the installed share folder it lacks. The user's
    // databases and Settings.ini are never overwritten; a language file that differs from
    // the installed one is replaced by it, so texts added by an upgrade reach the user.
    static void fillFromShare(const QString& shareFolder, const QString& target);

private:
    static QString resolve();
};

} // namespace store
