/*
 * Adapts a channel name rewrite to the store's generic row walk. Each row's two texts move into a
 * ChannelNames so the rule works on named fields, then move back.
 */
#include "editing/rename/channel_rewrite.h"

#include "store/row_rewrite.h"

namespace editing::rename::detail {

void rewriteChannels(editing::detail::Operation& op, const QString& filter,
                     const QVariantList& values, const ChannelRewrite& rewrite,
                     const std::function<void()>& keepResponsive) {
    // A failed operation runs no walk and keeps its error.
    if (!op.ok())
        return;
    store::RowRewrite walk;
    walk.table = op.channels();
    walk.columns = {QStringLiteral("name"), QStringLiteral("tvgname")};
    walk.written = 2;
    walk.filter = filter;
    walk.filterValues = values;
    walk.keepResponsive = keepResponsive;
    // Values are moved in and always moved back, so the row holds the names again whether or not
    // the rule changed them.
    walk.rule = [&rewrite](store::RowTexts& row) {
        ChannelNames names{row.rowid, std::move(row.values[0]), std::move(row.values[1])};
        const bool changed = rewrite(names);
        row.values[0] = std::move(names.name);
        row.values[1] = std::move(names.tvgname);
        return changed;
    };
    op.rewrite(walk);
}

} // namespace editing::rename::detail
