#include "store/m3u_row_writer.h"

#include <QSqlDriver>
#include <QStringEncoder>
#include <QVariant>
#include <sqlite3.h>

#include <cstring>

namespace m3u {
namespace {

sqlite3* rawHandle(const QSqlDatabase& db) {
    if (!db.isOpen())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || std::strcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// Binds the UTF-8 of `text`, written into `buffer`, without copying: the buffer is not
// touched again before the step. The store's text encoding is UTF-8; handing it UTF-16
// would make it convert (and allocate) once per value. An absent value is the empty text,
// never null.
int bindText(sqlite3_stmt* statement, int index, const QString& text, QByteArray& buffer) {
    static thread_local QStringEncoder encoder(QStringEncoder::Utf8,
                                               QStringConverter::Flag::Stateless);
    const qsizetype room = encoder.requiredSpace(text.size()) + 1;
    if (buffer.size() < room)
        buffer.resize(std::max(room, qsizetype(256)));
    const char* end = encoder.appendToBuffer(buffer.data(), text);
    return sqlite3_bind_text(statement, index, buffer.constData(), int(end - buffer.constData()),
                             SQLITE_STATIC);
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
    sqlite3_finalize(insertChannel_);
    sqlite3_finalize(insertGroup_);
    insertChannel_ = insertGroup_ = nullptr;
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
    handle_ = rawHandle(db);
    if (!handle_) {
        if (error)
            *error = QStringLiteral("the database is not open");
        return false;
    }
    const QByteArray channelSql =
        "INSERT INTO " + tables.channels.toLatin1() +
        " (grupa,name,tvgname,tvgid,logo,broj,link,parent_code,type) VALUES (?,?,?,?,?,?,?,?,?)";
    const QByteArray groupSql =
        "INSERT INTO " + tables.groups.toLatin1() + " (grupa,type,broj) VALUES (?,?,?)";
    if (sqlite3_prepare_v2(handle_, channelSql.constData(), -1, &insertChannel_, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(handle_, groupSql.constData(), -1, &insertGroup_, nullptr) !=
            SQLITE_OK) {
        fail(handle_, error);
        finish();
        return false;
    }
    return true;
}

bool PlaylistWriter::write(const ChannelRow& row, QString* error) {
    sqlite3_stmt* s = insertChannel_;
    if (!s)
        return false;
    bindText(s, 1, row.grupa, buffers_[0]);
    bindText(s, 2, row.name, buffers_[1]);
    bindText(s, 3, row.tvgname, buffers_[2]);
    bindText(s, 4, row.tvgid, buffers_[3]);
    bindText(s, 5, row.logo, buffers_[4]);
    sqlite3_bind_int(s, 6, row.broj);
    bindText(s, 7, row.link, buffers_[5]);
    sqlite3_bind_int(s, 8, row.parentCode);
    sqlite3_bind_text(s, 9, row.type, -1, SQLITE_STATIC);
    const int stepped = sqlite3_step(s);
    sqlite3_reset(s);
    if (stepped != SQLITE_DONE)
        return fail(handle_, error);
    ++channels_;

    // Channels of one group usually follow each other: the same name and kind as the row
    // before needs no lookup at all.
    if (lastType_ && std::strcmp(row.type, lastType_) == 0 && row.grupa == lastGroup_)
        return true;
    if (!addGroup(row, error))
        return false;
    lastGroup_ = row.grupa;
    lastType_ = row.type;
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
    bindText(s, 1, row.grupa, name);
    sqlite3_bind_text(s, 2, row.type, -1, SQLITE_STATIC);
    // Groups are numbered 1, 2, 3 ... in the order their first channel was written.
    sqlite3_bind_int(s, 3, int(groups_.size()) + 1);
    const int stepped = sqlite3_step(s);
    sqlite3_reset(s);
    if (stepped != SQLITE_DONE)
        return fail(handle_, error);
    groups_.insert(key);
    return true;
}

} // namespace m3u
