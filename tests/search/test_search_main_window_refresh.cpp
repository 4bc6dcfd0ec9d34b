// The search window's ticked Move to group and Copy to group on an edited playlist, as the
// main window shows them afterwards: its group grid and channel grid hold exactly what a
// freshly opened pair of grids holds (every row, every value, the footers), it still stands
// on the group it stood on, and its group list is not read again whole unless a group row
// went.
#include "support/playlist_fixture.h"
#include "support/shown_menu.h"
#include "support/shown_rows.h"
#include "support/temp_program_folder.h"

#include "controls/lazy_sql_model.h"
#include "main_window/glavna.h"
#include "search/poisci_kanal.h"
#include "store/database.h"
#include "store/language.h"
#include "store/sql.h"
#include "window_kit/playlist_pane.h"
#include "window_kit/prompts/window_prompter.h"

#include <QPointer>
#include <QtTest>

#include <memory>

namespace {

using testing_support::shownRows;

QSqlDatabase db() {
    return Funkcije::Main_Database();
}

using playlist_fixture::kFilms;
using playlist_fixture::kIstanbul;
using playlist_fixture::kRussia;

void fillEditedPlaylist() {
    playlist_fixture::addEditedPlaylist(db(), QStringLiteral("tv "));
    // Empty groups enough for the group grid to hold its rows in more than one page: the VOD
    // rows stand on another page than the Live rows, so a row the command left unread shows
    // its stale values. Every channel's name holds "tv".
    for (int extra = 7; extra < 7 + controls::LazySqlModel::kPageSize; ++extra)
        playlist_fixture::addGroup(db(), QStringLiteral("Extra %1").arg(extra), extra);
    playlist_fixture::recountGroups(db());
}

qint64 groupRowid(const QString& name, const QString& kind) {
    return store::scalar(db(),
                         QStringLiteral("SELECT rowid FROM Grupa WHERE grupa = ? AND type = ?"),
                         {name, kind})
        .toLongLong();
}

QStringList footers(Glavna& w) {
    return {w.TDBGrid2->columnFooter(1), w.TDBGrid2->columnFooter(3), w.TDBGrid1->columnFooter(2),
            w.TDBGrid1->columnFooter(3), w.TDBGrid1->columnFooter(4)};
}

} // namespace

class TestSearchMainWindowRefresh : public QObject {
    Q_OBJECT

private slots:
    void init() {
        folder_ = std::make_unique<testing_support::TempProgramFolder>();
        QVERIFY(folder_->isValid());
        Funkcije::Set_Language_File_Name(QString());
        prompter_ = window_kit::ScriptedPrompter();
    }
    void cleanup() {
        if (search_)
            search_->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main_.reset();
        folder_.reset();
    }

