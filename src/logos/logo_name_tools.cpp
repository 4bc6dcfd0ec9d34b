/*
 * Rewrites the name columns of the logo archive tables with a text function, for capitalising,
 * upper-casing and find-and-replace. Each public tool picks its columns and function and hands
 * them to rewriteColumns. rewriteColumns opens one transaction, runs rewriteColumn for each column
 * in the order given, and adds up the rows written. rewriteColumn reads every row of a column
 * first and keeps the changed texts in memory. It then writes them back by rowid, so nothing is
 * written until the read has finished. The two fix-up lists are built once, on first use, and
 * passed to the capitalising rule.
 */
#include "logos/logo_name_tools.h"

#include "editing/rename/name_rules.h"
#include "editing/typed_text.h"
#include "store/exact_text.h"
#include "store/transaction.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace logos {

namespace {

using editing::rename::Replacement;
using editing::rename::ReplacementList;

// rewriteColumn calls keepResponsive after every 2048th row it reads, Null rows included.
constexpr int kRowsBetweenPauses = 2048;

// The archive keeps its own fix-up lists: shorter than the channel editor's, and the group
// list has neither "Uhd" nor "Rtv ".
const ReplacementList& archiveNameFixUps() {
    // A function-local static: it is built on the first call and shared by every later one.
    static const ReplacementList list = {
        {QStringLiteral(" Sd"), QStringLiteral(" SD")},
        {QStringLiteral(" Hd"), QStringLiteral(" HD")},
        {QStringLiteral("Fhd"), QStringLiteral("FHD")},
        {QStringLiteral("Uhd"), QStringLiteral("UHD")},
        {QStringLiteral("Hevc"), QStringLiteral("HEVC")},
        {QStringLiteral("Tv "), QStringLiteral("TV ")},
        {QStringLiteral(" Tv"), QStringLiteral(" TV")},
        {QStringLiteral("Rtv "), QStringLiteral("RTV ")},
        {QStringLiteral("4k"), QStringLiteral("4K")},
    };
    return list;
}

const ReplacementList& archiveGroupFixUps() {
    static const ReplacementList list = {
        {QStringLiteral(" Sd"), QStringLiteral(" SD")},
        {QStringLiteral(" Hd"), QStringLiteral(" HD")},
        {QStringLiteral("Fhd"), QStringLiteral("FHD")},
        {QStringLiteral("Tv "), QStringLiteral("TV ")},
        {QStringLiteral(" Tv"), QStringLiteral(" TV")},
        {QStringLiteral("4k"), QStringLiteral("4K")},
        {QStringLiteral("Hevc"), QStringLiteral("HEVC")},
    };
    return list;
}

using Rewrite = std::function<QString(const QString&)>;

// Which column of which table a tool rewrites; only these fixed pairs exist.
enum class NameColumn { ArchiveTvgName, ArchiveGroup, GroupListGroup };

// The returned names go straight into SQL text, so only these fixed pairs are ever produced. Any
// value the switch does not return for falls through to Logo_Grupa.Grupa.
std::pair<QString, QString> tableAndColumn(NameColumn column) {
    switch (column) {
    case NameColumn::ArchiveTvgName:
        return {QStringLiteral("Logo_User"), QStringLiteral("TVGname")};
    case NameColumn::ArchiveGroup:
        return {QStringLiteral("Logo_User"), QStringLiteral("Grupa")};
    case NameColumn::GroupListGroup:
        break;
    }
    return {QStringLiteral("Logo_Grupa"), QStringLiteral("Grupa")};
}

// Rewrites one column of every row; Null stays Null, and only changed rows are written.
// Returns the number of rows written, -1 on failure (`error` says why).
qint64 rewriteColumn(const QSqlDatabase& db, NameColumn which, const Rewrite& rewrite,
                     const KeepResponsive& keepResponsive, QString& error) {
    const auto [table, column] = tableAndColumn(which);
    std::vector<std::pair<qint64, QString>> changes;
    {
        QSqlQuery read(db);
        read.setForwardOnly(true);
        // Every row is read, not only the rows of a group that is shown or ticked.
        if (!read.exec(QStringLiteral("SELECT rowid, %1 FROM %2").arg(column, table))) {
            error = read.lastError().text();
            return -1;
        }
        qint64 seen = 0;
        while (read.next()) {
            if (keepResponsive && ++seen % kRowsBetweenPauses == 0)
                keepResponsive();
            const QVariant value = read.value(1);
            // A Null is skipped before toString, so it is never rewritten or written back as text.
            if (value.isNull())
                continue;
            const QString old = value.toString();
            QString changed = rewrite(old);
            // Only texts that differ are kept. Renaming "Bbc Hd" to "Bbc HD" stores one change,
            // while a row that already reads "Bbc HD" stores none and is not counted.
            if (changed != old)
                changes.emplace_back(read.value(0).toLongLong(), std::move(changed));
        }
        if (read.lastError().isValid()) {
            error = read.lastError().text();
            return -1;
        }
    }
    QSqlQuery write(db);
    // The new text goes in exactly as worked out (a leading U+FEFF it kept too).
    if (!write.prepare(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE rowid = ?")
                           .arg(table, column, QLatin1String(store::kExactText)))) {
        error = write.lastError().text();
        return -1;
    }
    for (const auto& [rowid, text] : changes) {
        write.bindValue(0, store::exactText(text));
        write.bindValue(1, rowid);
        if (!write.exec()) {
            error = write.lastError().text();
            return -1;
        }
    }
    // The count is of rows whose text changed, not of rows read.
    return qint64(changes.size());
}

store::CommandOutcome rewriteColumns(const QSqlDatabase& db,
                                     std::initializer_list<NameColumn> columns,
                                     const Rewrite& rewrite, const KeepResponsive& keepResponsive) {
    // One transaction covers all the columns: a failure in the second column returns before the
    // commit, so the first column's writes are not committed either.
    store::Transaction transaction(db);
    if (!transaction.active())
        return store::CommandOutcome::notStarted(db);
    qint64 written = 0;
    QString error;
    for (NameColumn column : columns) {
        const qint64 rows = rewriteColumn(db, column, rewrite, keepResponsive, error);
        if (rows < 0)
            return store::CommandOutcome::failure(error);
        written += rows;
    }
    if (!transaction.commit())
        return store::CommandOutcome::failure(transaction.commitError());
    // rows is the sum over the columns: 3 changed group rows and 40 changed archive rows give 43.
    return store::CommandOutcome::success(written);
}

} // namespace

