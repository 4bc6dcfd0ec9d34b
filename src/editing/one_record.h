#pragma once

#include "editing/result.h"
#include "store/table_names.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// The store side of the four one-record dialogs: add a channel, save an edited channel,
// add a group, rename a group. Each is one transaction (a savepoint inside a caller's);
// a refused or failed one changes nothing. Field texts are stored exactly as typed: one
// holding a control character or longer than a playlist line is refused, naming the field
// (store::storableTextProblem), except a field the edit left as it was stored, which is
// written back as it stands. Group names are matched by the store's case rule.
namespace editing {

// What the channel dialogs show and store, one text per field.
struct ChannelFields {
    QString group;
    QString name;
    QString tvgname;
    QString tvgid;
    QString logo;
    QString link;
    QString type;
    QString parentCode;
};

// Why an operation refused to store the dialog's values (the dialog says it in words).
enum class RecordRefusal {
    None,
    BadParentalCode, // not four ASCII digits and not empty
    EmptyGroupName,
    GroupNameTaken,   // another group already has the name
    ControlCharacter, // RecordResult::field holds a tab, a line break or another control
    TextTooLong,      // RecordResult::field is longer than a playlist line may be
};

// The field a refusal is about.
enum class RecordField { Group, Name, TvgName, TvgId, Logo, Link, Type, ParentCode };

struct RecordResult : Result {
    RecordRefusal refused = RecordRefusal::None;
    RecordField field = RecordField::Group;
    // The channel added or saved; 0 when none was.
    qint64 rowid = 0;
};

// Adds the channel at the end of its group and numbers the whole playlist again, so it is
// the group's last channel and no number is held twice; recounts the group. A group name
// that has no group row gets one first (numbered after the highest group, of the
// channel's kind), so the channel never belongs to no group; groupsChanged tells.
RecordResult addChannel(const QSqlDatabase& db, const ChannelFields& fields,
                        const store::TablePair& tables = store::tables::live());

// The fields of the channel row `rowid`; empty when there is no such row. A Null column
// reads as an empty text.
std::optional<ChannelFields> readChannel(const QSqlDatabase& db, qint64 rowid,
                                         const store::TablePair& tables = store::tables::live());

// Writes the fields into the channel row `rowid`, and into no other; a field equal to the
// stored value is written back byte for byte. When that row is gone
// nothing is written (ok, rowid 0). An empty group name is refused. A group without a
// group row is created as in addChannel. A channel that changes group is moved by the
// shared move-to-group operation to the end of its new group: the playlist is numbered
// again, the new group recounted and given its channels' kind, the old one recounted (to
// 0 when it lost its last channel; its row stays).
RecordResult saveChannel(const QSqlDatabase& db, qint64 rowid, const ChannelFields& fields,
                         const store::TablePair& tables = store::tables::live());

// Adds a group after the highest-numbered one, with no channels. An empty name, or one
// that another group has, is refused: channels refer to their group by name only, so two
// groups of one name could no longer be told apart.
RecordResult addGroup(const QSqlDatabase& db, const QString& name, const QString& kind,
                      const store::TablePair& tables = store::tables::live());

// Renames every group row named `oldName` and every channel of that name to `newName`;
// numbers, kinds and counts stay. Refuses an empty name and a name another group has; a
// change of letter case only is allowed. Fails when no group is named `oldName`.
RecordResult renameGroup(const QSqlDatabase& db, const QString& oldName, const QString& newName,
                         const store::TablePair& tables = store::tables::live());

} // namespace editing
