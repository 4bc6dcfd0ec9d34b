#include "store/channel_search.h"

#include "store/case_fold.h"
#include "store/raw_handle.h"
#include "store/raw_statement.h"

#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace store {

namespace {

std::string_view view(const QByteArray& bytes, quint32 offset, quint32 length) {
    return {bytes.constData() + offset, length};
}

// The first eight bytes, big-endian, zero-padded: orders like the bytes themselves.
quint64 prefixOf(std::string_view text) {
    quint64 prefix = 0;
    for (std::size_t at = 0; at < 8; ++at)
        prefix = (prefix << 8) | (at < text.size() ? static_cast<unsigned char>(text[at]) : 0u);
    return prefix;
}

} // namespace

ChannelSearch::ChannelSearch(QSqlDatabase db, TablePair tables)
    : db_(std::move(db)), tables_(std::move(tables)) {}

ChannelSearch::ChangeMark ChannelSearch::changeMark() const {
    sqlite3* handle = rawHandle(db_);
    if (!handle)
        return {};
    ChangeMark mark;
    mark.changes = sqlite3_total_changes64(handle);
    RawStatement version(handle, QStringLiteral("PRAGMA data_version"));
    if (version.step() == RawStatement::Step::Row)
        mark.dataVersion = version.integer(0);
    return mark;
}

bool ChannelSearch::isCurrent() const {
    const ChangeMark now = changeMark();
    return read_ && now == readAt_ && now.changes >= 0;
}

void ChannelSearch::keepAfterOwnChange() {
    if (read_)
        readAt_ = changeMark();
}

bool ChannelSearch::prepare() {
    const ChangeMark now = changeMark();
    if (read_ && now == readAt_ && now.changes >= 0)
        return true;
    read_ = read();
    readAt_ = now;
    return read_;
}

bool ChannelSearch::read() {
    entries_.clear();
    names_.clear();
    sqlite3* handle = rawHandle(db_);
    if (!handle || !tables::isKnownPair(tables_))
        return false;
    RawStatement count(handle, QStringLiteral("SELECT COUNT(*) FROM %1").arg(tables_.channels));
    RawStatement rows(handle,
                      QStringLiteral("SELECT rowid, grupa, name FROM %1").arg(tables_.channels));
    if (!rows.isValid() || count.step() != RawStatement::Step::Row)
        return false;
    // Sized once: a million names are never copied while the lists grow.
    const auto expected = std::size_t(std::max<qint64>(0, count.integer(0)));
    entries_.reserve(expected);
    QByteArray readNames;
    readNames.reserve(qsizetype(expected * 24));

    // Groups are few and their channels mostly stand together: each distinct stored
    // spelling is looked up once per run of rows, and ranked by its folded form below.
    QHash<QByteArray, quint32> groupIndex;
    QByteArray lastGroup;
    quint32 lastGroupIndex = 0;
    QByteArray folded;
    RawStatement::Step step;
    while ((step = rows.step()) == RawStatement::Step::Row) {
        const QByteArrayView group = rows.text(1);
        if (groupIndex.isEmpty() || group != QByteArrayView(lastGroup)) {
            lastGroup = group.toByteArray();
            auto found = groupIndex.constFind(lastGroup);
            if (found == groupIndex.constEnd())
                found = groupIndex.insert(lastGroup, quint32(groupIndex.size()));
            lastGroupIndex = found.value();
        }
        foldCase(rows.text(2), folded);
        entries_.push_back({rows.integer(0), lastGroupIndex, quint32(readNames.size()),
                            quint32(folded.size()), 0});
        readNames.append(folded);
    }
    if (step != RawStatement::Step::Done) {
        entries_.clear();
        return false;
    }

    std::vector<std::pair<QByteArray, quint32>> groups;
    groups.reserve(std::size_t(groupIndex.size()));
    for (auto it = groupIndex.constBegin(); it != groupIndex.constEnd(); ++it)
        groups.emplace_back(foldCase(QString::fromUtf8(it.key())), it.value());
    std::sort(groups.begin(), groups.end());
    std::vector<quint32> rankOf(groups.size());
    quint32 rank = 0;
    for (std::size_t at = 0; at < groups.size(); ++at) {
        if (at > 0 && groups[at].first != groups[at - 1].first)
            ++rank;
        rankOf[groups[at].second] = rank;
    }

    for (Entry& entry : entries_) {
        entry.groupRank = rankOf[entry.groupRank];
        entry.namePrefix = prefixOf(view(readNames, entry.nameOffset, entry.nameLength));
    }
    std::sort(entries_.begin(), entries_.end(), [&readNames](const Entry& a, const Entry& b) {
        if (a.groupRank != b.groupRank)
            return a.groupRank < b.groupRank;
        if (a.namePrefix != b.namePrefix)
            return a.namePrefix < b.namePrefix;
        const int order = view(readNames, a.nameOffset, a.nameLength)
                              .compare(view(readNames, b.nameOffset, b.nameLength));
        return order != 0 ? order < 0 : a.rowid < b.rowid;
    });
    // The names again in result order, so a search reads them front to back.
    names_.reserve(readNames.size());
    for (Entry& entry : entries_) {
        const quint32 offset = quint32(names_.size());
        names_.append(readNames.constData() + entry.nameOffset, entry.nameLength);
        entry.nameOffset = offset;
    }
    return true;
}

std::vector<qint64> ChannelSearch::find(const QString& text, bool* ok) {
    std::vector<qint64> found;
    const bool readable = text.isEmpty() || prepare();
    if (ok)
        *ok = readable;
    if (text.isEmpty() || !readable)
        return found;
    const QByteArray wanted = foldCase(text);
    const std::string_view needle(wanted.constData(), std::size_t(wanted.size()));
    for (const Entry& entry : entries_) {
        if (view(names_, entry.nameOffset, entry.nameLength).find(needle) != std::string_view::npos)
            found.push_back(entry.rowid);
    }
    return found;
}

} // namespace store
