// The order the group lists and grids show group rows in (by kind, then number, ties by
// rowid), read without the store's sort: it must be the order the store's own
// ORDER BY type, broj, rowid gives, on playlists a user has edited.
#include "store/database.h"
#include "store/exact_text.h"
#include "store/group_list_order.h"
#include "store/playlist_queries.h"
#include "store/raw_handle.h"
#include "support/sql_fixture.h"
#include "support/temp_program_folder.h"

#include <QTest>
#include <memory>

using testing_support::mustExecute;
using testing_support::mustRun;

namespace {

// One row to insert into a group table. The QVariant fields let a case give null, text, an
// integer, a real or bytes, so that the sort over mixed types is exercised.
struct GroupRow {
    QVariant name;
    QVariant kind;
    QVariant number;
};

} // namespace

// Registered so that a list of rows can be a QTest data column.
Q_DECLARE_METATYPE(QList<GroupRow>)

class TestGroupListOrder : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void sameOrderAsTheStore_data();
    void sameOrderAsTheStore();
    void onlyTheSelectedRows();

private:
    QSqlDatabase db() const { return Funkcije::Main_Database(); }
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
};

void TestGroupListOrder::init() {
    folder_ = std::make_unique<testing_support::TempProgramFolder>();
    QVERIFY(folder_->isValid());
}

void TestGroupListOrder::cleanup() {
    folder_.reset();
}

void TestGroupListOrder::sameOrderAsTheStore_data() {
    QTest::addColumn<QList<GroupRow>>("rows");      // in rowid order
    QTest::addColumn<QStringList>("expectedNames"); // empty: only as the store orders them
    const QVariant null;
    // The expected names show kinds compared regardless of ASCII case. Late ('live', 2) falls
    // between Sport (2) and News (3), and Upper ('LIVE', 3) follows News on the tie of 3 by rowid.
    // VOD rows then go 0, 4, 5.
    QTest::newRow("edited: a group moved first, a Live and a VOD row of one name")
        << QList<GroupRow>{{"Sport", "Live", 2}, {"News", "Live", 3},  {"Films", "VOD", 4},
                           {"News", "VOD", 5},   {"Moved", "Live", 1}, {"Kids", "VOD", 0},
                           {"Late", "live", 2},  {"Upper", "LIVE", 3}}
        << QStringList{"Moved", "Sport", "Late", "News", "Upper", "Kids", "Films", "News"};
    QTest::newRow("İ, ß and Cyrillic in kinds and names")
        << QList<GroupRow>{{"Straße", "Straße", 1}, {"İstanbul", "İ", 2}, {"Фильмы", "ФИЛЬМЫ", 3},
                           {"фильмы", "фильмы", 4}, {"Ölçek", "ı", 5},    {"STRASSE", "STRASSE", 6},
                           {"Кино", "Кино", 7},     {"i", "i", 8},        {"Eins", "ǅ", 9},
                           {"Zwei", "ǆ", 10}}
        << QStringList{};
    // Nulls come first in both kind and number, and an empty kind precedes Live. The order is D
    // (null, null), A (null, 5), F ('', 3) and the unnamed Live row, which reads back as "". Then
    // comes B with no number, ahead of C and E, whose equal 1s fall back to rowid.
    QTest::newRow("no kind, no number, equal numbers")
        << QList<GroupRow>{{"B", "VOD", null}, {"A", null, 5},  {"C", "VOD", 1},
                           {"D", null, null},  {"E", "VOD", 1}, {null, "Live", 7},
                           {"F", "", 3}}
        << QStringList{"D", "A", "F", "", "B", "C", "E"};
    // The expected list is empty here, so only agreement with the store's ORDER BY is checked for
    // the real number and the byte kind.
    QTest::newRow("left to the store: a real number and a kind that is not text")
        << QList<GroupRow>{{"R", "Live", 2.5},
                           {"S", "Live", 2},
                           {"T", "Live", 3},
                           {"U", QByteArray("\x01\x02"), 1},
                           {"V", "VOD", 1}}
        << QStringList{};
    // The name with a leading U+FEFF must survive the insert and the read-back, and it sorts by
    // number like any other name.
    QTest::newRow("a name starting with U+FEFF beside the name without it")
        << QList<GroupRow>{{"Late", "Live", 3},
                           {QStringLiteral(u"\uFEFFNews"), "Live", 1},
                           {"News", "Live", 2}}
        << QStringList{QStringLiteral(u"\uFEFFNews"), "News", "Late"};
}

