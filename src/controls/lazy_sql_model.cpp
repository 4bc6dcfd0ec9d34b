/*
 * Presents the rows of one database table, filtered and ordered by a RecordSource, as a Qt table
 * model that reads only what the views ask for. refresh() counts the matching rows, or takes a
 * fixed list of row ids, and adds rows still unshown in batches on zero-delay timer ticks. Row ids
 * are read in order on demand, and cell values are fetched in pages of kPageSize rows by rowid and
 * kept in a small least-recently-used cache. After edits, placeRows() moves the changed rows to
 * their new positions by asking the database to compare rows pairwise, instead of rereading every
 * id. The refreshes_ counter ties each queued batch to the reset that started it.
 */
#include "controls/lazy_sql_model.h"

#include "store/exact_text.h"
#include "store/ordered_rowids.h"
#include "store/sql.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>

#include <algorithm>

namespace controls {

LazySqlModel::LazySqlModel(QObject* parent) : QAbstractTableModel(parent) {}

// Takes effect at the next refresh(). Any fixed id list from setRowIds() is dropped along with the
// old source.
void LazySqlModel::setSource(const RecordSource& source) {
    source_ = source;
    fixedIds_.reset();
    givenInIds_ = false;
}

// The next refresh() shows exactly these rows, in this order, instead of running the count query.
// Clearing givenInIds_ stops that refresh from moving the ids now in ids_ back over this new list.
void LazySqlModel::setRowIds(std::vector<qint64> ids) {
    fixedIds_ = std::move(ids);
    givenInIds_ = false;
}

// Copies the ids shown now into the fixed list and marks ids_ as the model's own. Later changes to
// ids_ then leave the list untouched, and refresh() starts again from this copy.
void LazySqlModel::keepGivenRows() {
    if (!givenInIds_)
        return;
    *fixedIds_ = ids_;
    givenInIds_ = false;
}

void LazySqlModel::showMoreRowsLater() {
    // The lambda captures the refresh generation. A batch queued before a later refresh() or
    // clear() finds refreshes_ has moved on, and does nothing.
    QTimer::singleShot(0, this, [this, refresh = refreshes_] {
        if (refresh != refreshes_ || allRowsShown())
            return;
        // Adds at most kRowsAtOnce rows per tick and then queues the next tick, so the event loop
        // runs between batches.
        const int more = std::min(totalCount() - count_, kRowsAtOnce);
        beginInsertRows({}, count_, count_ + more - 1);
        count_ += more;
        endInsertRows();
        if (!allRowsShown())
            showMoreRowsLater();
    });
}

// Used by the count query. The where text's placeholders are bound from source_.values, in order.
QString LazySqlModel::fromAndWhere() const {
    QString sql = QStringLiteral(" FROM ") + source_.table;
    if (!source_.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + source_.where;
    return sql;
}

void LazySqlModel::resolveFields() {
    fields_ = source_.fields;
    // With no fields named, every column of the table is read, as the driver's record for it lists
    // them.
    if (fields_.isEmpty() && !source_.table.isEmpty()) {
        const QSqlRecord record =
            QSqlDatabase::database(source_.connection, false).record(source_.table);
        for (int i = 0; i < record.count(); ++i)
            fields_ << record.fieldName(i);
    }
    // Columns fixed by setColumns() survive a refresh; otherwise there is one column per field.
    if (!columnsFixed_)
        columns_ = fields_;
    columnField_.clear();
    // A column whose name matches no field, compared case-insensitively, maps to -1, and its cells
    // read as empty.
    for (const QString& column : std::as_const(columns_))
        columnField_ << fieldIndex(column);
    // Captions already set are kept; only missing ones default to their column's name.
    while (captions_.size() < columns_.size())
        captions_ << columns_.at(captions_.size());
}

void LazySqlModel::setColumns(const QStringList& names) {
    beginResetModel();
    columns_ = names;
    columnsFixed_ = true;
    // The captions are reset to the names given, replacing any set through setHeaderData().
    captions_ = QStringList(names);
    resolveFields();
    endResetModel();
}

int LazySqlModel::fieldIndex(const QString& name) const {
    for (int i = 0; i < fields_.size(); ++i) {
        if (fields_.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// Returns false when the database is closed, the table name is empty or the count query fails. In
// those cases count_ stays 0 and the views show no rows.
bool LazySqlModel::refresh() {
    beginResetModel();
    ++refreshes_;
    // The given rows go back where setRowIds() put them, to be shown again.
    if (givenInIds_) {
        *fixedIds_ = std::move(ids_);
        givenInIds_ = false;
    }
    // Every cached value and id is dropped. shrink_to_fit also frees the memory that the id list
    // of a large table held.
    pages_.clear();
    ids_.clear();
    ids_.shrink_to_fit();
    idsComplete_ = false;
    idsFailed_ = false;
    count_ = 0;
    resolveFields();
    bool ok = false;
    const QSqlDatabase db = QSqlDatabase::database(source_.connection, false);
    // Fixed ids are moved, not copied, into ids_, and givenInIds_ records that they must go back
    // at the next refresh. They count as complete, but only the first kRowsAtOnce are shown at
    // once.
    if (fixedIds_ && db.isOpen() && !source_.table.isEmpty()) {
        ids_ = std::move(*fixedIds_);
        givenInIds_ = true;
        idsComplete_ = true;
        count_ = std::min(int(ids_.size()), kRowsAtOnce);
        ok = true;
    } else if (db.isOpen() && !source_.table.isEmpty()) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (query.prepare(QStringLiteral("SELECT COUNT(*)") + fromAndWhere())) {
            for (const QVariant& value : std::as_const(source_.values))
                query.addBindValue(value);
            if (query.exec() && query.next()) {
                // count_ holds the number of matching rows. Their ids are read later, when a row
                // is asked for, through ensureRowIds().
                count_ = query.value(0).toInt();
                ok = true;
            }
        }
    }
    endResetModel();
    if (!allRowsShown())
        showMoreRowsLater();
    return ok;
}

void LazySqlModel::clear() {
    beginResetModel();
    ++refreshes_;
    source_ = RecordSource();
    fixedIds_.reset();
    givenInIds_ = false;
    pages_.clear();
    ids_.clear();
    ids_.shrink_to_fit();
    idsComplete_ = false;
    idsFailed_ = false;
    count_ = 0;
    endResetModel();
}

// Makes sure the id of a visible row is known. When no id has been read yet, a row below kFirstIds
// reads only the first kFirstIds ids, provided the table has more than that; any other request
// reads them all. Once a read fails or completes, no further read happens until refresh().
bool LazySqlModel::ensureRowIds(int row) const {
    if (row < 0 || row >= count_)
        return false;
    if (size_t(row) < ids_.size())
        return true;
    if (idsComplete_ || idsFailed_)
        return false;
    if (ids_.empty() && row < kFirstIds && count_ > kFirstIds)
        readRowIds(kFirstIds);
    else
        readRowIds(-1);
    return size_t(row) < ids_.size();
}

// `limit` < 0 reads them all.
bool LazySqlModel::readRowIds(int limit) const {
    // Each read replaces ids_ rather than appending to it, so a full read after the first
    // kFirstIds rereads those ids too.
    const store::RowSelection rows{source_.table, source_.where, source_.values, source_.orderBy};
    std::vector<qint64> ids;
    if (!store::readOrderedRowids(QSqlDatabase::database(source_.connection, false), rows, limit,
                                  ids, count_)) {
        idsFailed_ = true;
        return false;
    }
    // Rows added or removed since the count show at the next refresh; until then missing
    // rows read as empty.
    idsComplete_ = limit < 0 || int(ids.size()) < limit;
    ids_.swap(ids);
    return true;
}

// Gives -1 for a row out of range or for a row whose id could not be read.
qint64 LazySqlModel::rowId(int row) const {
    if (!ensureRowIds(row))
        return -1;
    return ids_[size_t(row)];
}

// Returns the cached page that starts at row pageNumber * kPageSize, reading it when absent. The
// pointer stays valid only until pages_ next changes, for example at the next call, which may
// evict a page.
const LazySqlModel::Page* LazySqlModel::page(int pageNumber) const {
    auto found = pages_.find(pageNumber);
    if (found != pages_.end()) {
        found->lastUse = ++useClock_;
        return &found.value();
    }
    // Row r lies in page r / kPageSize at slot r % kPageSize. The page's last row is clipped to
    // count_.
    const size_t first = size_t(pageNumber) * kPageSize;
    const int lastRow = std::min(count_, int(first) + kPageSize) - 1;
    ensureRowIds(lastRow);
    // Returns null when the ids read do not reach this page, for example after a failed id read.
    if (first >= ids_.size())
        return nullptr;
    const size_t last = std::min(ids_.size(), first + kPageSize);

    // At kMaxPages, the page with the lowest lastUse, the one least recently used, is dropped
    // before the new one goes in.
    if (pages_.size() >= kMaxPages) {
        auto oldest = pages_.begin();
        for (auto it = pages_.begin(); it != pages_.end(); ++it) {
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        }
        pages_.erase(oldest);
    }

    // Rows start as empty lists. A row the query does not return stays empty, and value() reads
    // its fields as invalid.
    Page fresh;
    fresh.rows.resize(int(last - first));
    const QSqlDatabase db = QSqlDatabase::database(source_.connection, false);
    QString sql = QStringLiteral("SELECT rowid");
    for (const QString& field : fields_)
        sql += QLatin1Char(',') + field;
    sql += QStringLiteral(" FROM ") + source_.table + QStringLiteral(" WHERE rowid IN (");
    for (size_t i = first; i < last; ++i)
        sql += i == first ? QStringLiteral("?") : QStringLiteral(",?");
    sql += QLatin1Char(')');
    // The database returns rows in its own order, so each rowid is mapped back to its slot in the
    // page.
    QHash<qint64, int> slot;
    slot.reserve(int(last - first));
    for (size_t i = first; i < last; ++i)
        slot.insert(ids_[i], int(i - first));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (query.prepare(sql)) {
        for (size_t i = first; i < last; ++i)
            query.addBindValue(ids_[i]);
        if (query.exec()) {
            const int width = int(fields_.size());
            while (query.next()) {
                const auto at = slot.constFind(query.value(0).toLongLong());
                if (at == slot.cend())
                    continue;
                QVector<QVariant>& values = fresh.rows[at.value()];
                values.resize(width);
                for (int f = 0; f < width; ++f)
                    values[f] = query.value(f + 1);
            }
        }
    }
    fresh.lastUse = ++useClock_;
    return &pages_.insert(pageNumber, fresh).value();
}

// An out-of-range row or field, a page that could not be read or a short row each give an invalid
// QVariant.
QVariant LazySqlModel::value(int row, int field) const {
    if (row < 0 || row >= count_ || field < 0 || field >= fields_.size())
        return {};
    const Page* p = page(row / kPageSize);
    if (!p)
        return {};
    const QVector<QVariant>& values = p->rows.at(row % kPageSize);
    return field < values.size() ? values.at(field) : QVariant();
}

QVariant LazySqlModel::value(int row, const QString& field) const {
    return value(row, fieldIndex(field));
}

void LazySqlModel::invalidateRow(int row) {
    if (row < 0 || row >= count_)
        return;
    // Drops the row's cached page and tells the views to reread it. The row keeps its position in
    // the order.
    rowsRewritten(row, row);
}

// The order's terms, when each is a bare column name (ascending).
bool LazySqlModel::plainOrderFields(QStringList& names) const {
    // For example, "artist, title" gives artist and title, while "title DESC", "lower(title)", "2"
    // or a non-ASCII letter make it return false. An empty order gives no names and returns true.
    names.clear();
    for (const QString& term : source_.orderBy.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString name = term.trimmed();
        const bool plain =
            !name.isEmpty() && !name.at(0).isDigit() &&
            std::all_of(name.cbegin(), name.cend(), [](QChar c) {
                return (c.unicode() < 128 && c.isLetterOrNumber()) || c == QLatin1Char('_');
            });
        if (!plain)
            return false;
        names << name;
    }
    return true;
}

bool LazySqlModel::selectedNow(const QList<qint64>& ids, QList<qint64>& selected) const {
    // Collects which of the given ids still pass the source's filter. The id placeholders come
    // first in the text, so the ids are bound before source_.values.
    QString sql =
        QStringLiteral("SELECT rowid FROM ") + source_.table + QStringLiteral(" WHERE rowid IN (");
    for (qsizetype i = 0; i < ids.size(); ++i)
        sql += i == 0 ? QStringLiteral("?") : QStringLiteral(",?");
    sql += QLatin1Char(')');
    if (!source_.where.isEmpty())
        sql += QStringLiteral(" AND (") + source_.where + QLatin1Char(')');
    QSqlQuery query(QSqlDatabase::database(source_.connection, false));
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        return false;
    for (qint64 id : ids)
        query.addBindValue(id);
    for (const QVariant& value : std::as_const(source_.values))
        query.addBindValue(value);
    if (!query.exec())
        return false;
    while (query.next())
        selected << query.value(0).toLongLong();
    return true;
}

bool LazySqlModel::placeChangedRows(const QList<qint64>& changed) {
    return placeRows(changed, false);
}

bool LazySqlModel::placeRowsAfterShift(const QList<qint64>& changed) {
    return placeRows(changed, true);
}

void LazySqlModel::forgetValues() {
    pages_.clear();
    if (count_ > 0)
        emit dataChanged(index(0, 0), index(count_ - 1, columnCount() - 1));
}

// Moves changed rows to where the order now puts them, without rereading every id. With shifted,
// rows may enter or leave the selection and every cached value is dropped. A false result means
// the caller must refresh() instead.
bool LazySqlModel::placeRows(const QList<qint64>& changed, bool shifted) {
    // Only the first rows' ids read (the grid was not scrolled far): the changed rows can
    // still be shown in place when none of them moved.
    const bool partial = !idsComplete_ || size_t(count_) != ids_.size();
    // Gives up when the id read failed, rows are still being added in batches, too many rows
    // changed, or a shift would need ids not yet read.
    if (idsFailed_ || !allRowsShown() || changed.size() > kMaxPlacedRows || (partial && shifted))
        return false;
    QStringList order;
    if (!plainOrderFields(order))
        return false;
    QList<qint64> wanted = changed;
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    // When no rows changed, nothing moves, but a shift still drops every cached value.
    if (wanted.isEmpty()) {
        if (shifted)
            forgetValues();
        return true;
    }

    QList<qint64> selected;
    if (!selectedNow(wanted, selected))
        return false;
    std::sort(selected.begin(), selected.end());
    // (a's order fields, a's rowid) < (b's ...): the store's own comparison, with the
    // columns' collations, as ORDER BY ..., rowid uses them. NULL means the values cannot
    // be ordered that way (a NULL field), and the caller reads everything instead.
    QString left = QStringLiteral("(");
    QString right = QStringLiteral("(");
    for (const QString& field : order) {
        left += QStringLiteral("a.") + field + QLatin1Char(',');
        right += QStringLiteral("b.") + field + QLatin1Char(',');
    }
    left += QStringLiteral("a.rowid)");
    right += QStringLiteral("b.rowid)");
    QSqlQuery less(QSqlDatabase::database(source_.connection, false));
    less.setForwardOnly(true);
    // The query compares two rows as tuples, for example (a.artist,a.title,a.rowid) <
    // (b.artist,b.title,b.rowid). The rowid breaks ties, so two different rows never compare
    // equal.
    if (!less.prepare(QStringLiteral("SELECT ") + left + QStringLiteral(" < ") + right +
                      QStringLiteral(" FROM ") + source_.table + QStringLiteral(" a, ") +
                      source_.table + QStringLiteral(" b WHERE a.rowid=? AND b.rowid=?")))
        return false;
    bool failed = false;
    auto isBefore = [&less, &failed](qint64 a, qint64 b) {
        less.bindValue(0, a);
        less.bindValue(1, b);
        if (!less.exec() || !less.next() || less.value(0).isNull()) {
            failed = true;
            return false;
        }
        const bool before = less.value(0).toInt() != 0;
        // finish() lets the prepared query run again with new bindings.
        less.finish();
        return before;
    };
    if (partial) {
        // Each changed row must still sort between its neighbours among the rows read, or
        // after the last of them when it lies beyond; a count change leaves it so.
        if (selected != wanted)
            return false;
        // first and last bound the rows to redraw; they start as an empty range.
        int first = count_;
        int last = -1;
        for (qint64 id : std::as_const(wanted)) {
            const auto at = std::find(ids_.cbegin(), ids_.cend(), id);
            if (at == ids_.cend()) {
                // A changed row that is not among the ids read must sort after the last id read,
                // or it would belong among them.
                if (!ids_.empty() && !isBefore(ids_.back(), id))
                    return false;
                continue;
            }
            const size_t i = size_t(at - ids_.cbegin());
            // The last row read has no read row after it to stay before.
            if (i + 1 >= ids_.size() || (i > 0 && !isBefore(ids_[i - 1], id)) ||
                !isBefore(id, ids_[i + 1]) || failed)
                return false;
            first = std::min(first, int(i));
            last = std::max(last, int(i));
        }
        rowsRewritten(first, last);
        return true;
    }
    // rest keeps the unchanged rows in their current order, which is still sorted because none of
    // their values changed.
    std::vector<qint64> rest;
    rest.reserve(ids_.size());
    QList<qint64> listed;
    for (qint64 id : ids_) {
        if (std::binary_search(wanted.cbegin(), wanted.cend(), id))
            listed << id;
        else
            rest.push_back(id);
    }
    // A move within the selection keeps every row in it; anything else needs the full
    // read, unless the caller said rows may enter or leave.
    std::sort(listed.begin(), listed.end());
    // Without a shift, the changed rows now listed must be exactly those still selected, meaning
    // no row entered or left.
    if (!shifted && listed != selected)
        return false;

    for (qint64 id : std::as_const(selected)) {
        // A binary search finds the first row in rest that is not before id, using the database
        // comparison. For example, rest 10, 20, 30 with 25 sorting after 10 and 20 but before 30
        // gives low = 2, and rest becomes 10, 20, 25, 30.
        size_t low = 0;
        size_t high = rest.size();
        while (low < high && !failed) {
            const size_t middle = low + (high - low) / 2;
            if (isBefore(rest[middle], id))
                low = middle + 1;
            else
                high = middle;
        }
        if (failed)
            return false;
        rest.insert(rest.begin() + qsizetype(low), id);
    }

    // Stops refresh() from moving the rearranged ids back over a fixed list.
    keepGivenRows();
    if (shifted) {
        // With the same count, only positions and values changed, so the rows stay and every value
        // is read again.
        if (rest.size() == ids_.size()) {
            ids_.swap(rest);
            forgetValues();
            return true;
        }
        // Rows entered or left: the views must learn the new count.
        beginResetModel();
        ids_.swap(rest);
        count_ = int(ids_.size());
        pages_.clear();
        endResetModel();
        return true;
    }

    // The rows whose id changed, and the changed rows themselves (their values did).
    int first = count_;
    int last = -1;
    // A position is redrawn when a different id now sits there or when its id is a changed row.
    // For example, moving one row from position 2 to position 5 redraws positions 2 through 5.
    for (size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] != ids_[i] || std::binary_search(wanted.cbegin(), wanted.cend(), rest[i])) {
            first = std::min(first, int(i));
            last = std::max(last, int(i));
        }
    }
    ids_.swap(rest);
    rowsRewritten(first, last);
    return true;
}

// Drops every cached page touching rows first..last; rows 0 through kPageSize, for example, drop
// pages 0 and 1. It does nothing when last < first, as when no row qualified.
void LazySqlModel::rowsRewritten(int first, int last) {
    if (last < first)
        return;
    pages_.removeIf([first, last](const QHash<int, Page>::iterator& page) {
        return page.key() >= first / kPageSize && page.key() <= last / kPageSize;
    });
    emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

// Counts the rows held in cached pages, which is at most kMaxPages * kPageSize.
int LazySqlModel::cachedRows() const {
    int rows = 0;
    for (const Page& p : pages_)
        rows += int(p.rows.size());
    return rows;
}

int LazySqlModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}

int LazySqlModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant LazySqlModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= columnField_.size())
        return {};
    // field is -1 for a column with no matching field, and value() then returns an invalid
    // QVariant.
    const int field = columnField_.at(index.column());
    if (index.column() == tickColumn_) {
        // A screen reader names the box by its column's heading and reads its state from
        // the check state.
        if (role == Qt::AccessibleTextRole)
            return index.column() < captions_.size() ? captions_.at(index.column()) : QString();
        if (role != Qt::CheckStateRole)
            return {};
        return value(index.row(), field).toInt() != 0 ? Qt::Checked : Qt::Unchecked;
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole && role != Qt::EditRole)
        return {};
    const QVariant v = value(index.row(), field);
    if (role == Qt::ToolTipRole) {
        const QString text = v.toString();
        // Only text longer than 40 characters gets a tooltip; other cells show none.
        return text.size() > 40 ? QVariant(text) : QVariant();
    }
    return v;
}

