#include "editing/rename/group_rename.h"

#include "store/deferred_indexes.h"
#include "store/row_rewrite.h"
#include "store/rowid_texts.h"
#include "store/unicode_collation.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <optional>
#include <vector>

namespace editing::rename::detail {

namespace {

using editing::detail::Operation;

// Old name to new name of every renamed name (one entry per name by the store's case rule,
// the column's collation), which the recount reads.
const QString kRenames = QStringLiteral("temp.kalvento_group_renames");

struct GroupRow {
    qint64 rowid = 0;
    QString name;
    qint64 channels = 0; // as last counted
};

struct NamedRow {
    qint64 rowid = 0;
    QString name;
};

std::vector<GroupRow> readGroups(Operation& op, bool tickedOnly) {
    std::vector<GroupRow> groups;
    // Group order decides which of two rows of one name its channels follow.
    QSqlQuery rows = op.select(
        QStringLiteral("SELECT rowid, grupa, count FROM %1 WHERE grupa IS NOT NULL%2 "
                       "ORDER BY broj, rowid")
            .arg(op.groups(), tickedOnly ? QStringLiteral(" AND izberi <> 0") : QString()));
    while (op.ok() && rows.next())
        groups.push_back(
            {rows.value(0).toLongLong(), rows.value(1).toString(), rows.value(2).toLongLong()});
    return groups;
}

// What the channels of one name (by the store's case rule) become: the first group row of
// the name decides. `renamed` is false when that row keeps its name byte for byte.
struct NameEntry {
    QString oldName;
    QString newName;
    bool renamed = false;
};

// The group names being renamed, one entry per name by the store's case rule, and what a
// channel spelling its group's name in any letter case becomes. A channel is looked up in
// memory as the walk over the channels passes it: a lookup per channel in an index by the
// case rule costs several comparisons of the rule each, which a whole playlist cannot
// afford.
class ChannelRenames {
public:
    ChannelRenames(const std::vector<GroupRow>& groups, const QStringList& newNames,
                   const GroupRename& rename)
        : rename_(rename) {
        std::vector<std::size_t> order(groups.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Equal names by the case rule end up side by side, the first in group order first.
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return store::compareIgnoringCase(groups[a].name, groups[b].name) < 0;
        });
        for (std::size_t i : order) {
            if (!entries_.empty() &&
                store::compareIgnoringCase(entries_.back().oldName, groups[i].name) == 0)
                continue;
            const QString& newName = newNames.at(qsizetype(i));
            entries_.push_back({groups[i].name, newName, newName != groups[i].name});
        }
    }

    const std::vector<NameEntry>& entries() const { return entries_; }

    // The new group name of a channel that carries `name`, or none when it keeps it.
    std::optional<QString> channelName(const QString& name) {
        const auto known = bySpelling_.constFind(name);
        if (known != bySpelling_.cend())
            return *known;
        std::optional<QString> renamed = workOut(name);
        bySpelling_.insert(name, renamed);
        return renamed;
    }

private:
    std::optional<QString> workOut(const QString& name) const {
        const auto entry = std::lower_bound(entries_.begin(), entries_.end(), name,
                                            [](const NameEntry& e, const QString& n) {
                                                return store::compareIgnoringCase(e.oldName, n) < 0;
                                            });
        if (entry == entries_.end() || store::compareIgnoringCase(entry->oldName, name) != 0) {
            // No group row carries the name.
            if (!rename_.unmatchedChannels)
                return std::nullopt;
            QString renamed = rename_.unmatchedChannels(name);
            return renamed == name ? std::nullopt : std::optional<QString>(std::move(renamed));
        }
        // A row that keeps its name leaves its channels alone, unless they take its spelling.
        if ((!entry->renamed && !rename_.respellChannels) || entry->newName == name)
            return std::nullopt;
        return entry->newName;
    }

    const GroupRename& rename_;
    std::vector<NameEntry> entries_; // sorted by the case rule
    QHash<QString, std::optional<QString>> bySpelling_;
};

// Whether a good part of the playlist's channels is about to get a new group name (going by
// the groups' counts): the group name index is then built once afterwards, which costs
// far less than updating it channel by channel.
bool manyChannelsRenamed(Operation& op, const std::vector<GroupRow>& groups,
                         const QStringList& newNames) {
    qint64 renamed = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (newNames.at(qsizetype(i)) != groups[i].name)
            renamed += std::max<qint64>(groups[i].channels, 0);
    }
    const qint64 all =
        op.scalar(QStringLiteral("SELECT TOTAL(count) FROM %1").arg(op.groups())).toLongLong();
    return renamed > 0 && renamed * 4 >= all;
}

