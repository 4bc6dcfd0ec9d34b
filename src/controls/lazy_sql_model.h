#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>

#include <optional>
#include <vector>

namespace controls {

// What a data source shows: rows of one table, an optional condition with bound values
// and an order. Table, condition and order are fixed texts of the program (table names
// come from the fixed lists of store/table_names.h); user data travels only in `values`.
struct RecordSource {
    QString connection; // name of an open QSqlDatabase connection
    QString table;
    QStringList fields; // empty: every column of the table, in table order
    QString where;      // without the keyword; "?" placeholders for `values`
    QVariantList values;
    QString orderBy; // without the keywords
};

// Makes `source` pick the rows whose `column` (a fixed column name of the program) holds
// `text`, compared by the column's own rule. The text is bound exactly, so a name read
// from the store keeps a leading U+FEFF that a plainly bound text would lose (and then
// pick the rows of the name without it). No text (an invalid value) picks no row.
void pickRowsHolding(RecordSource& source, const QString& column, const QVariant& text);
// Whether `source` picks, as pickRowsHolding made it, the rows whose `column` holds a
// text: any text, or `text`.
bool picksRowsHolding(const RecordSource& source, const QString& column);
bool picksRowsHolding(const RecordSource& source, const QString& column, const QVariant& text);

// A read model over a RecordSource that opens a million-row table at once: the row count
// comes from COUNT(*), the ordered row ids are read once (8 bytes a row) when rows are
// first needed, and row values are fetched by id in small pages held in a bounded cache.
// No statement stays open between calls, so writers on any connection are never blocked.
class LazySqlModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LazySqlModel(QObject* parent = nullptr);

    void setSource(const RecordSource& source);
    const RecordSource& source() const { return source_; }
    // Shows exactly these rows of the source's table, in this order, instead of running
    // its selection (rows found elsewhere, such as by a search); refresh() keeps them and
    // reads their values again. setSource() goes back to the selection.
    //
    // Rows given so are taken over, never copied. A view keeps an item per row, so past
    // kRowsAtOnce rows refresh() shows only the first kRowsAtOnce and adds the rest at the
    // end, kRowsAtOnce a time, each in a turn of the event loop of its own: half a million
    // found rows never hold the window's thread at once. The rows of a refresh are in
    // place when allRowsShown() (at once, or a few turns later).
    void setRowIds(std::vector<qint64> ids);
    bool allRowsShown() const { return count_ == totalCount(); }

    // Runs the count again and forgets every cached row. False when the statement fails
    // (the model is then empty).
    bool refresh();
    // Empties the model and drops the source, so nothing touches the database any more.
    void clear();

    // The columns the model offers, by field name; a name the statement does not select
    // gives an empty column. Without a call the columns are the statement's fields.
    void setColumns(const QStringList& names);
    QStringList columns() const { return columns_; }
    QStringList fields() const { return fields_; }
    int fieldIndex(const QString& name) const; // case-insensitive; -1 when not selected

    // The tick column shows its field as a check box.
    void setTickColumn(int column) { tickColumn_ = column; }
    int tickColumn() const { return tickColumn_; }
    // A column whose cells the user may edit in place; the edit goes to the store.
    void setEditableColumn(int column, bool editable);

    // Writes one field of a row to the store by its row id (`field` is an index into
    // fields()) and forgets the row's cached values. False when the store refuses it.
    bool writeField(int row, int field, const QVariant& value);

    QVariant value(int row, int field) const;
    QVariant value(int row, const QString& field) const;
    // The store's row id of a row, -1 when out of range.
    qint64 rowId(int row) const;
    // Forgets the cached values of one row so the next read comes from the store.
    void invalidateRow(int row);

    // After an edit that changed the order fields of the rows `changed` and of no other
    // row (a move trades numbers), puts those rows where a fresh read would show them,
    // without reading every id again: the other rows keep their order among themselves,
    // so each changed row finds its place by a binary search in which the store compares
    // two rows as the order does. False, with nothing changed, when that cannot be told
    // safely (ids not all read yet, an order that is not plain column names, a changed
    // row that entered or left the selection, more than kMaxPlacedRows rows, a value the
    // comparison cannot order); the caller then runs refresh().
    bool placeChangedRows(const QList<qint64>& changed);
    // The same after an edit that may also have taken changed rows into or out of the
    // selection and changed the values, but not the order, of the other rows (a channel
    // moved or copied to another group shifts the numbers after its old or new place):
    // the row count follows the rows that entered or left, and every held value is read
    // again when next shown. An empty `changed` only forgets the held values.
    bool placeRowsAfterShift(const QList<qint64>& changed);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value,
                       int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // Number of rows whose values are held in memory (bounded, whatever was shown).
    int cachedRows() const;

    static constexpr int kPageSize = 128;
    static constexpr int kMaxPages = 48;
    static constexpr int kFirstIds = 4096;
    static constexpr int kMaxPlacedRows = 64;
    static constexpr int kRowsAtOnce = 65536;

private:
    struct Page {
        QVector<QVector<QVariant>> rows;
        quint64 lastUse = 0;
    };

    // The rows a refresh shows once every step has run.
    int totalCount() const { return givenInIds_ ? int(ids_.size()) : count_; }
    // Adds the next step of given rows, after the views have had a turn of the event loop.
    void showMoreRowsLater();
    // The given rows, as setRowIds() gave them, back into fixedIds_ before ids_ changes.
    void keepGivenRows();

    // Makes the ids of rows 0..row known: a short first run covers the top of the grid,
    // anything further reads them all in one pass.
    bool ensureRowIds(int row) const;
    bool readRowIds(int limit) const;
    const Page* page(int pageNumber) const;
    QString fromAndWhere() const;
    bool plainOrderFields(QStringList& names) const;
    // placeChangedRows() and placeRowsAfterShift(); `shifted` tells them apart.
    bool placeRows(const QList<qint64>& changed, bool shifted);
    // Drops the cached values of rows first..last and tells the views; nothing when empty.
    void rowsRewritten(int first, int last);
    // Every held value forgotten and every row reported changed.
    void forgetValues();
    // Which of `ids` the source selects now; false when the statement fails.
    bool selectedNow(const QList<qint64>& ids, QList<qint64>& selected) const;
    void resolveFields();

    RecordSource source_;
    QStringList fields_;
    QStringList columns_;
    bool columnsFixed_ = false;
    QVector<int> columnField_;
    QStringList captions_;
    int tickColumn_ = -1;
    QList<int> editableColumns_;
    int count_ = 0;

    // The rows setRowIds() gave; while `givenInIds_`, they stand (moved, not copied) in ids_
    // and fixedIds_ holds nothing of them.
    std::optional<std::vector<qint64>> fixedIds_;
    bool givenInIds_ = false;
    // Counts the refreshes, so a step planned for an earlier one does nothing.
    quint64 refreshes_ = 0;
    mutable bool idsComplete_ = false;
    mutable bool idsFailed_ = false;
    mutable std::vector<qint64> ids_;
    mutable QHash<int, Page> pages_;
    mutable quint64 useClock_ = 0;
};

} // namespace controls
