#include "editing/rename/channel_rewrite.h"

#include "store/raw_handle.h"
#include "store/raw_statement.h"
#include "store/rowid_texts.h"

#include <algorithm>

#include <vector>

namespace editing::rename::detail {

namespace {

std::optional<QString> textOrNull(const store::RawStatement& rows, int column, int nullColumn) {
    if (rows.integer(nullColumn) != 0)
        return std::nullopt;
    const QByteArrayView bytes = rows.text(column);
    return QString::fromUtf8(bytes.data(), bytes.size());
}

std::optional<QByteArray> utf8(const std::optional<QString>& text) {
    return text ? std::optional<QByteArray>(text->toUtf8()) : std::nullopt;
}

bool readChanges(editing::detail::Operation& op, const QString& filter, const QVariantList& values,
                 const ChannelRewrite& rewrite, std::vector<store::RowidTexts>* changes) {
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
            changes->push_back({row.rowid, {utf8(row.name), utf8(row.tvgname)}});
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
    std::vector<store::RowidTexts> changes;
    if (!readChanges(op, filter, values, rewrite, &changes) || changes.empty())
        return;
    // A walk over the whole table reads in rowid order already; a group's channels come
    // in the order of the group index.
    const auto byRowid = [](const store::RowidTexts& a, const store::RowidTexts& b) {
        return a.rowid < b.rowid;
    };
    if (!std::is_sorted(changes.begin(), changes.end(), byRowid))
        std::sort(changes.begin(), changes.end(), byRowid);
    QString error;
    if (!store::writeTextsByRowid(op.database(), op.channels(),
                                  {QStringLiteral("name"), QStringLiteral("tvgname")}, changes,
                                  &error)) {
        op.fail(error);
        return;
    }
    op.addChangedRows(qint64(changes.size()));
}

} // namespace editing::rename::detail
