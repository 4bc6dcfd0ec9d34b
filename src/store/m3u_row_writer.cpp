#include "store/m3u_row_writer.h"

#include "store/raw_handle.h"

#include <QStringEncoder>
#include <QVariant>
#include <sqlite3.h>

#include <cstring>

namespace m3u {
namespace {

// The UTF-8 of `text` into `buffer`, reusing its storage; returns the length. The store's
// text encoding is UTF-8: handing it UTF-16 would make it convert (and allocate) per value.
int encodeUtf8(const QString& text, QByteArray& buffer) {
    static thread_local QStringEncoder encoder(QStringEncoder::Utf8,
                                               QStringConverter::Flag::Stateless);
    const qsizetype room = encoder.requiredSpace(text.size()) + 1;
    if (buffer.size() < room)
        buffer.resize(std::max(room, qsizetype(256)));
    return int(encoder.appendToBuffer(buffer.data(), text) - buffer.constData());
}

bool fail(sqlite3* handle, QString* error) {
    if (error)
        *error = QString::fromUtf8(sqlite3_errmsg(handle));
    return false;
}

} // namespace

PlaylistWriter::~PlaylistWriter() {
    finish();
}

void PlaylistWriter::finish() {
    sqlite3_finalize(insertBatch_);
    sqlite3_finalize(insertChannel_);
    sqlite3_finalize(insertGroup_);
    insertBatch_ = insertChannel_ = insertGroup_ = nullptr;
    pending_ = 0;
}

bool PlaylistWriter::prepare(const QSqlDatabase& db, const store::TablePair& tables,
                             bool groupsByKind, QString* error) {
    finish();
    groupsByKind_ = groupsByKind;
    groups_.clear();
    lastGroup_.clear();
    lastType_ = nullptr;
    channels_ = 0;
    if (!store::tables::channelTables().contains(tables.channels) ||
        !store::tables::groupTables().contains(tables.groups)) {
        if (error)
            *error = QStringLiteral("unknown table");
        return false;
    }
    handle_ = store::rawHandle(db);
    if (!handle_) {
        if (error)
            *error = QStringLiteral("the database is not open");
        return false;
    }
    const QByteArray insert = "INSERT INTO " + tables.channels.toLatin1() +
                              " (grupa,name,tvgname,tvgid,logo,broj,link,parent_code,type) VALUES ";
    const QByteArray values = "(?,?,?,?,?,?,?,?,?)";
    QByteArray batchSql = insert + values;
    for (int i = 1; i < kBatchRows; ++i)
        batchSql += ',' + values;
    const QByteArray channelSql = insert + values;
    const QByteArray groupSql =
        "INSERT INTO " + tables.groups.toLatin1() + " (grupa,type,broj) VALUES (?,?,?)";
    if (sqlite3_prepare_v2(handle_, batchSql.constData(), -1, &insertBatch_, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(handle_, channelSql.constData(), -1, &insertChannel_, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(handle_, groupSql.constData(), -1, &insertGroup_, nullptr) !=
            SQLITE_OK) {
        fail(handle_, error);
        finish();
        return false;
    }
    return true;
}

void PlaylistWriter::bindSlot(sqlite3_stmt* statement, int slot, int firstParameter) {
    const PendingRow& row = rows_[size_t(slot)];
    constexpr int textParameters[kTextColumns] = {0, 1, 2, 3, 4, 6};
    for (int column = 0; column < kTextColumns; ++column)
        sqlite3_bind_text(statement, firstParameter + textParameters[column],
                          row.text[size_t(column)].constData(), row.length[size_t(column)],
                          SQLITE_STATIC);
    sqlite3_bind_int(statement, firstParameter + 5, row.broj);
    sqlite3_bind_int(statement, firstParameter + 7, row.parentCode);
    sqlite3_bind_text(statement, firstParameter + 8, row.type, -1, SQLITE_STATIC);
}

bool PlaylistWriter::step(sqlite3_stmt* statement, QString* error) {
    const int stepped = sqlite3_step(statement);
    sqlite3_reset(statement);
    return stepped == SQLITE_DONE || fail(handle_, error);
}

bool PlaylistWriter::write(const ChannelRow& row, QString* error) {
    if (!insertBatch_)
        return false;
    // The row's texts are encoded now, into a slot of the batch: the row may not outlive
    // this call, the slot lives until the batch is stored.
    PendingRow& slot = rows_[size_t(pending_)];
    const QString* texts[kTextColumns] = {&row.grupa, &row.name, &row.tvgname,
                                          &row.tvgid, &row.logo, &row.link};
    for (int column = 0; column < kTextColumns; ++column)
        slot.length[size_t(column)] = encodeUtf8(*texts[column], slot.text[size_t(column)]);
    slot.broj = row.broj;
    slot.parentCode = row.parentCode;
    slot.type = row.type;
    bindSlot(insertBatch_, pending_, pending_ * kParameters + 1);
    if (++pending_ == kBatchRows) {
        pending_ = 0;
        if (!step(insertBatch_, error))
            return false;
        channels_ += kBatchRows;
    }

    // Channels of one group usually follow each other: the same name and kind as the row
    // before needs no lookup at all.
    if (lastType_ && std::strcmp(row.type, lastType_) == 0 && row.grupa == lastGroup_)
        return true;
    if (!addGroup(row, error))
        return false;
    lastGroup_ = QString(row.grupa.constData(), row.grupa.size());
    lastType_ = row.type;
    return true;
}

bool PlaylistWriter::flush(QString* error) {
    // Fewer rows than a batch: one statement each.
    for (int slot = 0; slot < pending_; ++slot) {
        bindSlot(insertChannel_, slot, 1);
        if (!step(insertChannel_, error)) {
            pending_ = 0;
            return false;
        }
        ++channels_;
    }
    pending_ = 0;
    return true;
}

bool PlaylistWriter::addGroup(const ChannelRow& row, QString* error) {
    QString key = row.grupa.toCaseFolded();
    if (groupsByKind_) {
        key += QChar(u'\x1F');
        key += QLatin1StringView(row.type);
    }
    if (groups_.contains(key))
        return true;
    sqlite3_stmt* s = insertGroup_;
    QByteArray name;
    sqlite3_bind_text(s, 1, name.constData(), encodeUtf8(row.grupa, name), SQLITE_STATIC);
    sqlite3_bind_text(s, 2, row.type, -1, SQLITE_STATIC);
    // Groups are numbered 1, 2, 3 ... in the order their first channel was written.
    sqlite3_bind_int(s, 3, int(groups_.size()) + 1);
    if (!step(s, error))
        return false;
    groups_.insert(key);
    return true;
}

} // namespace m3u
