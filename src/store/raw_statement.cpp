#include "store/raw_statement.h"

#include <sqlite3.h>

namespace store {

RawStatement::RawStatement(sqlite3* handle, const QString& sql) : handle_(handle) {
    if (handle_ == nullptr)
        return;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(handle_, text.constData(), int(text.size()), &statement_, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement_);
        statement_ = nullptr;
    }
}

RawStatement::~RawStatement() {
    sqlite3_finalize(statement_);
}

QString RawStatement::error() const {
    return handle_ != nullptr ? QString::fromUtf8(sqlite3_errmsg(handle_))
                              : QStringLiteral("the playlist database is not open");
}

QByteArrayView columnText(sqlite3_stmt* statement, int column) {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (bytes == nullptr)
        return {};
    return QByteArrayView(bytes, sqlite3_column_bytes(statement, column));
}

} // namespace store
