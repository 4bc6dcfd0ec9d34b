/*
 * Wraps SQLite's prepared statements so that bulk loops skip Qt's per-value conversions. A
 * RawStatement owns one statement for its whole life: it is built on a handle from rawHandle(),
 * then parameters are bound and step() is called until Done, with columns read between steps, and
 * reset() runs it again. Texts come out as raw UTF-8 views and are decoded by storedText.
 */
#include "store/raw_statement.h"

#include "store/readable_text.h"

#include <QStringDecoder>
#include <sqlite3.h>

namespace store {

RawStatement::RawStatement(sqlite3* handle, const QString& sql) : handle_(handle) {
    // With no handle no statement is made, so step() reports Failed, bind() returns false and
    // error() gives the fixed text.
    if (handle_ == nullptr)
        return;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(handle_, text.constData(), int(text.size()), &statement_, nullptr) !=
        SQLITE_OK) {
        // A failed prepare leaves no statement to keep; the null makes isValid() false.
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

QString storedText(QByteArrayView bytes) {
    // Should a store still hold a text that does not come back whole, it reads as the
    // mending would make it (store/readable_text.h).
    if (!isReadableUtf8(bytes))
        return readableFromUtf8(bytes, LeadingMark::Kept);
    QStringDecoder toUtf16(QStringDecoder::Utf8, kStoredTextDecoding);
    return toUtf16(bytes);
}

QString RawStatement::storedText(int column) const {
    return store::storedText(text(column));
}

qint64 RawStatement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

bool RawStatement::isInteger(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_INTEGER;
}

RawStatement::Step RawStatement::step() {
    if (statement_ == nullptr)
        return Step::Failed;
    switch (sqlite3_step(statement_)) {
    case SQLITE_ROW:
        return Step::Row;
    case SQLITE_DONE:
        return Step::Done;
    // Busy, constraint and other errors all land here; error() then gives the engine's text.
    default:
        return Step::Failed;
    }
}

void RawStatement::reset() {
    sqlite3_reset(statement_);
}

bool RawStatement::bind(int index, const QVariant& value) {
    if (statement_ == nullptr)
        return false;
    // Both an invalid QVariant and a null one bind SQL NULL.
    if (!value.isValid() || value.isNull())
        return sqlite3_bind_null(statement_, index) == SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        // Every whole-number type widens to 64 bits; true binds 1.
        return sqlite3_bind_int64(statement_, index, value.toLongLong()) == SQLITE_OK;
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement_, index, value.toDouble()) == SQLITE_OK;
    case QMetaType::QByteArray: {
        // Bytes are a text in its stored form (UTF-8), as store::exactText gives it: bound
        // as they stand, not decoded and encoded again, which would drop a leading
        // byte-order mark. A statement that casts them (store::kExactText) reads the same.
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_text(statement_, index, bytes.constData(), int(bytes.size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK;
    }
    default: {
        // Any other type goes through toString(); the text is made readable before encoding, and
        // SQLITE_TRANSIENT has SQLite copy the bytes, since the buffer dies at return.
        const QByteArray text = readableText(value.toString()).toUtf8();
        return sqlite3_bind_text(statement_, index, text.constData(), int(text.size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK;
    }
    }
}

bool RawStatement::bindColumn(int index, const RawStatement& source, int column) {
    if (statement_ == nullptr || source.statement_ == nullptr)
        return false;
    // The value keeps its stored type and bytes; `source` must stand on a row.
    return sqlite3_bind_value(statement_, index, sqlite3_column_value(source.statement_, column)) ==
           SQLITE_OK;
}

QByteArrayView columnText(sqlite3_stmt* statement, int column) {
    // The text is fetched before the byte count, so the count is that of the UTF-8 form; a NULL
    // column gives an empty view.
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    if (bytes == nullptr)
        return {};
    return QByteArrayView(bytes, sqlite3_column_bytes(statement, column));
}

} // namespace store
