#pragma once

// Shared steps of the backup-slot tests (header only: each test is one file).
#include "support/playlist_fixture.h"
#include "support/sql_fixture.h"

#include "store/database.h"
#include "store/sql.h"
#include "store/table_names.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace slot_support {

inline QSqlDatabase db() {
    return Funkcije::Main_Database();
}

// The moment the fixed test clock gives: 5 March 2024, 09:07:03.
inline QDateTime fixedMoment() {
    return QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3));
}
inline const QString kFixedDateText = QStringLiteral("5.3.2024   (9:7:3)");

// A small live playlist: groups News and Films, three channels, awkward names included.
inline void fillLive() {
    playlist_fixture::fill(
        db(), {{"News", "Live", 1, 2}, {"Films", "VOD", 2, 1}},
        {{"News", "One's \"first\"", 1, "1234"}, {"News", "Two", 2}, {"Films", "Film", 3}});
}

// Slot `slot` as a save would leave it: one group and `channels` channels named after the
// slot, stamped with `moment` and `name`. With `channels` 0 the slot holds a group only.
inline void fillSlot(int slot, const QString& name = QString(), int channels = 1,
                     const QDateTime& moment = fixedMoment()) {
    const store::TablePair pair = store::tables::slot(slot);
    const QString stamp = moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    testing_support::mustExecute(
        db(),
        QStringLiteral(
            "INSERT INTO %1 (grupa, type, count, broj, datum) VALUES (?, 'Live', ?, 1, ?)")
            .arg(pair.groups),
        {QStringLiteral("Slot %1").arg(slot), channels, stamp});
    for (int k = 1; k <= channels; ++k)
        testing_support::mustExecute(
            db(),
            QStringLiteral("INSERT INTO %1 (grupa, name, broj, datum, ime) VALUES (?, ?, ?, ?, ?)")
                .arg(pair.channels),
            {QStringLiteral("Slot %1").arg(slot), QStringLiteral("Slot %1 ch %2").arg(slot).arg(k),
             k, stamp, name});
}

// Every table a slot command may touch, for "nothing else changed" checks.
inline QString everything() {
    QStringList parts;
    parts << playlist_fixture::dump(db())
          << playlist_fixture::dump(db(), store::tables::loadSnapshot());
    for (int slot = 1; slot <= store::tables::kSlotCount; ++slot)
        parts << playlist_fixture::dump(db(), store::tables::slot(slot));
    parts << testing_support::tableDumps(
        db(), {QStringLiteral("SS_Epg"), QStringLiteral("Izbrana_Playlista")});
    return parts.join(QStringLiteral("\n--\n"));
}

// Makes every insert into (or delete from) `table` fail, to break a command half-way.
inline void failOn(const QString& action, const QString& table) {
    testing_support::mustExecute(
        db(), QStringLiteral("CREATE TEMP TRIGGER injected_failure BEFORE %1 ON main.%2 "
                             "BEGIN SELECT RAISE(ABORT, 'injected failure'); END")
                  .arg(action, table));
}
inline void stopFailing() {
    testing_support::mustExecute(db(),
                                 QStringLiteral("DROP TRIGGER IF EXISTS temp.injected_failure"));
}

} // namespace slot_support
