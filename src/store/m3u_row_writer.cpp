#include "store/m3u_row_writer.h"

#include "store/raw_handle.h"

#include <QStringEncoder>
#include <QVariant>
#include <sqlite3.h>

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace m3u {
namespace {

// The UTF-8 of `text` into `buffer`, reusing its storage; returns the length. The store's
// text encoding is UTF-8: handing it UTF-16 would make it convert (and allocate) per value.
// Most values are ASCII, which is copied unit by unit; the encoder takes over from the
// first other unit (a unit below 0x80 never pairs with the next, so the split is exact).
int encodeUtf8(QStringView text, QByteArray& buffer) {
    // A UTF-16 unit never takes more than three UTF-8 bytes (a pair takes four).
    const qsizetype room = 3 * text.size() + 1;
    if (buffer.size() < room)
        buffer.resize(std::max(room, qsizetype(256)));
    char* out = buffer.data();
    const char16_t* units = text.utf16();
    const qsizetype count = text.size();
    qsizetype at = 0;
#ifdef __SSE2__
    // Eight units at a time, narrowed to bytes while none is above 0x7F.
    const __m128i high = _mm_set1_epi16(short(0xFF80));
    for (; at + 8 <= count; at += 8) {
        const __m128i eight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at));
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(eight, high), _mm_setzero_si128())) !=
            0xFFFF)
            break;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + at), _mm_packus_epi16(eight, eight));
    }
#endif
    for (; at < count && units[at] < 0x80; ++at)
        out[at] = char(units[at]);
    if (at == count)
        return int(count);
    static thread_local QStringEncoder encoder(QStringEncoder::Utf8,
                                               QStringConverter::Flag::Stateless);
    return int(encoder.appendToBuffer(out + at, text.sliced(at)) - out);
}

// Copies UTF-8 bytes that are already in their stored form.
int copyUtf8(QByteArrayView bytes, QByteArray& buffer) {
    if (buffer.size() < bytes.size() + 1)
        buffer.resize(std::max(bytes.size() + 1, qsizetype(256)));
    if (!bytes.isEmpty())
        std::memcpy(buffer.data(), bytes.data(), size_t(bytes.size()));
    return int(bytes.size());
}

// The decimal text of `value`, as the engine writes a number into a text column.
int decimalText(int value, std::array<char, 12>& out) {
    if (value == 0) {
        out[0] = '0';
        return 1;
    }
    char digits[12];
    int count = 0;
    // Negative throughout, so the smallest int needs no special case.
    for (int rest = value < 0 ? value : -value; rest != 0; rest /= 10)
        digits[count++] = char('0' - rest % 10);
    int length = 0;
    if (value < 0)
        out[size_t(length++)] = '-';
    while (count > 0)
        out[size_t(length++)] = digits[--count];
    return length;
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
    lastGroups_ = {};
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
    sqlite3_bind_text(statement, firstParameter + 7, row.parentCode.data(), row.parentCodeLength,
                      SQLITE_STATIC);
    sqlite3_bind_text(statement, firstParameter + 8, row.type, row.typeLength, SQLITE_STATIC);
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
    const QStringView* texts[kTextColumns] = {&row.grupa, &row.name, &row.tvgname,
                                              &row.tvgid, &row.logo, &row.link};
    for (int column = 0; column < kTextColumns; ++column) {
        QByteArray& buffer = slot.text[size_t(column)];
        slot.length[size_t(column)] = column == kTextColumns - 1 && row.linkIsUtf8
                                          ? copyUtf8(row.linkUtf8, buffer)
                                          : encodeUtf8(*texts[column], buffer);
    }
    slot.broj = row.broj;
    slot.parentCodeLength = decimalText(row.parentCode, slot.parentCode);
    slot.type = row.type;
    slot.typeLength = int(std::strlen(row.type));
    bindSlot(insertBatch_, pending_, pending_ * kParameters + 1);
    if (++pending_ == kBatchRows) {
        pending_ = 0;
        if (!step(insertBatch_, error))
            return false;
        channels_ += kBatchRows;
    }

    // Channels of one group usually follow each other, often with kinds mixed (films with
    // an address that has no film ending count as live): the group last written for the
    // row's kind needs no lookup at all.
    LastGroup& last = lastGroups_[groupsByKind_ ? kindSlot(row.type) : 0];
    if (last.type && (!groupsByKind_ || std::strcmp(row.type, last.type) == 0) &&
        row.grupa == last.name)
        return true;
    if (!addGroup(row, error))
        return false;
    last.name = row.grupa.toString();
    last.type = row.type;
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
    QString key = row.grupa.toString().toCaseFolded();
    if (groupsByKind_) {
        key += QChar(u'\x1F');
        key += QLatin1StringView(row.type);
    }
    if (groups_.contains(key))
        return true;
    sqlite3_stmt* s = insertGroup_;
    // The name is encoded before its storage is handed over: the order in which a call's
    // arguments are evaluated is unspecified.
    QByteArray name;
    const int nameLength = encodeUtf8(row.grupa, name);
    sqlite3_bind_text(s, 1, name.constData(), nameLength, SQLITE_STATIC);
    sqlite3_bind_text(s, 2, row.type, -1, SQLITE_STATIC);
    // Groups are numbered 1, 2, 3 ... in the order their first channel was written.
    sqlite3_bind_int(s, 3, int(groups_.size()) + 1);
    if (!step(s, error))
        return false;
    groups_.insert(key);
    return true;
}

} // namespace m3u
