#include "editing/rename/channel_rewrite.h"

#include "store/raw_handle.h"
#include "store/raw_statement.h"

#include <vector>

namespace editing::rename::detail {

namespace {

std::optional<QString> textOrNull(const store::RawStatement& rows, int column, int nullColumn) {
    if (rows.integer(nullColumn) != 0)
        return std::nullopt;
    const QByteArrayView bytes = rows.text(column);
    return QString::fromUtf8(bytes.data(), bytes.size());
}

QVariant bindable(const std::optional<QString>& text) {
    return text ? QVariant(*text) : QVariant();
}

bool readChanges(editing::detail::Operation& op, const QString& filter, const QVariantList& values,
                 const ChannelRewrite& rewrite, std::vector<ChannelNames>* changes) {
    QString sql = QStringLiteral("SELECT rowid, name, tvgname, name IS NULL, tvgname IS NULL "
                                 "FROM %1")
                      .arg(op.channels());
    if (!filter.isEmpty())
        sql += QStringLiteral(" WHERE ") + filter;
    store::RawStatement rows(store::rawHandle(op.database()), sql);
    for (qsizetype i = 0; rows.isValid() && i < values.size(); ++i) {
        if (!rows.bind(int(i) + 1, values.at(i))) {
            op.fail(rows.error());
            return false;
        }
    }
    store::RawStatement::Step step;
    while ((step = rows.step()) == store::RawStatement::Step::Row) {
        ChannelNames row{rows.integer(0), textOrNull(rows, 1, 3), textOrNull(rows, 2, 4)};
        if (rewrite(row))
            changes->push_back(std::move(row));
    }
    if (step == store::RawStatement::Step::Failed) {
        op.fail(rows.error());
        return false;
    }
    return true;
}

} // namespace

void rewriteChannels(editing::detail::Operation& op, const QString& filter,
                     const QVariantList& values, const ChannelRewrite& rewrite) {
    if (!op.ok())
        return;
    std::vector<ChannelNames> changes;
    if (!readChanges(op, filter, values, rewrite, &changes) || changes.empty())
        return;
    store::RawStatement write(
        store::rawHandle(op.database()),
        QStringLiteral("UPDATE %1 SET name = ?, tvgname = ? WHERE rowid = ?").arg(op.channels()));
    for (const ChannelNames& row : changes) {
        if (!write.bind(1, bindable(row.name)) || !write.bind(2, bindable(row.tvgname)) ||
            !write.bind(3, row.rowid) || write.step() != store::RawStatement::Step::Done) {
            op.fail(write.error());
            return;
        }
        write.reset();
    }
    op.addChangedRows(qint64(changes.size()));
}

} // namespace editing::rename::detail
