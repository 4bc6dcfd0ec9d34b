/*
 * Reads the sqlite3 pointer that Qt's driver hands back inside a QVariant.
 */
#include "store/raw_handle.h"

#include <QSqlDriver>
#include <QVariant>

#include <cstring>

namespace store {

sqlite3* rawHandle(const QSqlDatabase& db) {
    if (!db.isOpen() || db.driver() == nullptr)
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The type-name check stops another driver's handle from being cast.
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

} // namespace store
