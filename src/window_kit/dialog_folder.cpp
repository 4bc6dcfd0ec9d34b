#include "window_kit/dialog_folder.h"

#include "store/ini_handling.h"
#include "store/settings.h"
#include "store/utf8.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace window_kit {

namespace {

const QString& section() {
    static const QString name = QString::fromLatin1(Settings::Section::Folder);
    return name;
}

} // namespace

QString dialogFolder() {
    // Stored as percent-escaped UTF-8, as the language name is, so any name survives the
    // settings file's one-byte-per-character values, blanks and quotes.
    const QString stored = Settings::Read(section());
    // A value at the reader's limit may have been cut, and the cut path is not the folder.
    if (!stored.isEmpty() && stored.size() < INIhandling::kMaxValueLength) {
        const QString folder = UTF8::Decode_UTF8(stored);
        if (QFileInfo(folder).isAbsolute() && QFileInfo(folder).isDir())
            return folder;
    }
    return QDir::homePath();
}

void rememberDialogFolder(const QString& chosenFile) {
    if (chosenFile.isEmpty())
        return;
    const QString folder = QFileInfo(chosenFile).absolutePath();
    // A failed write only means the next dialog opens elsewhere; the file was chosen.
    Settings::Write(section(), 1, QString::fromLatin1(QUrl::toPercentEncoding(folder, "/")));
}

} // namespace window_kit
