#include "editing/one_record.h"

#include "editing/ordering_operation.h"
#include "editing/parental_code.h"
#include "editing/renumbering.h"
#include "editing/session.h"
#include "editing/typed_text.h"
#include "store/exact_text.h"
#include "store/sql.h"
#include "store/storable_text.h"
#include "store/unicode_collation.h"

namespace editing {

using detail::Operation;

namespace {

RecordResult refused(RecordRefusal why, const QString& text) {
    RecordResult result;
    result.ok = false;
    result.refused = why;
    result.error = text;
    return result;
}

// The refusal of a text that cannot be stored as it stands; nullopt when it can.
std::optional<RecordResult> refusalOfText(const QString& text, RecordField field) {
    std::optional<RecordResult> result;
    const store::TextProblem problem = store::storableTextProblem(text);
    if (problem == store::TextProblem::None)
        return result;
    result = refused(problem == store::TextProblem::TooLong ? RecordRefusal::TextTooLong
                                                            : RecordRefusal::ControlCharacter,
                     unstorableTextError(problem));
    result->field = field;
    return result;
}

// The first field whose text cannot be stored; a field equal to its counterpart in
// `stored` (the row as it is) passes, so an edit never refuses what it did not touch.
std::optional<RecordResult> refusalOfFields(const ChannelFields& typed,
                                            const ChannelFields* stored = nullptr) {
    const std::pair<const QString ChannelFields::*, RecordField> members[] = {
        {&ChannelFields::group, RecordField::Group},
        {&ChannelFields::name, RecordField::Name},
        {&ChannelFields::tvgname, RecordField::TvgName},
        {&ChannelFields::tvgid, RecordField::TvgId},
        {&ChannelFields::logo, RecordField::Logo},
        {&ChannelFields::link, RecordField::Link},
        {&ChannelFields::type, RecordField::Type},
        {&ChannelFields::parentCode, RecordField::ParentCode}};
    for (const auto& [member, field] : members) {
        if (stored && typed.*member == stored->*member)
            continue;
        if (std::optional<RecordResult> refusal = refusalOfText(typed.*member, field))
            return refusal;
    }
    return std::nullopt;
}

// The channel dialogs show a stored "no code" as "0"; saved back unchanged it still means
// none, not a code too short.
std::optional<QString> parentalCodeOfField(const QString& field) {
    if (field.trimmed() == QLatin1String("0"))
        return QStringLiteral("0");
    return parentalCodeToStore(field);
}

// Runs a renumbering of this library as a step of `op`, taking over its failure.
void step(Operation& op, const Result& inner) {
    if (!inner.ok)
        op.fail(inner.error);
    else
        op.addChangedRows(inner.changedRows);
}

// The spelling of the group row named `name` (by the store's case rule); when there is
// none, adds one numbered after the highest group, of kind `kind`, and says so.
QString groupRowFor(Operation& op, const QString& name, const QString& kind, bool* created) {
    const QVariant existing =
        op.scalar(QStringLiteral("SELECT grupa FROM %1 WHERE grupa=%2 ORDER BY broj, rowid LIMIT 1")
                      .arg(op.groups(), QLatin1String(store::kExactText)),
                  {store::exactText(name)});
    if (!op.ok() || existing.isValid())
        return existing.toString();
    op.exec(QStringLiteral("INSERT INTO %1 (grupa, type, count, broj) "
                           "SELECT %2, %2, 0, COALESCE(MAX(broj), 0) + 1 FROM %1")
                .arg(op.groups(), QLatin1String(store::kExactText)),
            {store::exactText(name), store::exactText(kind)});
    *created = op.ok();
    return name;
}

qint64 channelsOf(Operation& op, const QString& group) {
    return op
        .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE grupa=%2")
                    .arg(op.channels(), QLatin1String(store::kExactText)),
                {store::exactText(group)})
        .toLongLong();
}

// The number after the group's last channel: the channel given it becomes the group's
// last when the playlist is numbered again.
qint64 numberAfterGroup(Operation& op, const QString& group) {
    return op.scalar(QStringLiteral("SELECT COALESCE(MAX(broj), 0) FROM %1 WHERE grupa=%2")
                         .arg(op.channels(), QLatin1String(store::kExactText)),
                     {store::exactText(group)})
               .toLongLong() +
           1;
}

// The parental code stored in the channel row `rowid`, as readChannel shows it; none when
// the row is gone or has no code.
std::optional<QString> storedParentalCode(const QSqlDatabase& db, qint64 rowid,
                                          const store::TablePair& tables) {
    if (!store::tables::isKnownPair(tables))
        return std::nullopt;
    QSqlQuery query = store::select(
        db, QStringLiteral("SELECT parent_code FROM %1 WHERE rowid=?").arg(tables.channels),
        {rowid});
    if (!query.isActive() || !query.next() || query.value(0).isNull())
        return std::nullopt;
    return query.value(0).toString();
}

const QString kBadCode = QStringLiteral("a parental code is four digits");
const QString kEmptyGroup = QStringLiteral("a group needs a name");
const QString kTakenName = QStringLiteral("another group already has this name");

} // namespace