    void mainWindowAfterATickedCommandIsAFreshOne_data() {
        QTest::addColumn<bool>("copy");
        QTest::addColumn<QString>("group"); // the main window's current group row: name, kind
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("ticked");
        QTest::addColumn<QString>("standOn"); // the search window's current row
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("removed"); // the group row the command removes, if any
        QTest::newRow("move from the VOD row of a shared name and another group, to an earlier")
            << false << "Kino"
            << "VOD" << QStringList{"tv K1", "tv S2"} << "tv S2" << kRussia << "";
        QTest::newRow("move that empties the current group, kept counted 0")
            << false << kRussia << "Live" << QStringList{"tv R1", "tv R2"} << "tv R2"
            << "Sport"
            << "";
        QTest::newRow("move from the first result: the emptied group goes")
            << false << "Sport"
            << "Live" << QStringList{"tv F1", "tv F2"} << "tv F1" << kIstanbul << kFilms;
        QTest::newRow("move that changes the target's kind, listing it elsewhere")
            << false << "Kino"
            << "Live" << QStringList{"tv K2", "tv K3"} << "tv K3" << kFilms << "";
        QTest::newRow("copy into a name held by a VOD and a Live row")
            << true << "Kino"
            << "Live" << QStringList{"tv K1", "tv I1"} << "tv I1"
            << "Kino"
            << "";
        QTest::newRow("copy to an earlier group: the shown numbers shift")
            << true << "Sport"
            << "Live" << QStringList{"tv S3", "tv I2 Ж"} << "tv S3" << kRussia << "";
    }
    void mainWindowAfterATickedCommandIsAFreshOne() {
        QFETCH(bool, copy);
        QFETCH(QString, group);
        QFETCH(QString, kind);
        QFETCH(QStringList, ticked);
        QFETCH(QString, standOn);
        QFETCH(QString, target);
        QFETCH(QString, removed);
        fillEditedPlaylist();
        main_ = std::make_unique<Glavna>();
        Glavna& w = *main_;
        w.setPrompter(&prompter_);
        w.Load();
        w.show();
        QCoreApplication::processEvents();
        const qint64 groupRow = groupRowid(group, kind);
        QVERIFY(w.Data2->setAbsolutePosition(w.Data2->rowOfId(groupRow)));
        QCoreApplication::processEvents();
        // What the grids hold before: the values the command must not leave stale.
        QVERIFY(!shownRows(w.Data1).isEmpty());
        QVERIFY(!shownRows(w.Data2).isEmpty());
        int groupListReads = 0;
        connect(w.Data2->model(), &QAbstractItemModel::modelReset, this,
                [&groupListReads] { ++groupListReads; });

        // The search window over the hidden main window, as its opener leaves them.
        w.hide();
        search_ = new Poisci_Kanal(w);
        search_->setPrompter(&prompter_);
        search_->Load();
        search_->show();
        QCoreApplication::processEvents();
        search_->txtNajdi->setText(QStringLiteral("tv"));
        QTRY_VERIFY(!search_->namesBeingRead());
        QCOMPARE(search_->Data1->RecordCount(), 13);
        search_->mnuMulitiselect_move_to_group->trigger();
        for (const QString& name : ticked) {
            QVERIFY(stand(name));
            emit search_->TDBGrid1->Column_Toggle(0);
        }
        QVERIFY(stand(standOn));
        QMenu* menu = copy ? search_->mnuCopy_to_group : search_->mnuMoveToGroup;
        QAction* chosen = nullptr;
        for (QAction* item : testing_support::shownItems(menu))
            if (item->text() == target)
                chosen = item;
        QVERIFY(chosen);
        chosen->trigger();
        QCoreApplication::processEvents();

        QVERIFY(prompter_.errors.isEmpty());
        QCOMPARE(prompter_.messages.size(), 1);
        QCOMPARE(store::scalar(db(), QStringLiteral("SELECT COUNT(*) FROM Playlist WHERE izberi"))
                     .toInt(),
                 0);
        if (!removed.isEmpty())
            QCOMPARE(store::scalar(db(),
                                   QStringLiteral("SELECT COUNT(*) FROM Grupa WHERE grupa = ?"),
                                   {removed})
                         .toInt(),
                     0);
        // Only the group rows the command recounted were read again.
        QCOMPARE(groupListReads > 0, !removed.isEmpty());
        // The group the user stood on, wherever its row now stands; after a removed group the
        // list is read again whole and the main window stands where its own move leaves it.
        const qint64 standing = w.Data2->model()->rowId(w.Data2->AbsolutePosition());
        if (removed.isEmpty())
            QCOMPARE(standing, groupRow);
        const QStringList shownGroups = shownRows(w.Data2);
        const QStringList shownChannels = shownRows(w.Data1);
        const QStringList shownFooters = footers(w);

        QObject owner;
        QWidget parent;
        window_kit::PlaylistPane fresh(store::tables::live(), &owner, &parent);
        fresh.showAllGroups();
        QVERIFY(fresh.groupData()->setAbsolutePosition(fresh.groupData()->rowOfId(standing)));
        fresh.showGroupChannels(fresh.groupData()->field(QStringLiteral("grupa")));
        QCOMPARE(shownGroups, shownRows(fresh.groupData()));
        QCOMPARE(shownChannels, shownRows(fresh.channelData()));
        w.Nastavitve_Grida_Grupa();
        w.Nastavitve_Grida();
        QCOMPARE(shownFooters, footers(w));
    }

private:
    std::unique_ptr<testing_support::TempProgramFolder> folder_;
    window_kit::ScriptedPrompter prompter_;
    std::unique_ptr<Glavna> main_;
    QPointer<Poisci_Kanal> search_;

    // Makes the found channel `name` the search window's current row.
    bool stand(const QString& name) {
        for (int row = 0; row < search_->Data1->RecordCount(); ++row)
            if (search_->Data1->value(row, QStringLiteral("name")).toString() == name)
                return search_->Data1->setAbsolutePosition(row);
        return false;
    }
};

QTEST_MAIN(TestSearchMainWindowRefresh)
#include "test_search_main_window_refresh.moc"
