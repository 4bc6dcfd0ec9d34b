#include "store/m3u_load.h"

#include "store/database.h"
#include "store/language.h"
#include "store/playlist_emptying.h"
#include "store/program_folder.h"

#include <QFile>

#include <algorithm>

namespace m3u {

ReaderOptions mainWindowOptions() {
    ReaderOptions options;
    options.tables = store::tables::live();
    options.alsoEmptied = {store::tables::loadSnapshot()};
    options.takeLoadSnapshot = true;
    options.keepGuideAddress = true;
    options.rewriteFile = store::ProgramFolder::file(QStringLiteral("temp.m3u"));
    return options;
}

ReadResult loadPlaylistFile(const QString& path, ImportObserver& observer) {
    return readPlaylist(Funkcije::Main_Database(), path, mainWindowOptions(), observer);
}

QString downloadedPlaylistPath(int number) {
    return store::ProgramFolder::file(QString::number(number) + QStringLiteral(".m3u"));
}

ReadResult loadDownloadedPlaylist(int number, ImportObserver& observer) {
    return loadPlaylistFile(downloadedPlaylistPath(number), observer);
}

ReadResult replacePlaylist(const QString& path, const QString& name, Origin origin,
                           ImportObserver& observer, qsizetype longestLine) {
    ReaderOptions options = mainWindowOptions();
    options.longestLine = longestLine;
    options.replaceOnlyWhenRead = true;
    options.keepRowsWhenStopped = origin == Origin::File;
    options.lastEntryMustBeWhole = origin == Origin::Download;
    options.alsoReplace = [name](const QSqlDatabase& db, QString* error) {
        return store::emptyPlaylistTables(db, store::Emptying::WithSlots, error) &&
               store::writePlaylistName(db, name, error);
    };
    return readPlaylist(Funkcije::Main_Database(), path, options, observer);
}

ReadResult replaceByDownloadedPlaylist(int number, const QString& address, ImportObserver& observer,
                                       qsizetype longestLine) {
    return replacePlaylist(downloadedPlaylistPath(number), address, Origin::Download, observer,
                           longestLine);
}

bool looksLikeHtml(QByteArrayView head) {
    head = head.first(std::min<qsizetype>(head.size(), 1024));
    if (head.startsWith("\xEF\xBB\xBF"))
        head = head.sliced(3);
    qsizetype at = 0;
    while (at < head.size() &&
           (head[at] == ' ' || head[at] == '\t' || head[at] == '\r' || head[at] == '\n'))
        ++at;
    return at < head.size() && head[at] == '<' &&
           head.sliced(at).toByteArray().toLower().contains("html");
}

QString notReplacedMessage(const ReadResult& read, const QString& path, Origin origin) {
    const NotReplacedTexts& texts = origin == Origin::File ? kFileTexts : kDownloadTexts;
    auto text = [](int key) { return Language::Text(QStringLiteral("Main"), key); };
    switch (read.unreadable) {
    case Unreadable::Utf16Text:
        return text(texts.utf16);
    case Unreadable::LineTooLong:
        return text(texts.lineTooLong);
    case Unreadable::CutInsideEntry:
        return text(kCutDownloadText);
    case Unreadable::NoChannel: {
        QFile file(path);
        QByteArray head;
        if (file.open(QIODevice::ReadOnly))
            head = file.read(1024);
        if (head.trimmed().isEmpty() && file.size() == head.size())
            return text(texts.empty);
        return text(looksLikeHtml(head) ? texts.html : texts.noChannel);
    }
    case Unreadable::No:
        break;
    }
    return text(texts.notRead) + QStringLiteral("\n") + read.error;
}

} // namespace m3u
