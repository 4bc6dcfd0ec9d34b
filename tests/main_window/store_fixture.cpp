/*
 * Fills the test store's playlist tables, records the chosen playlist's name and writes language
 * files for the main-window tests. fill clears Playlist and Grupa inside one transaction and
 * inserts the given groups and channels. Each call therefore replaces what an earlier call left.
 * fillRegular only builds numbered lists and hands them to fill. Any failed step is reported
 * through testing_support::failFixture rather than returned.
 */
#include "store_fixture.h"

#include "store/transaction.h"
#include "support/sql_fixture.h"

#include <QFile>
#include <QSqlError>

namespace fixture {

void fill(const QSqlDatabase& db, const QList<Group>& groups, const QList<Channel>& channels) {
    using testing_support::mustExecute;
    // Every delete and insert below runs inside this one transaction. If it cannot start, the
    // fixture fails and returns before touching either table.
    store::Transaction transaction(db);
    if (!transaction.active()) {
        testing_support::failFixture(QStringLiteral("starting the fixture's transaction"),
                                     db.lastError().text());
        return;
    }
    // Both tables are emptied first, so a second fill in the same test replaces the playlist
    // instead of adding to it.
    mustExecute(db, QStringLiteral("DELETE FROM Playlist"));
    mustExecute(db, QStringLiteral("DELETE FROM Grupa"));
    // The values bind in column order, so a group's count goes to the count column and its broj to
    // broj. The tick column izberi always starts at 0.
    for (const Group& g : groups)
        mustExecute(db,
                    QStringLiteral("INSERT INTO Grupa(izberi,grupa,type,count,broj)"
                                   " VALUES(0,?,?,?,?)"),
                    {g.name, g.type, g.count, g.broj});
    for (const Channel& c : channels)
        mustExecute(db,
                    QStringLiteral("INSERT INTO Playlist(izberi,grupa,name,tvgname,tvgid,link,"
                                   "logo,broj,type,parent_code) VALUES(0,?,?,?,?,?,?,?,?,?)"),
                    {c.group, c.name, c.name + QStringLiteral("_tvg"), QStringLiteral("ext"),
                     QStringLiteral("http://x/") + c.name, QString(), c.broj,
                     QStringLiteral("Live"), c.parentCode});
    // The deletes and inserts take effect together here.
    testing_support::mustCommit(transaction);
}

// With groups=2 and channelsPerGroup=3 this gives "Group 1" (broj 1) and "Group 2" (broj 2), each
// with count 3. It also gives channels "Group 1 ch 1" through "Group 2 ch 3", numbered 1 to 6
// across the whole playlist rather than per group.
void fillRegular(const QSqlDatabase& db, int groups, int channelsPerGroup) {
    QList<Group> g;
    QList<Channel> c;
    int number = 0;
    for (int i = 1; i <= groups; ++i) {
        const QString name = QStringLiteral("Group %1").arg(i);
        g << Group{name, QStringLiteral("Live"), i, channelsPerGroup};
        for (int k = 1; k <= channelsPerGroup; ++k)
            c << Channel{name, QStringLiteral("%1 ch %2").arg(name).arg(k), ++number};
    }
    fill(db, g, c);
}

// The table is cleared first, so only one row, the given name, remains after each call.
void setPlaylistName(const QSqlDatabase& db, const QString& name) {
    testing_support::mustExecute(db, QStringLiteral("DELETE FROM Izbrana_Playlista"));
    testing_support::mustExecute(db, QStringLiteral("INSERT INTO Izbrana_Playlista(Ime) VALUES(?)"),
                                 {name});
}

// Groups the keys by the text before the first slash. "Main/116" with "Gruppen" becomes the line
// "116=Gruppen" under [Main]. A key without a slash becomes a section of its own holding "=value".
// Sections come out in the map's key order.
void writeLanguage(const QString& path, const QMap<QString, QString>& texts) {
    QMap<QString, QStringList> sections;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const QString section = it.key().section(QLatin1Char('/'), 0, 0);
        sections[section] << it.key().section(QLatin1Char('/'), 1) + QLatin1Char('=') + it.value();
    }
    QByteArray content;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        // Each header and line ends in CR LF, and text is written as UTF-8.
        content += "[" + it.key().toUtf8() + "]\r\n";
        for (const QString& line : it.value())
            content += line.toUtf8() + "\r\n";
    }
    QFile file(path);
    // A file that cannot be opened and a short write both count as failures of the fixture.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        testing_support::failFixture(QStringLiteral("writing %1").arg(path), file.errorString());
}

} // namespace fixture
