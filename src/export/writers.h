#pragma once

#include "export/export_settings.h"
#include "export/formats.h"
#include "export/write_result.h"
#include "store/table_names.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace exports {

// Called now and then (at most every 50 ms) while a writer runs, so that a window can keep
// painting; the argument is the number of channels written so far.
using Progress = std::function<void(qint64 channels)>;

// Each writer puts the playlist of `tables` (groups with broj > 0 in broj order, each
// channel once, see ChannelRows) into the file at `path`, in UTF-8 without byte-order
// mark, every line ending in CR LF. The file at `path` is replaced only by a complete
// file; on any failure it stays as it was and the result says why. The store is only read.

// Extended M3U: "#EXTM3U" (with x-tvg-url when SS_Epg holds a row), then an #EXTINF
// line and the address line per channel.
WriteResult writeM3U(const QSqlDatabase& db, const QString& path,
                     const store::TablePair& tables = store::tables::live(),
                     const Progress& progress = {});

// Enigma2 user bouquet: "#NAME IPTV", then #SERVICE and #DESCRIPTION per channel.
WriteResult writeEnigma2(const QSqlDatabase& db, const QString& path,
                         const store::TablePair& tables = store::tables::live(),
                         const Progress& progress = {});

// Samsung nStream XML, one <channel> element per channel; `iconAddress` goes into every
// description.
WriteResult writeSamsung(const QSqlDatabase& db, const QString& path, const QString& iconAddress,
                         const store::TablePair& tables = store::tables::live(),
                         const Progress& progress = {});

// Openbox feed, four lines per channel; `description` fills every [Description] line.
WriteResult writeOpenbox(const QSqlDatabase& db, const QString& path, const QString& description,
                         const store::TablePair& tables = store::tables::live(),
                         const Progress& progress = {});

WriteResult writeOpticumHD(const QSqlDatabase& db, const QString& path,
                           const store::TablePair& tables = store::tables::live(),
                           const Progress& progress = {});
WriteResult writeLG(const QSqlDatabase& db, const QString& path,
                    const store::TablePair& tables = store::tables::live(),
                    const Progress& progress = {});
WriteResult writeAzbox(const QSqlDatabase& db, const QString& path,
                       const store::TablePair& tables = store::tables::live(),
                       const Progress& progress = {});
WriteResult writeOpenboxX5(const QSqlDatabase& db, const QString& path,
                           const store::TablePair& tables = store::tables::live(),
                           const Progress& progress = {});

// Any of the above by its format; `settings` supplies the Samsung and Openbox texts.
WriteResult writeFormat(Format format, const QSqlDatabase& db, const QString& path,
                        const ExportSettings& settings = ExportSettings(),
                        const store::TablePair& tables = store::tables::live(),
                        const Progress& progress = {});

} // namespace exports
