#include "editing/rename/channel_names.h"

#include "editing/ordering_operation.h"
#include "editing/rename/channel_rewrite.h"
#include "editing/renumbering.h"
#include "editing/typed_text.h"

#include <string>

namespace editing::rename {

using detail::ChannelNames;
using editing::detail::Operation;

namespace {

// Replaces a present (not Null) value by `rule` of it; true when that changed it.
template <typename Rule> bool rewriteValue(std::optional<QString>& value, Rule rule) {
    if (!value)
        return false;
    QString changed = rule(*value);
    if (changed == *value)
        return false;
    value = std::move(changed);
    return true;
}

// Runs `rule` on a present (not Null) value in place; true when that changed it. What the
// value held is kept for the comparison in a buffer that serves every row, so a million
// names are neither copied nor allocated again.
template <typename Rule> bool rewriteValueInPlace(std::optional<QString>& value, Rule rule) {
    if (!value)
        return false;
    thread_local std::u16string before;
    before.assign(reinterpret_cast<const char16_t*>(value->constData()),
                  std::size_t(value->size()));
    return rule(*value) && QStringView(*value) != QStringView(before);
}

// Runs one rewrite of the channels in `scope` as its own transaction.
Result rewriteInScope(const QSqlDatabase& db, const store::TablePair& tables,
                      const ChannelScope& scope, const detail::ChannelRewrite& rewrite,
                      const std::function<void()>& keepResponsive) {
    Result result;
    Operation op(db, tables, result);
    if (!op.started())
        return result;
    if (scope.isAll())
        detail::rewriteChannels(op, QString(), {}, rewrite, keepResponsive);
    else
        detail::rewriteChannels(op, QStringLiteral("grupa = ?"), {scope.groupName()}, rewrite,
                                keepResponsive);
    op.finish();
    return result;
}

} // namespace

ChannelNameTools::ChannelNameTools(QSqlDatabase db, store::TablePair tables)
    : db_(std::move(db)), tables_(std::move(tables)) {}

Result ChannelNameTools::capitalise(const ChannelScope& scope) const {
    return rewriteInScope(
        db_, tables_, scope,
        [](ChannelNames& row) {
            // A channel without a name steers its tvg-name like an empty name.
            const qsizetype head = capitalHead(row.name ? *row.name : QString());
            const auto rule = [head](QString& text) {
                return capitaliseInPlace(text, head, channelReplacements());
            };
            const bool name = rewriteValueInPlace(row.name, rule);
            const bool tvgname = rewriteValueInPlace(row.tvgname, rule);
            return name || tvgname;
        },
        keepResponsive_);
}

Result ChannelNameTools::upperCase(const ChannelScope& scope) const {
    return rewriteInScope(
        db_, tables_, scope,
        [](ChannelNames& row) {
            const bool name = rewriteValue(row.name, rename::upperCase);
            const bool tvgname = rewriteValue(row.tvgname, rename::upperCase);
            return name || tvgname;
        },
        keepResponsive_);
}

Result ChannelNameTools::addText(const QString& group, const QString& text, TextPlace place,
                                 NameFields fields) const {
    if (std::optional<Result> refusal = refusalOfTypedText(text))
        return *refusal;
    Result result;
    Operation op(db_, tables_, result);
    if (!op.started())
        return result;
    if (fields.name || fields.tvgname) {
        detail::rewriteChannels(
            op, QStringLiteral("grupa = ? AND izberi <> 0"), {group},
            [&](ChannelNames& row) {
                // A Null name counts as an empty one: the text and the blank still go in.
                if (fields.name)
                    row.name = withAddedText(row.name.value_or(QString()), text, place);
                if (fields.tvgname)
                    row.tvgname = withAddedText(row.tvgname.value_or(QString()), text, place);
                return true;
            },
            keepResponsive_);
    }
    // The run ends with no tick left anywhere in the playlist.
    op.exec(QStringLiteral("UPDATE %1 SET izberi = 0 WHERE izberi <> 0").arg(op.channels()));
    op.finish();
    return result;
}

Result ChannelNameTools::removeLeadingTags(const ChannelScope& scope) const {
    return rewriteInScope(
        db_, tables_, scope,
        [](ChannelNames& row) {
            if (!row.name)
                return false;
            const std::optional<QString> cut = channelNameWithoutTags(*row.name);
            if (!cut || (cut == row.name && cut == row.tvgname))
                return false;
            row.name = cut;
            row.tvgname = cut;
            return true;
        },
        keepResponsive_);
}

Result ChannelNameTools::findAndReplace(const ChannelScope& scope, const QString& find,
                                        const QString& replaceBy, NameFields fields) const {
    if (find.isEmpty() || (!fields.name && !fields.tvgname))
        return Result{};
    if (std::optional<Result> refusal = refusalOfTypedText(replaceBy))
        return *refusal;
    return rewriteInScope(
        db_, tables_, scope,
        [&](ChannelNames& row) {
            const auto rule = [&](const QString& text) {
                return replaceAll(text, find, replaceBy);
            };
            const bool name = fields.name && rewriteValue(row.name, rule);
            const bool tvgname = fields.tvgname && rewriteValue(row.tvgname, rule);
            return name || tvgname;
        },
        keepResponsive_);
}

Result ChannelNameTools::sortByName(const ChannelScope& scope) const {
    if (scope.isAll())
        return Zapisi_Nove_Brojeve_Sort_By_Name(db_, tables_);
    return Zapisi_Nove_Brojeve_Channels_Sort_By_Name(db_, scope.groupName(), tables_);
}

} // namespace editing::rename
