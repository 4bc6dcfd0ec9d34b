#include "editing/rename/group_rename.h"

#include "editing/rename/group_tally.h"
#include "store/deferred_indexes.h"
#include "store/raw_handle.h"
#include "store/raw_statement.h"
#include "store/readable_text.h"
#include "store/row_rewrite.h"
#include "store/rowid_texts.h"
#include "store/rowid_values.h"
#include "store/unicode_collation.h"

#include <QHash>

#include <algorithm>
#include <numeric>
#include <optional>
#include <vector>

namespace editing::rename::detail {

namespace {

using editing::detail::Operation;

struct GroupRow {
    qint64 rowid = 0;
    QString name;
    std::optional<qint64> channels; // as last counted; none when not a whole number
    bool ticked = false;
};

struct NamedRow {
    qint64 rowid = 0;
    QString name;
};

// Every group row with a name, in group order, which decides which of two rows of one name
// its channels follow. Names are decoded as the walk over the channels decodes theirs.
std::vector<GroupRow> readGroups(Operation& op) {
    std::vector<GroupRow> groups;
    store::RawStatement rows(store::rawHandle(op.database()),
                             QStringLiteral("SELECT rowid, grupa, count, izberi FROM %1 WHERE "
                                            "grupa IS NOT NULL ORDER BY broj, rowid")
                                 .arg(op.groups()));
    for (;;) {
        const store::RawStatement::Step step = rows.step();
        if (step == store::RawStatement::Step::Done)
            break;
        if (step == store::RawStatement::Step::Failed) {
            op.fail(rows.error());
            break;
        }
        GroupRow row{rows.integer(0), rows.storedText(1), std::nullopt, rows.integer(3) != 0};
        if (rows.isInteger(2))
            row.channels = rows.integer(2);
        groups.push_back(std::move(row));
    }
    return groups;
}

// What the channels of one name (by the store's case rule) become: the first group row of
// the name decides. `renamed` is false when that row keeps its name byte for byte. The
// places are those of the old and the new name among the group rows' names.
struct NameEntry {
    QString oldName;
    QString newName;
    bool renamed = false;
    int oldPlace = -1;
    int newPlace = -1;
};

// The group names being renamed, one entry per name by the store's case rule, and what a
// channel spelling its group's name in any letter case becomes. A channel is looked up in
// memory as the walk over the channels passes it: a lookup per channel in an index by the
// case rule costs several comparisons of the rule each, which a whole playlist cannot
// afford.
class ChannelRenames {
public:
    // `order`: the rows sorted by name (byNameInGroupOrder); `newPlaces`: the place of each
    // row's new name in `tally`.
    ChannelRenames(const std::vector<GroupRow>& groups, const std::vector<std::size_t>& order,
                   const QStringList& newNames, const std::vector<int>& newPlaces,
                   const GroupRename& rename, GroupTally& tally)
        : rename_(rename), tally_(tally) {
        for (std::size_t i : order) {
            if (!entries_.empty() &&
                store::compareIgnoringCase(entries_.back().oldName, groups[i].name) == 0)
                continue;
            NameEntry entry{groups[i].name, newNames.at(qsizetype(i)), false, -1, newPlaces[i]};
            entry.renamed = entry.newName != entry.oldName;
            // Mostly a new name differs from the old one in letter case only.
            entry.oldPlace = store::compareIgnoringCase(entry.oldName, entry.newName) == 0
                                 ? entry.newPlace
                                 : tally_.placeOf(entry.oldName);
            // Every row of a renamed name, old or new, counts its channels again: the
            // channels of a name follow only one of its rows (the other row of a Live and
            // VOD pair, or an unticked one, is left without them), and a new name may join
            // an existing group.
            if (entry.renamed) {
                tally_.markRecounted(entry.oldPlace);
                tally_.markRecounted(entry.newPlace);
            }
            entries_.push_back(std::move(entry));
        }
    }