QString capitalisedArchiveName(const QString& tvgname) {
    return editing::rename::capitaliseText(tvgname, tvgname, archiveNameFixUps());
}

QString capitalisedArchiveGroup(const QString& group) {
    return editing::rename::capitaliseText(group, group, archiveGroupFixUps());
}

store::CommandOutcome capitaliseArchiveNames(const QSqlDatabase& logoDb,
                                             const KeepResponsive& keepResponsive) {
    return rewriteColumns(logoDb, {NameColumn::ArchiveTvgName}, capitalisedArchiveName,
                          keepResponsive);
}

store::CommandOutcome upperCaseArchiveNames(const QSqlDatabase& logoDb,
                                            const KeepResponsive& keepResponsive) {
    return rewriteColumns(logoDb, {NameColumn::ArchiveTvgName}, editing::rename::upperCase,
                          keepResponsive);
}

store::CommandOutcome replaceInArchiveNames(const QSqlDatabase& logoDb, const QString& find,
                                            const QString& replaceBy,
                                            const KeepResponsive& keepResponsive) {
    // An empty find returns before any transaction opens.
    if (find.isEmpty())
        return store::CommandOutcome::success(0);
    // The archived names go back into playlists' lines.
    if (std::optional<editing::Result> refusal = editing::refusalOfTypedText(replaceBy))
        return store::CommandOutcome::failure(refusal->error);
    return rewriteColumns(
        logoDb, {NameColumn::ArchiveTvgName},
        [&](const QString& name) { return editing::rename::replaceAll(name, find, replaceBy); },
        keepResponsive);
}

store::CommandOutcome capitaliseArchiveGroups(const QSqlDatabase& logoDb,
                                              const KeepResponsive& keepResponsive) {
    return rewriteColumns(logoDb, {NameColumn::GroupListGroup, NameColumn::ArchiveGroup},
                          capitalisedArchiveGroup, keepResponsive);
}

store::CommandOutcome upperCaseArchiveGroups(const QSqlDatabase& logoDb,
                                             const KeepResponsive& keepResponsive) {
    return rewriteColumns(logoDb, {NameColumn::ArchiveGroup, NameColumn::GroupListGroup},
                          editing::rename::upperCase, keepResponsive);
}

} // namespace logos
