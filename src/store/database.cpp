#include "store/database.h"

#include "store/group_list_cache.h"
#include "store/program_folder.h"
#include "store/raw_handle.h"
#include "store/row_rewrite.h"
#include "store/rowid_texts.h"
#include "store/rowid_values.h"
#include "store/schema_upgrade.h"
#include "store/unicode_collation.h"
#include "store/yielding_reads.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>

namespace store {

DatabaseError::DatabaseError(const QString& file_, const QString& reason_)
    : std::runtime_error((file_ + QStringLiteral(": ") + reason_).toStdString()), file(file_),
      reason(reason_) {}

ColumnLayoutError::ColumnLayoutError(const QString& file_, const QString& table_,
                                     const QString& column_)
    : DatabaseError(file_, QStringLiteral("the table %1 lacks its column %2 or holds it elsewhere")
                               .arg(table_, column_)),
      table(table_), column(column_) {}

namespace {

// How long a statement waits for the store that another connection holds, in all.
constexpr int kBusyBudgetMs = 2000;

// The wait of every store connection for a lock another holds: the reads beside the window
// (the start-up check, the search window's name read) give way at once (they are
// interrupted, and start over later), then the usual patient retries. A change is never
// refused because such a read happened to be reading.
int waitForStore(void*, int attempt) {
    // SQLite's own steps: short first, longer while the holder takes its time.
    static constexpr int kDelays[] = {1, 2, 5, 10, 15, 20, 25, 25, 25, 50, 50, 100};
    constexpr int kSteps = int(sizeof(kDelays) / sizeof(kDelays[0]));
    yieldRunningReads();
    int waited = 0;
    for (int i = 0; i < std::min(attempt, kSteps); ++i)
        waited += kDelays[i];
    if (attempt >= kSteps)
        waited += (attempt - kSteps) * kDelays[kSteps - 1];
    if (waited >= kBusyBudgetMs)
        return 0;
    const int delay = kDelays[std::min(attempt, kSteps - 1)];
    sqlite3_sleep(std::min(delay, kBusyBudgetMs - waited));
    return 1;
}

} // namespace

QSqlDatabase openConnection(const QString& path, const QString& connectionName) {
    closeConnection(connectionName);
    if (!Funkcije::File_Exists(path))
        throw DatabaseError(path, QStringLiteral("the file does not exist"));

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    // Without this flag SQLite would quietly create a missing file between our check
    // and the open.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=2000"));
    db.setDatabaseName(QStringLiteral("file:") + QUrl::toPercentEncoding(path, "/") +
                       QStringLiteral("?mode=rw"));
    if (!db.open()) {
        const QString reason = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DatabaseError(path, reason);
    }
    if (!registerUnicodeCaseRules(db) || !registerRowValueFunction(db) ||
        !registerRowTextFunction(db) || !registerRowRewriteFunction(db)) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DatabaseError(path, QStringLiteral("the text comparison rules cannot be installed"));
    }
    sqlite3_busy_handler(rawHandle(db), waitForStore, nullptr);
    forgetGroupLists(rawHandle(db));
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    pragma.exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
    pragma.exec(QStringLiteral("PRAGMA cache_size=-65536"));
    // The system library overwrites every freed page, which makes emptying a large
    // playlist ten times slower; freed pages are dropped anyway at the compaction on exit.
    pragma.exec(QStringLiteral("PRAGMA secure_delete=FAST"));
    // A missing or foreign file opens without complaint in SQLite; reading the schema
    // tells a damaged or non-database file at once.
    if (!pragma.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        const QString reason = pragma.lastError().text();
        pragma = QSqlQuery();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DatabaseError(path, reason);
    }
    return db;
}

void closeConnection(const QString& connectionName) {
    if (!QSqlDatabase::contains(connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName, false);
        if (db.isOpen()) {
            forgetGroupLists(rawHandle(db));
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
}

bool isReadOnly(const QSqlDatabase& db) {
    sqlite3* handle = rawHandle(db);
    return handle != nullptr && sqlite3_db_readonly(handle, "main") == 1;
}

} // namespace store

namespace Funkcije {

namespace {
QString& databasePath() {
    static QString path;
    return path;
}
} // namespace

void Open_Database() {
    const QString path = store::ProgramFolder::file(QStringLiteral("data.mdb"));
    // A write-protected store is reported by the start-up checks; any other store gets
    // the tables added since it was made. A newer editor's store is refused either way.
    QString error;
    bool upgraded = true;
    bool newer = false;
    std::optional<store::ColumnFault> misplaced;
    {
        const QSqlDatabase db = store::openConnection(path, QString::fromLatin1(kMainConnection));
        newer = store::storeVersion(db) == store::StoreVersion::Newer;
        // Looked at before anything is written, so a refused store stays byte for byte.
        misplaced = newer ? std::nullopt : store::misplacedColumn(db);
        upgraded =
            !newer && !misplaced && (store::isReadOnly(db) || store::upgradeMainStore(db, &error));
    }
    if (newer) {
        store::closeConnection(QString::fromLatin1(kMainConnection));
        throw store::NewerStoreError(path, QStringLiteral("made by a newer version"));
    }
    if (misplaced) {
        store::closeConnection(QString::fromLatin1(kMainConnection));
        throw store::ColumnLayoutError(path, misplaced->table, misplaced->column);
    }
    if (!upgraded) {
        store::closeConnection(QString::fromLatin1(kMainConnection));
        throw store::DatabaseError(path, error);
    }
    databasePath() = path;
}

void Open_Logo_Database() {
    store::openConnection(store::ProgramFolder::file(QStringLiteral("logo.mdb")),
                          QString::fromLatin1(kLogoConnection));
}

QSqlDatabase Main_Database() {
    return QSqlDatabase::database(QString::fromLatin1(kMainConnection), false);
}

QSqlDatabase Logo_Database() {
    return QSqlDatabase::database(QString::fromLatin1(kLogoConnection), false);
}

QString Database_Path() {
    return databasePath();
}

bool File_Exists(const QString& path) {
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

} // namespace Funkcije
