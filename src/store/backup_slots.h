#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <optional>

// The five backup slots: whole copies of the open playlist kept in data.mdb, each with the
// moment it was taken and a name the user typed. Slot k (1..5) is the table pair
// store::tables::slot(k). Every dialog that shows or changes slots goes through here, so
// they all agree on what a filled slot is and how its date reads.
namespace store::backups {

// A slot is filled when either of its tables holds a row: a playlist of groups without
// channels is a playlist too, and it can be restored.
bool isFilled(const QSqlDatabase& db, int slot);
bool anyFilled(const QSqlDatabase& db);

// What a dialog shows of a slot. The moment and the name come from the first channel row
// (every row holds the same), or from the first group row when the slot has no channels.
struct SlotState {
    bool filled = false;
    QDateTime saved; // invalid when the stored value is missing or unreadable
    QString name;
};
// nullopt when the slot cannot be read.
std::optional<SlotState> read(const QSqlDatabase& db, int slot);

// "5.3.2024   (9:7:3)": day.month.year, three blanks, (hour:minute:second), no leading
// zeros. An invalid moment gives "".
QString dateText(const QDateTime& moment);

// Makes slot `slot` a copy of the open playlist, stamped with `moment` and, on the channel
// rows, `name` exactly as given. One transaction: on failure the slot keeps what it held.
bool save(const QSqlDatabase& db, int slot, const QString& name, const QDateTime& moment,
          QString* error = nullptr);

enum class RestoreResult {
    Restored,
    SlotEmpty, // nothing to restore: nothing was changed
    Damaged,   // its groups count channels it does not hold (lacksItsChannels): nothing
               // was changed; `error` says so
    Failed,    // rolled back: the open playlist is as it was
};
// Makes the open playlist a copy of slot `slot`, made whole by restorePlaylist() (each group
// counting the channels it holds); the slot keeps its copy, and the
// load snapshot, the playlist's name and its EPG address stay as they are. One transaction.
RestoreResult restore(const QSqlDatabase& db, int slot, QString* error = nullptr);

// Empties slot `slot`, both tables in one transaction.
bool remove(const QSqlDatabase& db, int slot, QString* error = nullptr);

} // namespace store::backups
