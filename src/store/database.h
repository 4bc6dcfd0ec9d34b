#pragma once

#include <QSqlDatabase>
#include <QString>
#include <stdexcept>

namespace store {

// Raised when a database file of the program folder cannot be opened. Start-up turns
// it into a message naming the file and the folder.
class DatabaseError : public std::runtime_error {
public:
    DatabaseError(const QString& file, const QString& reason);
    QString file;
    QString reason;
};

// Raised when data.mdb was written by a newer version of the editor, whose tables this
// version would read or change wrongly: the file is left as it is.
class NewerStoreError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// Raised when a table of data.mdb lacks a column before others, or holds one out of its
// place (store/schema_upgrade.h, misplacedColumn): commands that copy whole rows would fail
// on it one by one, so it is refused and left as it is.
class ColumnLayoutError : public DatabaseError {
public:
    ColumnLayoutError(const QString& file, const QString& table, const QString& column);
    QString table;
    QString column;
};

// Opens an SQLite file on a new named connection with the store's case rules and
// settings. Never creates the file: a missing file is an error.
QSqlDatabase openConnection(const QString& path, const QString& connectionName);

// Closes and forgets a named connection; queries still alive on it become invalid.
void closeConnection(const QString& connectionName);

// Whether the connection can only read its main file. SQLite opens a write-protected file
// read-only without a word; every change then fails.
bool isReadOnly(const QSqlDatabase& db);

} // namespace store

namespace Funkcije {

inline constexpr char kMainConnection[] = "Main_Database";
inline constexpr char kLogoConnection[] = "Logo_Database";

// Opens data.mdb of the program folder as Main_Database, replacing the connection held
// before, brings a store of an older version up to the shipped schema
// (store/schema_upgrade.h) and sets Database_Path. Throws store::NewerStoreError for a store
// of a newer version, store::ColumnLayoutError for one whose table lacks a column before
// others (both left byte for byte), store::DatabaseError when it cannot open or upgrade the
// file.
void Open_Database();

// Opens logo.mdb of the program folder as Logo_Database, replacing the one held before.
void Open_Logo_Database();

QSqlDatabase Main_Database();
QSqlDatabase Logo_Database();
QString Database_Path();

// True when the path names an existing file that is not a folder.
bool File_Exists(const QString& path);

} // namespace Funkcije