QVariant LazySqlModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= captions_.size())
        return {};
    return captions_.at(section);
}

bool LazySqlModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                                 int role) {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0)
        return false;
    // Setting a caption beyond the known ones first pads the list with empty captions. An
    // unchanged caption returns true without emitting a signal.
    while (captions_.size() <= section)
        captions_ << QString();
    if (captions_.at(section) == value.toString())
        return true;
    captions_[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

Qt::ItemFlags LazySqlModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == tickColumn_)
        f |= Qt::ItemIsUserCheckable;
    if (editableColumns_.contains(index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

void LazySqlModel::setEditableColumn(int column, bool editable) {
    // Calling removeAll first keeps each column listed at most once.
    editableColumns_.removeAll(column);
    if (editable)
        editableColumns_ << column;
}

bool LazySqlModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !editableColumns_.contains(index.column()) ||
        index.column() >= columnField_.size())
        return false;
    return writeField(index.row(), columnField_.at(index.column()), value);
}

bool LazySqlModel::writeField(int row, int field, const QVariant& value) {
    // rowId() may read ids, and it gives -1 for a row without a known id, which fails the write.
    const qint64 id = rowId(row);
    if (field < 0 || field >= fields_.size() || id < 0)
        return false;
    // The column name is one of the source's own fields, never outside text.
    // A text goes in exactly as given (see store/exact_text.h); a tick or a number as it is.
    const bool text = value.typeId() == QMetaType::QString;
    const QString sql = QStringLiteral("UPDATE ") + source_.table + QStringLiteral(" SET ") +
                        fields_.at(field) + QLatin1Char('=') +
                        (text ? QLatin1String(store::kExactText) : QLatin1String("?")) +
                        QStringLiteral(" WHERE rowid=?");
    if (!store::execute(QSqlDatabase::database(source_.connection, false), sql,
                        {store::exactText(value), id}))
        return false;
    // Only the row's cached values are dropped; the row is not moved to a new place in the order
    // here.
    invalidateRow(row);
    return true;
}

namespace {

QString holdingCondition(const QString& column) {
    // The condition compares the column with the exact-text form of one bound value.
    return column + QLatin1Char('=') + QLatin1String(store::kExactText);
}

} // namespace

void pickRowsHolding(RecordSource& source, const QString& column, const QVariant& text) {
    source.where = holdingCondition(column);
    // An invalid value is bound as a Null text, which equals no row.
    source.values = {text.isValid() ? store::exactText(text)
                                    : QVariant(QMetaType::fromType<QString>())};
}

bool picksRowsHolding(const RecordSource& source, const QString& column) {
    // Checks only the form of the filter, whatever its single bound value is.
    return source.where == holdingCondition(column) && source.values.size() == 1;
}

bool picksRowsHolding(const RecordSource& source, const QString& column, const QVariant& text) {
    // Builds the filter the same way pickRowsHolding() does, then compares both the text and the
    // bound value.
    RecordSource picked;
    pickRowsHolding(picked, column, text);
    return source.where == picked.where && source.values == picked.values;
}

} // namespace controls
