#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringConverter>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace store {

// How stored text is decoded from UTF-8: a leading U+FEFF is a character of the stored text,
// not a byte order mark to drop, so a row written back keeps it.
inline constexpr QStringConverter::Flags kStoredTextDecoding =
    QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

// A text column's bytes as stored (UTF-8), valid until the statement's next step; empty for
// NULL. Read without a copy: exports and renumbering pass a million rows through it.
QByteArrayView columnText(sqlite3_stmt* statement, int column);

// Stored UTF-8 bytes decoded by kStoredTextDecoding, as the store's one text rule keeps
// them (store/readable_text.h): U+FFFE and U+FFFF read as U+FFFD, as through Qt's driver,
// and an ill-formed text as the mending of an older store makes it.
QString storedText(QByteArrayView bytes);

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
    // A text column decoded from UTF-8 as stored, a leading U+FEFF kept as the character it
    // is in a stored name; empty for NULL.
    QString storedText(int column) const;
    qint64 integer(int column) const;
    bool isInteger(int column) const;

    enum class Step { Row, Done, Failed };
    // Moves to the next row; Failed also on a statement that did not prepare.
    Step step();
    // Back to before the first row, keeping the bound values.
    void reset();
    // Binds `value` to the 1-based parameter `index`: null, whole number, real or text (made
    // readable, store/readable_text.h); bytes are a text already in its stored form.
    bool bind(int index, const QVariant& value);
    // Binds the current row's `column` of `source` as it is stored, without a conversion.
    bool bindColumn(int index, const RawStatement& source, int column);

private:
    sqlite3* handle_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

} // namespace store