// Gives every channel its group's new name in one walk over the channels, in the order
// they are stored; only the channels whose name changes are written.
void renameChannels(Operation& op, ChannelRenames& renames) {
    store::RowRewrite walk;
    walk.table = op.channels();
    walk.columns = {QStringLiteral("grupa")};
    walk.written = 1;
    walk.filter = QStringLiteral("grupa IS NOT NULL");
    walk.rule = [&renames](store::RowTexts& row) {
        std::optional<QString> renamed = renames.channelName(*row.values[0]);
        if (!renamed)
            return false;
        row.values[0] = std::move(renamed);
        return true;
    };
    op.rewrite(walk);
}

bool writeNames(Operation& op, const QString& table, std::vector<NamedRow> rows) {
    std::sort(rows.begin(), rows.end(),
              [](const NamedRow& a, const NamedRow& b) { return a.rowid < b.rowid; });
    std::vector<store::RowidTexts> texts;
    texts.reserve(rows.size());
    for (const NamedRow& row : rows)
        texts.push_back({row.rowid, {row.name.toUtf8(), std::nullopt}});
    QString error;
    if (!store::writeTextsByRowid(op.database(), table, {QStringLiteral("grupa")}, texts, &error)) {
        op.fail(error);
        return false;
    }
    op.addChangedRows(qint64(texts.size()));
    return true;
}

// Fills the list of renamed names the recount reads.
bool fillRenames(Operation& op, const std::vector<NameEntry>& entries) {
    if (!op.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS kalvento_group_renames "
                                "(old TEXT COLLATE NOCASE PRIMARY KEY, new TEXT)"),
                 {}, false) ||
        !op.exec(QStringLiteral("DELETE FROM %1").arg(kRenames), {}, false))
        return false;
    QSqlQuery insert(op.database());
    if (!insert.prepare(
            QStringLiteral("INSERT OR IGNORE INTO %1 (old, new) VALUES (?, ?)").arg(kRenames))) {
        op.fail(insert.lastError().text());
        return false;
    }
    for (const NameEntry& entry : entries) {
        if (!entry.renamed)
            continue;
        insert.bindValue(0, entry.oldName);
        insert.bindValue(1, entry.newName);
        if (!insert.exec()) {
            op.fail(insert.lastError().text());
            return false;
        }
    }
    return true;
}

// Every row of a renamed group's old or new name counts its channels again: the channels
// of a name follow only one of its rows (the other row of a Live and VOD pair, or an
// unticked one, is left without them), and a new name may join an existing group.
void recountRenamedNames(Operation& op) {
    const QString counted = QStringLiteral("(SELECT COUNT(*) FROM %1 WHERE %1.grupa = %2.grupa)")
                                .arg(op.channels(), op.groups());
    op.exec(QStringLiteral("UPDATE %1 SET count = %2 WHERE grupa IN (SELECT old FROM %3 WHERE "
                           "old <> new COLLATE BINARY UNION ALL SELECT new FROM %3 WHERE "
                           "old <> new COLLATE BINARY) AND count IS NOT %2")
                .arg(op.groups(), counted, kRenames));
}

} // namespace

bool renameGroups(Operation& op, const GroupRename& rename) {
    if (!op.ok())
        return false;
    const std::vector<GroupRow> groups = readGroups(op, rename.tickedOnly);
    QStringList oldNames;
    oldNames.reserve(qsizetype(groups.size()));
    for (const GroupRow& group : groups)
        oldNames.append(group.name);
    const QStringList newNames = rename.rule(oldNames);

    std::vector<NamedRow> renamedGroups;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (newNames.at(qsizetype(i)) != groups[i].name)
            renamedGroups.push_back({groups[i].rowid, newNames.at(qsizetype(i))});
    }
    if (!op.ok() || (renamedGroups.empty() && !rename.unmatchedChannels && !rename.respellChannels))
        return false;

    // Every channel is looked up once against the old names, so a channel renamed to a
    // name that is itself being renamed is not renamed again.
    ChannelRenames renames(groups, newNames, rename);
    store::DeferredIndexes indexes;
    const bool setAside = manyChannelsRenamed(op, groups, newNames) &&
                          indexes.setAside(op.database(), op.channels(), QStringLiteral("grupa"));
    renameChannels(op, renames);
    QString error;
    // Back before the recount, which finds each group's channels through it.
    if (setAside && !indexes.rebuild(&error))
        op.fail(error);
    if (fillRenames(op, renames.entries()) && writeNames(op, op.groups(), renamedGroups))
        recountRenamedNames(op);
    op.exec(QStringLiteral("DELETE FROM %1").arg(kRenames), {}, false);
    return op.ok() && !renamedGroups.empty();
}

} // namespace editing::rename::detail