    // What a channel that carries `name` becomes: its new group name (none when it keeps
    // its name) and the place of the name it ends with among the group rows' names.
    struct Channel {
        std::optional<QString> renamed;
        int place = -1;
    };
    const Channel& channel(const QString& name) {
        // The channels of a group mostly lie side by side.
        if (haveLast_ && name == lastSpelling_)
            return last_;
        const auto known = bySpelling_.constFind(name);
        last_ = known != bySpelling_.cend() ? *known : *bySpelling_.insert(name, workOut(name));
        // A copy of its own: shared with the walk's row, the next row read would need a
        // new buffer.
        lastSpelling_.resize(name.size());
        std::copy(name.begin(), name.end(), lastSpelling_.begin());
        haveLast_ = true;
        return last_;
    }

private:
    Channel workOut(const QString& name) const {
        const auto entry = std::lower_bound(entries_.begin(), entries_.end(), name,
                                            [](const NameEntry& e, const QString& n) {
                                                return store::compareIgnoringCase(e.oldName, n) < 0;
                                            });
        if (entry == entries_.end() || store::compareIgnoringCase(entry->oldName, name) != 0) {
            // No group row the rule renames carries the name (an unticked one may).
            if (rename_.unmatchedChannels) {
                QString renamed = rename_.unmatchedChannels(name);
                if (renamed != name) {
                    // The name it takes may be a group's, which then gains it.
                    const int place = tally_.placeOf(renamed);
                    tally_.markRecounted(place);
                    return {std::move(renamed), place};
                }
            }
            return {std::nullopt, tally_.placeOf(name)};
        }
        // A row that keeps its name leaves its channels alone, unless they take its spelling.
        if ((!entry->renamed && !rename_.respellChannels) || entry->newName == name)
            return {std::nullopt, entry->oldPlace};
        return {entry->newName, entry->newPlace};
    }

    const GroupRename& rename_;
    GroupTally& tally_;
    std::vector<NameEntry> entries_; // sorted by the case rule
    QHash<QString, Channel> bySpelling_;
    QString lastSpelling_;
    Channel last_;
    bool haveLast_ = false;
};

// The places of `groups` sorted by name by the case rule; equal names side by side, the
// first in group order first.
std::vector<std::size_t> byNameInGroupOrder(const std::vector<GroupRow>& groups) {
    std::vector<std::size_t> order(groups.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return store::compareIgnoringCase(groups[a].name, groups[b].name) < 0;
    });
    return order;
}

// Whether a good part of the playlist's channels is about to get a new group name (going by
// the groups' counts): the group name index is then built once afterwards, which costs
// far less than updating it channel by channel.
bool manyChannelsRenamed(Operation& op, const std::vector<GroupRow>& groups,
                         const QStringList& newNames) {
    qint64 renamed = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (newNames.at(qsizetype(i)) != groups[i].name)
            renamed += std::max<qint64>(groups[i].channels.value_or(0), 0);
    }
    const qint64 all =
        op.scalar(QStringLiteral("SELECT TOTAL(count) FROM %1").arg(op.groups())).toLongLong();
    return renamed > 0 && renamed * 4 >= all;
}

// Gives every channel its group's new name in one walk over the channels, in the order
// they are stored, and counts the channels of each name; only the channels whose name
// changes are written.
void renameChannels(Operation& op, ChannelRenames& renames, GroupTally& tally) {
    store::RowRewrite walk;
    walk.table = op.channels();
    walk.columns = {QStringLiteral("grupa")};
    walk.written = 1;
    walk.filter = QStringLiteral("grupa IS NOT NULL");
    int place = -1; // of the name the row just worked out ends with
    walk.rule = [&renames, &place](store::RowTexts& row) {
        place = -1;
        if (!row.values[0])
            return false;
        const ChannelRenames::Channel& channel = renames.channel(*row.values[0]);
        place = channel.place;
        if (!channel.renamed)
            return false;
        // Copied into the row's own text rather than shared with the look-up, so the walk
        // reads the next row into it without an allocation.
        QString& name = *row.values[0];
        name.resize(channel.renamed->size());
        std::copy(channel.renamed->begin(), channel.renamed->end(), name.begin());
        return true;
    };
    walk.tested = [&tally, &place](const store::RowTexts&) { tally.countChannel(place); };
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

// Writes the count of every row of a renamed name that no longer says how many channels
// carry its name.
bool writeRecounts(Operation& op, const std::vector<GroupRow>& groups, const GroupTally& tally) {
    std::vector<store::RowidValue> counts;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const int place = tally.placeOfRow(i);
        if (tally.recounted(place) && groups[i].channels != tally.channels(place))
            counts.push_back({groups[i].rowid, tally.channels(place)});
    }
    std::sort(
        counts.begin(), counts.end(),
        [](const store::RowidValue& a, const store::RowidValue& b) { return a.rowid < b.rowid; });
    QString error;
    if (!store::writeByRowid(op.database(), op.groups(), QStringLiteral("count"), counts, &error)) {
        op.fail(error);
        return false;
    }
    op.addChangedRows(qint64(counts.size()));
    return true;
}

} // namespace

