#pragma once

#include "editing/rename/name_rules.h"
#include "editing/result.h"
#include "store/table_names.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

// The channel editor's name tools over a playlist held in a table pair: capitalise, upper
// case, add a text, remove a leading tag, find and replace, sort by name. Each tool is one
// transaction (a savepoint inside a caller's): on failure nothing of it stays and the
// result says why. The tools neither pump events nor refresh anything; the window does,
// and may skip its refresh when no row changed. Group names are matched by the store's
// case rule; a Null name or tvg-name stays Null (the add tools read it as empty).
namespace editing::rename {

// Which channels a tool works on: the whole playlist, or one group. The editors' scope
// lists hold "All" as entry 0 and then the group names; the entry, not its text, decides,
// since a group may itself be named "All".
class ChannelScope {
public:
    static ChannelScope all() { return ChannelScope(); }
    static ChannelScope group(const QString& name) { return ChannelScope(name); }
    static ChannelScope fromListEntry(int index, const QString& text) {
        return index == 0 ? all() : group(text);
    }

    bool isAll() const { return all_; }
    const QString& groupName() const { return group_; }

private:
    ChannelScope() = default;
    explicit ChannelScope(QString group) : all_(false), group_(std::move(group)) {}

    bool all_ = true;
    QString group_;
};

// Which of a channel's two names a tool changes.
struct NameFields {
    bool name = true;
    bool tvgname = false;
};

class ChannelNameTools {
public:
    explicit ChannelNameTools(QSqlDatabase db, store::TablePair tables = store::tables::live());

    // Called at most every 50 ms while a tool walks the channels, so that a window can
    // let its progress window move; it must not use the store's connection.
    void setKeepResponsive(std::function<void()> keepResponsive) {
        keepResponsive_ = std::move(keepResponsive);
    }

    // capitaliseText with the channel list on `name` and on `tvgname`, both steered by the
    // row's name.
    Result capitalise(const ChannelScope& scope) const;

    // Both names in upper case.
    Result upperCase(const ChannelScope& scope) const;

    // Puts `text` and a blank before (or a blank and `text` after) the chosen names of the
    // ticked channels of `group`, then clears every channel tick of the playlist. Ticked
    // channels of other groups keep their names. A text the one text rule refuses
    // (store::storableTextProblem) fails at once and changes nothing.
    Result addText(const QString& group, const QString& text, TextPlace place,
                   NameFields fields) const;

    // channelNameWithoutTags on each name; a channel it changes gets the result as its name
    // and as its tvg-name.
    Result removeLeadingTags(const ChannelScope& scope) const;

    // replaceAll on the chosen names. An empty `find` changes nothing; a `replaceBy` the
    // text rule refuses fails and changes nothing.
    Result findAndReplace(const ChannelScope& scope, const QString& find, const QString& replaceBy,
                          NameFields fields) const;

    // The whole playlist numbered 1..N by group name, then channel name; one group is
    // sorted by name inside the numbers it already holds, so no other group moves.
    Result sortByName(const ChannelScope& scope) const;

private:
    QSqlDatabase db_;
    store::TablePair tables_;
    std::function<void()> keepResponsive_;
};

} // namespace editing::rename
