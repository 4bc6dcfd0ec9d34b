#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

// The three commands that change the tvg-ids of one group of the open playlist (the
// channels whose group name equals `group` by the store's case rule). Each is one
// transaction: on any failure nothing of it stays and the result says why.
namespace epg {

struct TvgIdResult {
    bool ok = true;
    qint64 changedRows = 0; // channels whose tvg-id or tvg-name was written
    QString error;          // the engine's text when !ok

    explicit operator bool() const { return ok; }
};

// Called now and then (at most every 50 ms) during a long walk, so that the window can
// keep painting; it must not start another command.
using KeepResponsive = std::function<void()>;

// Generate: every channel whose tvg-id means "none" gets the id made from its name and
// `countryCode` (epg::generatedTvgId); every channel's tvg-name loses its quality and
// region tags. A channel without a name keeps its tvg-id. An empty code changes nothing.
TvgIdResult generateTvgIds(const QSqlDatabase& db, const QString& group, const QString& countryCode,
                           const KeepResponsive& keepResponsive = {});

// Clear: first retakes the load snapshot (emptied, then copied from the playlist, so it
// never holds the playlist twice and restoring it undoes the clear), then sets the tvg-id
// of every channel of the group to "ext".
TvgIdResult clearTvgIds(const QSqlDatabase& db, const QString& group);

// Replace: every occurrence of `find` in the group's tvg-ids becomes `replacement`
// (exact case; a missing tvg-id stays missing). An empty `find` changes nothing.
TvgIdResult replaceInTvgIds(const QSqlDatabase& db, const QString& group, const QString& find,
                            const QString& replacement);

} // namespace epg