bool renameGroups(Operation& op, const GroupRename& rename) {
    if (!op.ok())
        return false;
    const std::vector<GroupRow> groups = readGroups(op);
    // The rows the rule renames, in group order.
    std::vector<GroupRow> chosen;
    std::vector<std::size_t> chosenAt; // their places in `groups`
    chosen.reserve(groups.size());
    chosenAt.reserve(groups.size());
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (!rename.tickedOnly || groups[i].ticked) {
            chosen.push_back(groups[i]);
            chosenAt.push_back(i);
        }
    }
    QStringList oldNames;
    oldNames.reserve(qsizetype(chosen.size()));
    for (const GroupRow& group : chosen)
        oldNames.append(group.name);
    QStringList newNames = rename.rule(oldNames);
    // Each new name as the store will keep it, so the names compare as they will be stored.
    for (QString& name : newNames)
        name = store::readableText(name);

    std::vector<NamedRow> renamedGroups;
    std::vector<QString> finalNames; // of every row once the rename is written
    finalNames.reserve(groups.size());
    for (const GroupRow& group : groups)
        finalNames.push_back(group.name);
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        if (newNames.at(qsizetype(i)) != chosen[i].name) {
            renamedGroups.push_back({chosen[i].rowid, newNames.at(qsizetype(i))});
            finalNames[chosenAt[i]] = newNames.at(qsizetype(i));
        }
    }
    if (!op.ok() || (renamedGroups.empty() && !rename.unmatchedChannels && !rename.respellChannels))
        return false;

    const std::vector<std::size_t> order = byNameInGroupOrder(chosen);
    // A new name mostly differs from the old one in letter case only: the rows are then
    // still in order by their new names.
    GroupTally tally(finalNames,
                     chosen.size() == groups.size() ? order : std::vector<std::size_t>{});
    std::vector<int> newPlaces;
    newPlaces.reserve(chosen.size());
    for (const std::size_t at : chosenAt)
        newPlaces.push_back(tally.placeOfRow(at));
    // Every channel is looked up once against the old names, so a channel renamed to a
    // name that is itself being renamed is not renamed again.
    ChannelRenames renames(chosen, order, newNames, newPlaces, rename, tally);
    store::DeferredIndexes indexes;
    const bool setAside = manyChannelsRenamed(op, chosen, newNames) &&
                          indexes.setAside(op.database(), op.channels(), QStringLiteral("grupa"));
    renameChannels(op, renames, tally);
    QString error;
    if (setAside && !indexes.rebuild(&error))
        op.fail(error);
    // So are the group rows' names, when most rows get a new one.
    store::DeferredIndexes groupIndexes;
    const bool groupsSetAside =
        op.ok() && !renamedGroups.empty() && renamedGroups.size() * 4 >= groups.size() &&
        groupIndexes.setAside(op.database(), op.groups(), QStringLiteral("grupa"));
    const bool written = op.ok() && writeNames(op, op.groups(), renamedGroups);
    if (groupsSetAside && !groupIndexes.rebuild(&error))
        op.fail(error);
    if (written && op.ok())
        writeRecounts(op, groups, tally);
    return op.ok() && !renamedGroups.empty();
}

} // namespace editing::rename::detail