void TestGroupListOrder::sameOrderAsTheStore() {
    QFETCH(QList<GroupRow>, rows);
    QFETCH(QStringList, expectedNames);
    // Every case runs on both table pairs, the same rows going into each group table in turn.
    for (const store::TablePair& pair : {store::tables::live(), store::tables::second()}) {
        for (const GroupRow& row : rows)
            QVERIFY(
                mustExecute(db(),
                            QStringLiteral("INSERT INTO %1 (grupa, type, broj) VALUES (%2, ?, ?)")
                                .arg(pair.groups, QLatin1String(store::kExactText)),
                            {store::exactText(row.name), row.kind, row.number}));
        std::vector<qint64> storeIds;
        QStringList storeNames;
        // The store's own ORDER BY type, broj, rowid is the reference that every other reader here
        // is compared with.
        QSqlQuery query = mustRun(db(), QStringLiteral("SELECT rowid, grupa FROM %1 ORDER BY "
                                                       "type, broj, rowid")
                                            .arg(pair.groups));
        while (query.next()) {
            storeIds.push_back(query.value(0).toLongLong());
            storeNames << query.value(1).toString();
        }
        QCOMPARE(qsizetype(storeIds.size()), rows.size());

        std::vector<qint64> ids;
        QStringList names;
        // An empty selection reads the whole table, and ids and names come back in list order.
        QVERIFY(store::readInGroupListOrder(
            store::rawHandle(db()), store::RowSelection{pair.groups, {}, {}, {}}, ids, &names));
        QCOMPARE(ids, storeIds);
        QCOMPARE(names, storeNames);
        if (!expectedNames.isEmpty())
            QCOMPARE(names, expectedNames);
        // groupNames must return the same names in the same order as the store's ORDER BY.
        QCOMPARE(store::groupNames(db(), pair), storeNames);
        // The move and copy menus' order, kept beside it: by number alone.
        QStringList byNumber;
        query = mustRun(
            db(), QStringLiteral("SELECT grupa FROM %1 ORDER BY broj, rowid").arg(pair.groups));
        while (query.next())
            byNumber << query.value(0).toString();
        QCOMPARE(store::groupNamesByNumberOnly(db(), pair), byNumber);

        // The grids read the same order through the generic reader, the first rows first.
        const store::RowSelection inListOrder{pair.groups, {}, {}, QString(store::kGroupListOrder)};
        std::vector<qint64> read;
        // A limit of -1 reads every row, and 3 reads only the first three, which must be a prefix
        // of the full order.
        QVERIFY(store::readOrderedRowids(db(), inListOrder, -1, read));
        QCOMPARE(read, storeIds);
        QVERIFY(store::readOrderedRowids(db(), inListOrder, 3, read));
        QCOMPARE(read, std::vector<qint64>(storeIds.begin(), storeIds.begin() + 3));
    }
}

void TestGroupListOrder::onlyTheSelectedRows() {
    QVERIFY(mustExecute(db(),
                        "INSERT INTO Grupa (grupa, type, broj, count) VALUES ('A', 'VOD', "
                        "1, 5), ('B', 'Live', 2, 0), ('C', 'Live', 3, 7), ('D', 'VOD', 0, 9)"));
    std::vector<qint64> ids;
    QStringList names;
    // count > 1 keeps A, C and D. Live precedes VOD and VOD rows go by number, giving C (Live, 3),
    // D (VOD, 0), A (VOD, 1), with rowids 3, 4, 1.
    QVERIFY(store::readInGroupListOrder(
        store::rawHandle(db()), store::RowSelection{"Grupa", "count > ?", {1}, {}}, ids, &names));
    QCOMPARE(names, QStringList({"C", "D", "A"}));
    QCOMPARE(ids, std::vector<qint64>({3, 4, 1}));
    // A filter on a column that does not exist makes the read fail, and the names filled by the
    // earlier call stay as they were.
    QVERIFY(!store::readInGroupListOrder(store::rawHandle(db()),
                                         store::RowSelection{"Grupa", "no_such_column > 0", {}, {}},
                                         ids, &names));
    QCOMPARE(names, QStringList({"C", "D", "A"}));
}

QTEST_GUILESS_MAIN(TestGroupListOrder)
#include "test_group_list_order.moc"
