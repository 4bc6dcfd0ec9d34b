#pragma once

#include "editing/rename/name_rules.h"
#include "editing/result.h"
#include "store/table_names.h"

#include <QSqlDatabase>
#include <QString>

// The group editor's name tools over a playlist held in a table pair: capitalise, upper
// case, add a text, remove a leading tag, find and replace, change a group's kind, sort
// by name. Each tool is one transaction (a savepoint inside a caller's): on failure
// nothing of it stays and the result says why.
//
// A channel names its group by name only, so a rename must carry the channels along. Every
// tool works out all new group names first and then applies them at once: the channels of
// each renamed group (by the store's case rule) take its new name, so one run never
// renames a group twice, never merges two groups because of the order it met them in, and
// leaves no channel without its group. When two group rows share a name, their channels
// follow the first of them in group order. A renamed group reports groupsChanged, so the
// windows rebuild their group lists and menus.
namespace editing::rename {

struct ChangeTypeResult : Result {
    // False when no group row has the name any more (renamed or deleted since the window
    // filled its list): then nothing changed, and the window says so.
    bool groupFound = false;
};

class GroupNameTools {
public:
    explicit GroupNameTools(QSqlDatabase db, store::TablePair tables = store::tables::live());

    // capitaliseText with the group list on every group name. Channels whose name matches
    // no group row get the same rule on their own text.
    Result capitalise() const;

    // Every group name in upper case; unmatched channels as for capitalise().
    Result upperCase() const;

    // Puts `text` and a blank before (or a blank and `text` after) the names of the ticked
    // groups, then clears every group tick. A text the one text rule refuses
    // (store::storableTextProblem) fails at once and changes nothing.
    Result addText(const QString& text, TextPlace place) const;

    // groupNamesWithoutTags over every group name.
    Result removeLeadingTags() const;

    // replaceAll on every group name; unmatched channels as for capitalise(). An empty
    // `find` changes nothing; a `replaceBy` the text rule refuses fails and changes
    // nothing.
    Result findAndReplace(const QString& find, const QString& replaceBy) const;

    // Gives the first group row of that name (in the order the rows were added) and every
    // channel of the name the kind `kind`.
    ChangeTypeResult changeType(const QString& group, const QString& kind) const;

    // Numbers every group 1..n by name.
    Result sortByName() const;

private:
    QSqlDatabase db_;
    store::TablePair tables_;
};

} // namespace editing::rename
