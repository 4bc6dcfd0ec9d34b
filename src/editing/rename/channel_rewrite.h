#pragma once

#include "editing/ordering_operation.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>

// The walk every channel name tool shares: one statement over the channels in scope that
// works out each one's new names as it meets it and writes only the rows that changed.
namespace editing::rename::detail {

// One channel's two names as stored; empty optional for Null.
struct ChannelNames {
    qint64 rowid = 0;
    std::optional<QString> name;
    std::optional<QString> tvgname;
};

// Changes the names in place; true when it changed anything.
using ChannelRewrite = std::function<bool(ChannelNames&)>;

// Applies `rewrite` to the channels of `op`'s table that `filter` picks (a fixed condition
// text of this library whose placeholders take `values`; empty for every channel) and
// writes the changed ones, counting them in the operation's result. `keepResponsive`, when
// set, is called at most every 50 ms during the walk.
void rewriteChannels(editing::detail::Operation& op, const QString& filter,
                     const QVariantList& values, const ChannelRewrite& rewrite,
                     const std::function<void()>& keepResponsive = {});

} // namespace editing::rename::detail
