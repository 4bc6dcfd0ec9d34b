#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>

#include <utility>
#include <vector>

namespace store {

class RawStatement;

// The kinds (the `type` column) met in one table's group rows, each class of spellings the
// store's collation finds equal (Live, LIVE) one kind, as they are to ORDER BY. The kinds
// are few: each spelling is compared with the collation once, not each row.
class GroupKinds {
public:
    // The kind of a stored text, a new one when no kind met so far equals it.
    int kindOf(QByteArrayView spelling);
    // Each kind's place in the collation's order, by kind.
    std::vector<int> ranks() const;

private:
    QList<QByteArray> kinds_; // the first spelling of each
    QHash<QByteArray, int> kindOfSpelling_;
    std::vector<std::pair<QByteArray, int>> lookedAlong_; // the first few, found without a hash
};

// One group row as the group lists order and show it. The kind is -1 for a NULL kind, which
// sorts first, as NULL does; so does a NULL number.
struct GroupRow {
    qint64 rowid = 0;
    int kind = -1;
    bool noNumber = false;
    qint64 number = 0;
    bool named = false; // the name is not NULL
    QString name;

    // The same row in every column the lists show or order by.
    bool sameAs(const GroupRow& other) const {
        return rowid == other.rowid && kind == other.kind && noNumber == other.noNumber &&
               number == other.number && named == other.named && name == other.name;
    }
};

// Takes the current row of `statement`, whose columns are rowid, type, broj and (with
// `withName`) grupa. False for a row this cannot order as the store would: a number that is
// not whole, a kind that is not text.
bool readGroupRow(const RawStatement& statement, GroupKinds& kinds, GroupRow& row, bool withName);

// Group list order: by kind, then number, ties by rowid (`ranks` from GroupKinds::ranks).
bool beforeInList(const GroupRow& a, const GroupRow& b, const std::vector<int>& ranks);
// Number order alone, ties by rowid.
bool beforeByNumber(const GroupRow& a, const GroupRow& b);

} // namespace store
