#pragma once

#include <QByteArrayView>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

// A text column's bytes as stored (UTF-8), valid until the statement's next step; empty for
// NULL. Read without a copy: exports and renumbering pass a million rows through it.
QByteArrayView columnText(sqlite3_stmt* statement, int column);

// A statement prepared straight on the engine's handle and finalised with its owner,
// for loops over a million rows where Qt's per-value conversions would dominate.
class RawStatement {
public:
    RawStatement(sqlite3* handle, const QString& sql);
    ~RawStatement();
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;

    bool isValid() const { return statement_ != nullptr; }
    sqlite3_stmt* get() const { return statement_; }
    // The engine's text for the last failure on this handle.
    QString error() const;

    QByteArrayView text(int column) const { return columnText(statement_, column); }

private:
    sqlite3* handle_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

} // namespace store
