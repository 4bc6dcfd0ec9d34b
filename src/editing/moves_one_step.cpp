// One-step moves: single swaps of a channel or a group with its neighbour, and the
// walks that move every ticked channel of a group one place.
#include "editing/moves.h"

#include "editing/ordering_operation.h"
#include "store/exact_text.h"

#include <QHash>

#include <vector>

namespace editing {

using detail::Operation;

namespace {

struct ChannelRow {
    qint64 rowid = 0;
    qint64 broj = 0;
    QVariant grupa;
};

std::optional<ChannelRow> channelRow(Operation& op, qint64 rowid) {
    QSqlQuery query = op.select(
        QStringLiteral("SELECT broj, grupa FROM %1 WHERE rowid = ?").arg(op.channels()), {rowid});
    if (!query.isActive() || !query.next() || query.value(0).isNull() || query.value(1).isNull())
        return std::nullopt;
    return ChannelRow{rowid, query.value(0).toLongLong(), query.value(1)};
}

// The channel of the same group that stands next to `row` in number order, above
// (`up`) or below it.
std::optional<ChannelRow> groupNeighbour(Operation& op, const ChannelRow& row, bool up) {
    // A group is usually one block of numbers, so the neighbour mostly holds the very next
    // number: found through the number index, without ordering the whole group. Several
    // channels of the group on that number resolve by rowid as the general search does.
    // The group's name is taken from the row itself, not bound: a bound name would lose a
    // leading U+FEFF on its way through Qt.
    const qint64 next = up ? row.broj - 1 : row.broj + 1;
    const QVariant adjacent =
        op.scalar((up ? QStringLiteral("SELECT rowid FROM %1 WHERE broj = ? AND grupa = "
                                       "(SELECT grupa FROM %1 WHERE rowid = ?) "
                                       "ORDER BY rowid DESC LIMIT 1")
                      : QStringLiteral("SELECT rowid FROM %1 WHERE broj = ? AND grupa = "
                                       "(SELECT grupa FROM %1 WHERE rowid = ?) "
                                       "ORDER BY rowid LIMIT 1"))
                      .arg(op.channels()),
                  {next, row.rowid});
    if (adjacent.isValid() && !adjacent.isNull())
        return ChannelRow{adjacent.toLongLong(), next, row.grupa};
    const QString sql =
        up ? QStringLiteral("SELECT rowid, broj FROM %1 WHERE grupa = (SELECT grupa FROM %1 "
                            "WHERE rowid = ?) AND broj < ? ORDER BY broj DESC, rowid DESC LIMIT 1")
           : QStringLiteral("SELECT rowid, broj FROM %1 WHERE grupa = (SELECT grupa FROM %1 "
                            "WHERE rowid = ?) AND broj > ? ORDER BY broj, rowid LIMIT 1");
    QSqlQuery query = op.select(sql.arg(op.channels()), {row.rowid, row.broj});
    if (!query.isActive() || !query.next())
        return std::nullopt;
    return ChannelRow{query.value(0).toLongLong(), query.value(1).toLongLong(), row.grupa};
}

bool numberHeld(Operation& op, const QString& table, qint64 number, qint64 exceptRowid) {
    return op.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE broj = ? AND "
                                    "rowid <> ?)")
                         .arg(table),
                     {number, exceptRowid})
               .toInt() != 0;
}

ChannelStepResult channelStep(const QSqlDatabase& db, qint64 rowid, const store::TablePair& tables,
                              bool up) {
    ChannelStepResult result;
    Operation op(db, tables, result);
    if (!op.started())
        return result;
    const std::optional<ChannelRow> row = channelRow(op, rowid);
    const std::optional<ChannelRow> neighbour = row ? groupNeighbour(op, *row, up) : std::nullopt;
    if (row && neighbour) {
        const qint64 target = up ? row->broj - 1 : row->broj + 1;
        // Across a gap no channel holds, the channel takes the free number and keeps its
        // place; otherwise it trades numbers with its neighbour in the group, which the
        // neighbouring number names whenever the group is one block.
        if (target >= 1 && !numberHeld(op, op.channels(), target, rowid)) {
            detail::writeNumbers(op, op.channels(), {{rowid, target}});
            result.renumbered = {rowid};
        } else {
            detail::writeNumbers(op, op.channels(),
                                 {{rowid, neighbour->broj}, {neighbour->rowid, row->broj}});
            result.renumbered = {rowid, neighbour->rowid};
        }
    }
    if (!op.finish())
        result.renumbered.clear();
    return result;
}

