/*
 * Keeps the backup slots as table pairs in the database: it tells whether a slot is filled, reads
 * the moment and name a slot was stamped with, copies the live playlist into a slot, restores a
 * slot into the live playlist and empties a slot. Every public call checks the slot number first,
 * directly or through filledState, and only then names the slot's tables through tables::slot.
 * Save, restore and remove run their statements inside inTransaction. A moment is written as text
 * in kStoredFormat, and storedMoment reads it back.
 */
#include "store/backup_slots.h"

#include "store/exact_text.h"
#include "store/in_transaction.h"
#include "store/load_snapshot.h"
#include "store/sql.h"
#include "store/table_names.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace store::backups {
namespace {

// The moment is stored as the engine's own date-and-time text, so it sorts and reads back
// the same whatever the locale.
const QString kStoredFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Slot 0 and any number above kSlotCount are refused, so tables::slot is only asked for slots that
// exist.
bool validSlot(int slot) {
    return slot >= 1 && slot <= tables::kSlotCount;
}

// The driver may return the column as a date value or as text. Text is parsed in kStoredFormat
// first and then as ISO with milliseconds. If neither parses, the moment is invalid, and dateText
// turns it into an empty string.
QDateTime storedMoment(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime();
    const QString text = value.toString();
    QDateTime moment = QDateTime::fromString(text, kStoredFormat);
    if (!moment.isValid())
        moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    return moment;
}

// The first row's datum (and ime, for channel tables); false when the table has no row.
bool firstRow(const QSqlDatabase& db, const QString& sql, SlotState& state, bool& readable) {
    // readable is set before next(), so the caller can tell an unreadable table (readable false)
    // from an empty one (readable true, result false).
    QSqlQuery query = select(db, sql);
    readable = query.isActive();
    if (!readable || !query.next())
        return false;
    state.filled = true;
    state.saved = storedMoment(query.value(0));
    // Only the channel query selects ime as a second column, so a state read from the group table
    // keeps an empty name.
    if (query.record().count() > 1)
        state.name = query.value(1).toString();
    return true;
}

// Whether the slot is filled; nullopt when it cannot be read.
std::optional<bool> filledState(const QSqlDatabase& db, int slot) {
    if (!validSlot(slot))
        return std::nullopt;
    const TablePair pair = tables::slot(slot);
    const QVariant filled =
        scalar(db, QStringLiteral("SELECT EXISTS(SELECT 1 FROM %1) OR EXISTS(SELECT 1 FROM %2)")
                       .arg(pair.channels, pair.groups));
    // An invalid result means the query failed. It is kept apart from a slot that is merely empty.
    if (!filled.isValid())
        return std::nullopt;
    return filled.toInt() != 0;
}

} // namespace

bool isFilled(const QSqlDatabase& db, int slot) {
    // An unreadable slot counts as empty here, while restore calls filledState itself so it can
    // report such a slot as Failed.
    return filledState(db, slot).value_or(false);
}

bool anyFilled(const QSqlDatabase& db) {
    for (int slot = 1; slot <= tables::kSlotCount; ++slot) {
        if (isFilled(db, slot))
            return true;
    }
    return false;
}

std::optional<SlotState> read(const QSqlDatabase& db, int slot) {
    if (!validSlot(slot))
        return std::nullopt;
    const TablePair pair = tables::slot(slot);
    SlotState state;
    bool readable = false;
    // Channel rows are tried first. The group table is read only when the channel table is
    // readable but has no rows, and the state stays unfilled when the group table is empty too.
    if (firstRow(db, QStringLiteral("SELECT datum, ime FROM %1 LIMIT 1").arg(pair.channels), state,
                 readable))
        return state;
    if (!readable)
        return std::nullopt;
    firstRow(db, QStringLiteral("SELECT datum FROM %1 LIMIT 1").arg(pair.groups), state, readable);
    if (!readable)
        return std::nullopt;
    return state;
}

QString dateText(const QDateTime& moment) {
    if (!moment.isValid())
        return {};
    const QDate day = moment.date();
    const QTime time = moment.time();
    // No field width is asked for, so minute 7 reads as 7, not 07.
    return QStringLiteral("%1.%2.%3   (%4:%5:%6)")
        .arg(day.day())
        .arg(day.month())
        .arg(day.year())
        .arg(time.hour())
        .arg(time.minute())
        .arg(time.second());
}

bool save(const QSqlDatabase& db, int slot, const QString& name, const QDateTime& moment,
          QString* error) {
    if (!validSlot(slot)) {
        if (error)
            *error = QStringLiteral("no such backup slot");
        return false;
    }
    const TablePair from = tables::live();
    const TablePair to = tables::slot(slot);
    // Every column but the slot's own two is copied as it stands; those two are bound, so
    // each row is written once, already stamped.
    QString channelColumns = QString::fromLatin1(tables::kChannelColumns);
    QString groupColumns = QString::fromLatin1(tables::kGroupColumns);
    // In the source list, datum,ime become a placeholder followed by the kExactText expression.
    // These are bound in order to stamp and exactText(name), while every other column is copied as
    // it stands.
    const QString channelSource =
        QString(channelColumns)
            .replace(QStringLiteral("datum,ime"), QStringLiteral("?,") + QLatin1String(kExactText));
    const QString groupSource =
        QString(groupColumns).replace(QStringLiteral(",datum"), QStringLiteral(",?"));
    const QString stamp = moment.toString(kStoredFormat);
    return inTransaction(db, error, [&](QString* cause) {
        // The slot is emptied first so that rows from an earlier save never mix with the new copy.
        // ORDER BY rowid keeps the live rows' order.
        return execute(db, QStringLiteral("DELETE FROM %1").arg(to.channels), {}, cause) &&
               execute(db, QStringLiteral("DELETE FROM %1").arg(to.groups), {}, cause) &&
               execute(db,
                       QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 ORDER BY rowid")
                           .arg(to.channels, channelColumns, channelSource, from.channels),
                       {stamp, exactText(name)}, cause) &&
               execute(db,
                       QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 ORDER BY rowid")
                           .arg(to.groups, groupColumns, groupSource, from.groups),
                       {stamp}, cause);
    });
}

RestoreResult restore(const QSqlDatabase& db, int slot, QString* error) {
    const std::optional<bool> filled = filledState(db, slot);
    // The unreadable, empty and damaged cases are all decided before the transaction starts, so
    // none of them writes anything.
    if (!filled) {
        if (error)
            *error = QStringLiteral("the backup slot could not be read");
        return RestoreResult::Failed;
    }
    if (!*filled)
        return RestoreResult::SlotEmpty;
    if (lacksItsChannels(db, tables::slot(slot))) {
        if (error)
            *error = lacksItsChannelsText();
        return RestoreResult::Damaged;
    }
    // The live indexes are kept up to date row by row: the rows arrive grouped and in
    // number order, which costs less than sorting each index again afterwards.
    const bool restored = inTransaction(db, error, [&](QString* cause) {
        return restorePlaylist(db, tables::slot(slot), cause);
    });
    return restored ? RestoreResult::Restored : RestoreResult::Failed;
}

bool remove(const QSqlDatabase& db, int slot, QString* error) {
    if (!validSlot(slot)) {
        if (error)
            *error = QStringLiteral("no such backup slot");
        return false;
    }
    const TablePair pair = tables::slot(slot);
    return inTransaction(db, error, [&](QString* cause) {
        return execute(db, QStringLiteral("DELETE FROM %1").arg(pair.channels), {}, cause) &&
               execute(db, QStringLiteral("DELETE FROM %1").arg(pair.groups), {}, cause);
    });
}

} // namespace store::backups
