/*
 * Builds each group name tool as a GroupRename and hands it to runRename, which runs renameGroups
 * inside one Operation. A GroupRename carries a rule over the whole list of names, a flag passed
 * positionally, a fallback rule for channels matching no group row, and whether channels are
 * respelled. Typed text goes through refusalOfTypedText before any transaction starts. changeType
 * writes kinds directly, and sortByName defers to the renumbering code.
 */
#include "editing/rename/group_names.h"

#include "editing/ordering_operation.h"
#include "editing/rename/group_rename.h"
#include "editing/renumbering.h"
#include "editing/typed_text.h"
#include "store/exact_text.h"

namespace editing::rename {

using editing::detail::Operation;

namespace {

// A rule for one name applied to each name of a list.
std::function<QStringList(const QStringList&)>
eachName(std::function<QString(const QString&)> rule) {
    // The rule is moved into the closure, which keeps it alive after eachName returns.
    return [rule = std::move(rule)](const QStringList& names) {
        QStringList renamed;
        renamed.reserve(names.size());
        for (const QString& name : names)
            renamed.append(rule(name));
        return renamed;
    };
}

// A rename that treats the channels without a group row by the same one-name rule.
detail::GroupRename everyName(const std::function<QString(const QString&)>& rule,
                              bool respellChannels = false) {
    // The same one-name rule renames the list and serves as the fallback for channels whose name
    // matches no group row.
    return {eachName(rule), false, rule, respellChannels};
}

Result runRename(const QSqlDatabase& db, const store::TablePair& tables,
                 const detail::GroupRename& rename, bool clearGroupTicks = false) {
    Result result;
    Operation op(db, tables, result);
    if (!op.started())
        return result;
    // The tick clear below runs in the same operation, so a failure undoes it together with the
    // rename.
    const bool renamed = detail::renameGroups(op, rename);
    if (clearGroupTicks)
        op.exec(QStringLiteral("UPDATE %1 SET izberi = 0 WHERE izberi <> 0").arg(op.groups()));
    // groupsChanged is set only when finish succeeds, so a rolled-back rename makes no window
    // rebuild its lists.
    if (op.finish())
        result.groupsChanged = renamed;
    return result;
}

} // namespace

GroupNameTools::GroupNameTools(QSqlDatabase db, store::TablePair tables)
    : db_(std::move(db)), tables_(std::move(tables)) {}

Result GroupNameTools::capitalise() const {
    return runRename(
        db_, tables_,
        everyName(
            [](const QString& name) { return capitaliseText(name, name, groupReplacements()); },
            true));
}

Result GroupNameTools::upperCase() const {
    return runRename(db_, tables_,
                     everyName([](const QString& name) { return rename::upperCase(name); }, true));
}

Result GroupNameTools::addText(const QString& text, TextPlace place) const {
    if (std::optional<Result> refusal = refusalOfTypedText(text))
        return *refusal;
    // Channels whose name matches no group row have nothing ticked to follow.
    const detail::GroupRename rename{
        eachName([&](const QString& name) { return withAddedText(name, text, place); }), true, {}};
    // Passing true clears the group ticks that chose the groups to rename.
    return runRename(db_, tables_, rename, true);
}

Result GroupNameTools::removeLeadingTags() const {
    // No fallback rule, so channels with no matching group row keep their names.
    return runRename(db_, tables_, {groupNamesWithoutTags, false, {}});
}

Result GroupNameTools::findAndReplace(const QString& find, const QString& replaceBy) const {
    // Returns an empty Result without opening a transaction.
    if (find.isEmpty())
        return Result{};
    if (std::optional<Result> refusal = refusalOfTypedText(replaceBy))
        return *refusal;
    return runRename(db_, tables_, everyName([&](const QString& name) {
                         return replaceAll(name, find, replaceBy);
                     }));
}

ChangeTypeResult GroupNameTools::changeType(const QString& group, const QString& kind) const {
    ChangeTypeResult result;
    Operation op(db_, tables_, result);
    if (!op.started())
        return result;
    // Only the first row of the name by rowid gets the kind; an invalid QVariant means no row
    // matched.
    const QVariant first =
        op.scalar(QStringLiteral("SELECT rowid FROM %1 WHERE grupa = %2 ORDER BY rowid LIMIT 1")
                      .arg(op.groups(), QLatin1String(store::kExactText)),
                  {store::exactText(group)});
    if (first.isValid()) {
        result.groupFound = true;
        op.exec(QStringLiteral("UPDATE %1 SET type = %2 WHERE rowid = ?")
                    .arg(op.groups(), QLatin1String(store::kExactText)),
                {store::exactText(kind), first});
        // Every channel carrying the name takes the kind, even when several group rows share that
        // name.
        op.exec(QStringLiteral("UPDATE %1 SET type = %2 WHERE grupa = %2")
                    .arg(op.channels(), QLatin1String(store::kExactText)),
                {store::exactText(kind), store::exactText(group)});
    }
    // groupFound keeps its value even when finish fails; only groupsChanged depends on success.
    if (op.finish())
        result.groupsChanged = result.groupFound;
    return result;
}

Result GroupNameTools::sortByName() const {
    return Zapisi_Nove_Brojeve_Groups_Sort_By_Name(db_, tables_);
}

} // namespace editing::rename