OrderingResult groupStep(const QSqlDatabase& db, qint64 rowid, const store::TablePair& tables,
                         bool up) {
    OrderingResult result;
    Operation op(db, tables, result);
    if (!op.started())
        return result;
    const QVariant number =
        op.scalar(QStringLiteral("SELECT broj FROM %1 WHERE rowid = ?").arg(op.groups()), {rowid});
    if (number.isValid() && !number.isNull()) {
        const qint64 b = number.toLongLong();
        const qint64 target = up ? b - 1 : b + 1;
        const QVariant other = op.scalar(
            QStringLiteral("SELECT rowid FROM %1 WHERE broj = ? AND rowid <> ? ORDER BY rowid "
                           "LIMIT 1")
                .arg(op.groups()),
            {target, rowid});
        if (target < 1) {
            // The first group stays first.
        } else if (other.isValid() && !other.isNull()) {
            detail::writeNumbers(op, op.groups(), {{rowid, target}, {other.toLongLong(), b}});
        } else {
            // A gap: the group takes the free number, unless it is the last group,
            // which would leave a gap behind it instead.
            const bool beyond =
                up || op.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE broj > ?)")
                                    .arg(op.groups()),
                                {target})
                              .toInt() != 0;
            if (beyond)
                detail::writeNumbers(op, op.groups(), {{rowid, target}});
        }
    }
    op.finish();
    return result;
}

struct GroupWalk {
    std::vector<qint64> rowids;
    std::vector<qint64> numbers;
    std::vector<bool> ticked;
};

GroupWalk readGroup(Operation& op, const QString& group) {
    GroupWalk walk;
    QSqlQuery query = op.select(QStringLiteral("SELECT rowid, broj, izberi FROM %1 WHERE grupa = "
                                               "%2 ORDER BY broj, rowid")
                                    .arg(op.channels(), QLatin1String(store::kExactText)),
                                {store::exactText(group)});
    while (query.isActive() && query.next()) {
        walk.rowids.push_back(query.value(0).toLongLong());
        walk.numbers.push_back(query.value(1).toLongLong());
        walk.ticked.push_back(query.value(2).toLongLong() != 0);
    }
    return walk;
}

// The walk is played out in memory over the group's rows, read once in number order, and
// only the numbers that changed are written back in one statement: the same exchanges as
// a row-by-row walk, without a round trip per row.
TickedStepResult tickedStep(const QSqlDatabase& db, const QString& group,
                            const store::TablePair& tables, bool up) {
    TickedStepResult result;
    Operation op(db, tables, result);
    if (!op.started())
        return result;
    GroupWalk walk = readGroup(op, group);
    const auto n = static_cast<qsizetype>(walk.rowids.size());
    if (op.ok() && n > 0) {
        const std::vector<qint64> before = walk.numbers;
        QHash<qint64, qsizetype> holder; // number -> index of the row holding it
        holder.reserve(n);
        for (qsizetype i = 0; i < n; ++i) {
            if (!holder.contains(walk.numbers[i]))
                holder.insert(walk.numbers[i], i);
        }
        const qint64 edge = up ? walk.numbers.front() : walk.numbers.back();
        for (qsizetype step = 0; step < n; ++step) {
            const qsizetype i = up ? step : n - 1 - step;
            const qint64 b = walk.numbers[i];
            if (!walk.ticked[i] || (up ? b <= edge : b >= edge))
                continue;
            result.positions << static_cast<int>(up ? i - 1 : i + 1);
            const qint64 target = up ? b - 1 : b + 1;
            const auto found = holder.constFind(target);
            if (found == holder.constEnd() || *found == i)
                continue;
            const qsizetype j = *found;
            walk.numbers[j] = b;
            walk.numbers[i] = target;
            holder.insert(b, j);
            holder.insert(target, i);
        }
        std::vector<store::RowidValue> changed;
        for (qsizetype i = 0; i < n; ++i) {
            if (walk.numbers[i] != before[i])
                changed.push_back({walk.rowids[i], walk.numbers[i]});
        }
        detail::writeNumbers(op, op.channels(), std::move(changed));
    }
    if (!op.finish())
        result.positions.clear();
    return result;
}

} // namespace

ChannelStepResult Pozicija_Nova_Gore(const QSqlDatabase& db, qint64 channelRowid,
                                     const store::TablePair& tables) {
    return channelStep(db, channelRowid, tables, true);
}

ChannelStepResult Pozicija_Nova_Dole(const QSqlDatabase& db, qint64 channelRowid,
                                     const store::TablePair& tables) {
    return channelStep(db, channelRowid, tables, false);
}

OrderingResult Pozicija_Nova_Gore_Grupa(const QSqlDatabase& db, qint64 groupRowid,
                                        const store::TablePair& tables) {
    return groupStep(db, groupRowid, tables, true);
}

OrderingResult Pozicija_Nova_Dole_Grupa(const QSqlDatabase& db, qint64 groupRowid,
                                        const store::TablePair& tables) {
    return groupStep(db, groupRowid, tables, false);
}

TickedStepResult Pozicija_Nova_Gore_Sve(const QSqlDatabase& db, const QString& group,
                                        const store::TablePair& tables) {
    return tickedStep(db, group, tables, true);
}

TickedStepResult Pozicija_Nova_Dole_Sve(const QSqlDatabase& db, const QString& group,
                                        const store::TablePair& tables) {
    return tickedStep(db, group, tables, false);
}

} // namespace editing