RecordResult addChannel(const QSqlDatabase& db, const ChannelFields& fields,
                        const store::TablePair& tables) {
    if (std::optional<RecordResult> refusal = refusalOfFields(fields))
        return *refusal;
    const std::optional<QString> code = parentalCodeOfField(fields.parentCode);
    if (!code)
        return refused(RecordRefusal::BadParentalCode, kBadCode);
    if (fields.group.isEmpty())
        return refused(RecordRefusal::EmptyGroupName, kEmptyGroup);
    RecordResult result;
    Operation op(db, tables, result);
    if (!op.started())
        return result;
    bool created = false;
    const QString group = groupRowFor(op, fields.group, fields.type, &created);
    op.exec(QStringLiteral("INSERT INTO %1 (grupa, name, tvgname, tvgid, logo, link, broj, type, "
                           "parent_code) VALUES (%2, %2, %2, %2, %2, %2, ?, %2, ?)")
                .arg(op.channels(), QLatin1String(store::kExactText)),
            {store::exactText(group), store::exactText(fields.name),
             store::exactText(fields.tvgname), store::exactText(fields.tvgid),
             store::exactText(fields.logo), store::exactText(fields.link),
             numberAfterGroup(op, group), store::exactText(fields.type), *code});
    const qint64 rowid = op.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    if (op.ok())
        detail::writeGroupCount(op, group, channelsOf(op, group));
    if (op.ok())
        step(op, Zapisi_Nove_Brojeve(db, tables));
    if (op.finish()) {
        result.rowid = rowid;
        result.groupsChanged = created;
    }
    return result;
}

std::optional<ChannelFields> readChannel(const QSqlDatabase& db, qint64 rowid,
                                         const store::TablePair& tables) {
    if (!store::tables::isKnownPair(tables))
        return std::nullopt;
    QSqlQuery query =
        store::select(db,
                      QStringLiteral("SELECT grupa, name, tvgname, tvgid, logo, link, "
                                     "type, parent_code FROM %1 WHERE rowid=?")
                          .arg(tables.channels),
                      {rowid});
    if (!query.isActive() || !query.next())
        return std::nullopt;
    auto text = [&query](int column) { return query.value(column).toString(); };
    return ChannelFields{text(0), text(1), text(2), text(3), text(4), text(5), text(6), text(7)};
}

