// The merge window's road on bytes of any kind: the second playlist read with the merge
// window's own cleaning lists into the side tables, then merged into an open playlist that
// has a Live and a VOD group row of one name. Whatever the file held, the merge succeeds
// and leaves every channel of both playlists, each with its group row, numbered without
// gaps or repeats and each group's count its channels.

#include "editing/session.h"
#include "fuzz_check.h"
#include "fuzz_program_folder.h"
#include "playlist_invariants.h"
#include "store/database.h"
#include "store/import_observer.h"
#include "store/m3u_merge_options.h"
#include "store/m3u_reader.h"
#include "store/playlist_queries.h"
#include "support/playlist_fixture.h"
#include "support/temp_program_folder.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>

#include <cstddef>
#include <cstdint>

namespace {

// Made once, never destroyed (see fuzz_application.h).
testing_support::TempProgramFolder* programFolder = nullptr;
// The file each input becomes.
QString playlist;

QSqlDatabase db() {
    return Funkcije::Main_Database();
}

void exec(const QString& statement) {
    QSqlQuery query(db());
    fuzzing::require(query.exec(statement), "a statement of the fixture runs",
                     statement + QStringLiteral(": ") + query.lastError().text());
}

qint64 number(const QString& statement) {
    QSqlQuery query(db());
    fuzzing::require(query.exec(statement) && query.next(), "a count of the check runs",
                     statement + QStringLiteral(": ") + query.lastError().text());
    return query.value(0).toLongLong();
}

// The open playlist every input merges into: News, then Films twice (a Live and a VOD row
// of one name, as a mixed group reads), then an empty group.
void openPlaylist() {
    exec(QStringLiteral("DELETE FROM Playlist"));
    exec(QStringLiteral("DELETE FROM Grupa"));
    exec(QStringLiteral("INSERT INTO Grupa (grupa, type, count, broj) VALUES "
                        "('News', 'Live', 2, 1), ('Films', 'Live', 1, 2), "
                        "('Films', 'VOD', 1, 3), ('Empty', 'Live', 0, 4)"));
    exec(QStringLiteral("INSERT INTO Playlist (grupa, name, tvgname, link, broj, type) VALUES "
                        "('News', 'İstanbul Haber', 'ist', 'http://s/1', 1, 'Live'), "
                        "('News', 'Straße TV', 'str', 'http://s/2', 2, 'Live'), "
                        "('Films', 'Кино', 'kino', 'http://s/3', 3, 'Live'), "
                        "('Films', 'Film VOD', 'film', 'http://s/4', 4, 'VOD')"));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    (void)argc;
    programFolder = &fuzzing::startProgramFolder((*argv)[0]);
    playlist = programFolder->file(QStringLiteral("second.m3u"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        QFile file(playlist);
        fuzzing::require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                             file.write(reinterpret_cast<const char*>(data), qint64(size)) ==
                                 qint64(size),
                         "the input can be written to a file", file.errorString());
    }
    openPlaylist();
    m3u::ImportObserver observer;
    m3u::ReaderOptions options = m3u::mergeWindowOptions();
    options.rewriteFile = programFolder->file(QStringLiteral("temp.m3u"));
    const m3u::ReadResult read = m3u::readPlaylist(db(), playlist, options, observer);
    fuzzing::require(read.status == m3u::LoadStatus::Complete ||
                         (read.status == m3u::LoadStatus::Failed && !read.error.isEmpty()),
                     "the second playlist is read, or fails with a reason", read.error);

    const store::TablePair second = store::tables::second();
    const qint64 before = store::channelCount(db());
    const qint64 added = store::channelCount(db(), second);
    const editing::Result merged = editing::Session(db()).mergeFrom(second);
    fuzzing::require(merged.ok, "the merge succeeds", merged.error);

    fuzzing::require(
        store::channelCount(db()) == before + added, "every channel of both playlists is there",
        QStringLiteral("%1 + %2 -> %3").arg(before).arg(added).arg(store::channelCount(db())));
    const QString order = playlist_fixture::invariantFault(db());
    fuzzing::require(order.isEmpty(), "numbers run without gaps or repeats", order);
    fuzzing::require(number(QStringLiteral("SELECT COUNT(*) FROM Playlist p WHERE NOT EXISTS "
                                           "(SELECT 1 FROM Grupa g WHERE g.grupa = p.grupa)")) == 0,
                     "every channel has its group row");
    fuzzing::require(
        number(QStringLiteral("SELECT COUNT(*) FROM Grupa g WHERE EXISTS (SELECT 1 FROM "
                              "Playlist p WHERE p.grupa = g.grupa) AND g.count <> (SELECT "
                              "COUNT(*) FROM Playlist p WHERE p.grupa = g.grupa)")) == 0,
        "each group's count is its channels");
    fuzzing::everyTextReadsBack(db(), {QStringLiteral("Playlist"), QStringLiteral("Grupa"),
                                       second.channels, second.groups});
    fuzzing::require(number(QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE name = "
                                           "'İstanbul Haber' AND grupa = 'News'")) == 1,
                     "the open playlist's channels keep their groups");
    return 0;
}
