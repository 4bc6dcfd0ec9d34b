#include "editing/rename/group_rename.h"

#include "store/rowid_texts.h"

#include <QSqlQuery>

#include <algorithm>

#include <vector>

namespace editing::rename::detail {

namespace {

using editing::detail::Operation;

// Old name to new name, one entry per name by the store's case rule (the column's
// collation), so a channel finds its group's entry whatever the letter case it carries.
const QString kRenames = QStringLiteral("temp.kalvento_group_renames");

struct GroupRow {
    qint64 rowid = 0;
    QString name;
};

struct NamedRow {
    qint64 rowid = 0;
    QString name;
};

std::vector<GroupRow> readGroups(Operation& op, bool tickedOnly) {
    std::vector<GroupRow> groups;
    // Group order decides which of two rows of one name its channels follow.
    QSqlQuery rows = op.select(
        QStringLiteral("SELECT rowid, grupa FROM %1 WHERE grupa IS NOT NULL%2 "
                       "ORDER BY broj, rowid")
            .arg(op.groups(), tickedOnly ? QStringLiteral(" AND izberi <> 0") : QString()));
    while (op.ok() && rows.next())
        groups.push_back({rows.value(0).toLongLong(), rows.value(1).toString()});
    return groups;
}

// Channels whose group name no group row carries, with the new name `rule` gives them.
std::vector<NamedRow> renamedUnmatchedChannels(Operation& op,
                                               const std::function<QString(const QString&)>& rule) {
    std::vector<NamedRow> channels;
    QSqlQuery rows = op.select(
        QStringLiteral("SELECT rowid, grupa FROM %1 WHERE grupa IS NOT NULL AND NOT EXISTS "
                       "(SELECT 1 FROM %2 WHERE %2.grupa = %1.grupa)")
            .arg(op.channels(), op.groups()));
    while (op.ok() && rows.next()) {
        const QString name = rows.value(1).toString();
        QString renamed = rule(name);
        if (renamed != name)
            channels.push_back({rows.value(0).toLongLong(), std::move(renamed)});
    }
    return channels;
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

// Fills the rename list: the first row of each name (in group order) decides what its
// channels become; names that stay as they are carry no entry unless `respell` (their
// channels then take the row's spelling).
bool fillRenames(Operation& op, const std::vector<GroupRow>& groups, const QStringList& newNames,
                 bool respell) {
    if (!op.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS kalvento_group_renames "
                                "(old TEXT COLLATE NOCASE PRIMARY KEY, new TEXT)"),
                 {}, false) ||
        !op.exec(QStringLiteral("DELETE FROM %1").arg(kRenames), {}, false))
        return false;
    const QString insert =
        QStringLiteral("INSERT OR IGNORE INTO %1 (old, new) VALUES (?, ?)").arg(kRenames);
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (!op.exec(insert, {groups[i].name, newNames.at(qsizetype(i))}, false))
            return false;
    }
    return respell ||
           op.exec(QStringLiteral("DELETE FROM %1 WHERE old = new COLLATE BINARY").arg(kRenames),
                   {}, false);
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
    // Unmatched channels are found while the group rows still carry their old names.
    std::vector<NamedRow> unmatched;
    if (rename.unmatchedChannels && op.ok())
        unmatched = renamedUnmatchedChannels(op, rename.unmatchedChannels);
    if (!op.ok() || (renamedGroups.empty() && unmatched.empty() && !rename.respellChannels) ||
        !fillRenames(op, groups, newNames, rename.respellChannels))
        return false;

    // Every channel is looked up once against the old names, so a channel renamed to a
    // name that is itself being renamed is not renamed again. Channels that already spell
    // their group's new name byte for byte are left alone.
    op.exec(QStringLiteral("UPDATE %1 SET grupa = renames.new FROM %2 AS renames "
                           "WHERE %1.grupa = renames.old AND %1.grupa <> renames.new "
                           "COLLATE BINARY")
                .arg(op.channels(), kRenames));
    if (writeNames(op, op.channels(), unmatched) && writeNames(op, op.groups(), renamedGroups))
        recountRenamedNames(op);
    op.exec(QStringLiteral("DELETE FROM %1").arg(kRenames), {}, false);
    return op.ok() && !renamedGroups.empty();
}

} // namespace editing::rename::detail