RecordResult saveChannel(const QSqlDatabase& db, qint64 rowid, const ChannelFields& fields,
                         const store::TablePair& tables) {
    // The row as it is: the fields the edit left alone pass as they stand. A row that is
    // gone is found below, inside the transaction.
    const std::optional<ChannelFields> stored = readChannel(db, rowid, tables);
    if (stored)
        if (std::optional<RecordResult> refusal = refusalOfFields(fields, &*stored))
            return *refusal;
    // The code the dialog loaded and the user left alone goes back as it is: an imported
    // code may be stored in another form (parent-code="0123" kept as 123), and that must
    // not block an edit of the name. The four-digit rule is for a code the user types.
    const std::optional<QString> loadedCode = storedParentalCode(db, rowid, tables);
    const std::optional<QString> code = loadedCode && *loadedCode == fields.parentCode
                                            ? loadedCode
                                            : parentalCodeOfField(fields.parentCode);
    if (!code)
        return refused(RecordRefusal::BadParentalCode, kBadCode);
    if (fields.group.isEmpty())
        return refused(RecordRefusal::EmptyGroupName, kEmptyGroup);
    RecordResult result;
    Operation op(db, tables, result);
    if (!op.started())
        return result;
    const QVariant oldGroup =
        op.scalar(QStringLiteral("SELECT grupa FROM %1 WHERE rowid=?").arg(op.channels()), {rowid});
    if (!oldGroup.isValid()) {
        // The row the dialog loaded is gone (or it loaded none): write nothing.
        op.finish();
        return result;
    }
    bool created = false;
    const QString group = groupRowFor(op, fields.group, fields.type, &created);
    const bool moves =
        oldGroup.isNull() || store::compareIgnoringCase(oldGroup.toString(), group) != 0;
    // Every field goes back exactly as it reads, so a field the edit left alone keeps its
    // bytes (a leading U+FEFF too).
    op.exec(QStringLiteral("UPDATE %1 SET name=%2, tvgname=%2, tvgid=%2, logo=%2, link=%2, "
                           "type=%2, parent_code=? WHERE rowid=?")
                .arg(op.channels(), QLatin1String(store::kExactText)),
            {store::exactText(fields.name), store::exactText(fields.tvgname),
             store::exactText(fields.tvgid), store::exactText(fields.logo),
             store::exactText(fields.link), store::exactText(fields.type), *code, rowid});
    if (moves) {
        // The main window's move-to-group rule: to the end of the new group, the playlist
        // numbered again, both groups recounted; the old one keeps its row.
        step(op, Session(db, tables)
                     .moveChannelsToGroup({rowid}, group, Session::Landing::AtEnd,
                                          Session::EmptiedGroup::Keep));
    } else
        op.exec(QStringLiteral("UPDATE %1 SET grupa=%2 WHERE rowid=?")
                    .arg(op.channels(), QLatin1String(store::kExactText)),
                {store::exactText(group), rowid});
    if (op.finish()) {
        result.rowid = rowid;
        result.groupsChanged = created;
    }
    return result;
}

RecordResult addGroup(const QSqlDatabase& db, const QString& name, const QString& kind,
                      const store::TablePair& tables) {
    if (std::optional<RecordResult> refusal = refusalOfText(name, RecordField::Group))
        return *refusal;
    if (name.isEmpty())
        return refused(RecordRefusal::EmptyGroupName, kEmptyGroup);
    RecordResult result;
    Operation op(db, tables, result);
    if (!op.started())
        return result;
    const qint64 holders = op.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE grupa=%2")
                                         .arg(op.groups(), QLatin1String(store::kExactText)),
                                     {store::exactText(name)})
                               .toLongLong();
    if (op.ok() && holders > 0) {
        op.finish();
        return refused(RecordRefusal::GroupNameTaken, kTakenName);
    }
    bool created = false;
    groupRowFor(op, name, kind, &created);
    if (op.finish())
        result.groupsChanged = created;
    return result;
}

RecordResult renameGroup(const QSqlDatabase& db, const QString& oldName, const QString& name,
                         const store::TablePair& tables) {
    // The old name passes as it stands: a rename that keeps it changes nothing.
    if (name != oldName)
        if (std::optional<RecordResult> refusal = refusalOfText(name, RecordField::Group))
            return *refusal;
    if (name.isEmpty())
        return refused(RecordRefusal::EmptyGroupName, kEmptyGroup);
    RecordResult result;
    Operation op(db, tables, result);
    if (!op.started())
        return result;
    const QString groups = op.groups();
    const QLatin1String exact(store::kExactText);
    const QVariant oldValue = store::exactText(oldName);
    const QVariant newValue = store::exactText(name);
    const qint64 ownRows =
        op.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE grupa=%2").arg(groups, exact),
                  {oldValue})
            .toLongLong();
    // Rows of the new name that are not rows of the old one belong to another group.
    const qint64 otherRows =
        op.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE grupa=%2 AND NOT grupa=%2")
                      .arg(groups, exact),
                  {newValue, oldValue})
            .toLongLong();
    if (op.ok() && ownRows == 0)
        op.fail(QStringLiteral("no group is named \"%1\" any more").arg(oldName));
    if (op.ok() && otherRows > 0) {
        op.finish();
        return refused(RecordRefusal::GroupNameTaken, kTakenName);
    }
    const QString rename = QStringLiteral("UPDATE %1 SET grupa=%2 WHERE grupa=%2");
    op.exec(rename.arg(groups, exact), {newValue, oldValue});
    op.exec(rename.arg(op.channels(), exact), {newValue, oldValue});
    if (op.finish())
        result.groupsChanged = true;
    return result;
}

} // namespace editing
