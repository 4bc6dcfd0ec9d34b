#pragma once

#include "store/table_names.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringView>

#include <array>

struct sqlite3;
struct sqlite3_stmt;

namespace m3u {

// One channel row as a reader writes it; the other columns keep the table's defaults.
// The texts are read during write() only.
struct ChannelRow {
    QStringView grupa;
    QStringView name;
    QStringView tvgname;
    QStringView tvgid;
    QStringView logo;
    QStringView link;
    // The address as UTF-8 bytes, used instead of `link` when `linkIsUtf8`: an address
    // line that is plain ASCII goes to the store as it stands, without a round trip
    // through UTF-16.
    QByteArrayView linkUtf8;
    bool linkIsUtf8 = false;
    int broj = 0;
    int parentCode = 0;
    const char* type = "Live"; // "Live", "VOD" or "Radio"
};

// Adds channel rows and, for each group seen for the first time, its group row, through
// statements prepared once for the whole load. The groups of the load are kept in memory,
// so no row costs a lookup. The caller holds the transaction; the tables are expected to
// have been emptied at its start.
class PlaylistWriter {
public:
    PlaylistWriter() = default;
    ~PlaylistWriter();
    PlaylistWriter(const PlaylistWriter&) = delete;
    PlaylistWriter& operator=(const PlaylistWriter&) = delete;

    // `groupsByKind`: a group is one name and one kind (the line-by-line reader), otherwise
    // one name whatever the kind of its channels. Names compare as the store does, without
    // regard to letter case.
    bool prepare(const QSqlDatabase& db, const store::TablePair& tables, bool groupsByKind,
                 QString* error);
    // Rows are stored in batches (one statement of many rows costs far less than as many
    // statements); flush() stores the rest. A failed batch is not stored.
    bool write(const ChannelRow& row, QString* error);
    bool flush(QString* error);
    // Releases the statements; rows not flushed are dropped.
    void finish();

    qint64 channelCount() const { return channels_; } // rows stored so far
    int groupCount() const { return int(groups_.size()); }

private:
    static constexpr int kBatchRows = 128;
    static constexpr int kParameters = 9;
    static constexpr int kTextColumns = 6;

    // A row waiting in the batch, its texts already UTF-8.
    struct PendingRow {
        std::array<QByteArray, kTextColumns> text;
        std::array<int, kTextColumns> length{};
        int broj = 0;
        // The column holds text: the code is bound as the text the engine would make of
        // the number, which spares it the conversion per row.
        std::array<char, 12> parentCode{};
        int parentCodeLength = 0;
        const char* type = nullptr;
        int typeLength = 0;
    };

    bool addGroup(const ChannelRow& row, QString* error);
    void bindSlot(sqlite3_stmt* statement, int slot, int firstParameter);
    bool step(sqlite3_stmt* statement, QString* error);

    sqlite3* handle_ = nullptr;
    sqlite3_stmt* insertBatch_ = nullptr;
    sqlite3_stmt* insertChannel_ = nullptr;
    sqlite3_stmt* insertGroup_ = nullptr;
    bool groupsByKind_ = true;
    QSet<QString> groups_;
    // The group of the last row of each kind ("Live", "VOD", "Radio"; one slot for all
    // when groups do not go by kind).
    struct LastGroup {
        QString name;
        const char* type = nullptr;
    };
    static int kindSlot(const char* type) { return type[0] == 'V' ? 1 : type[0] == 'R' ? 2 : 0; }
    std::array<LastGroup, 3> lastGroups_;
    qint64 channels_ = 0;
    std::array<PendingRow, kBatchRows> rows_;
    int pending_ = 0;
};

} // namespace m3u
