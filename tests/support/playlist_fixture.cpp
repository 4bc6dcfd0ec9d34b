/*
 * Writes small playlists into the channel and group tables of a store::TablePair, the live pair by
 * default, and reads them back as short comparable text. Each statement runs through query, run or
 * the sql_fixture helpers, so a refused statement fails the running test. The short forms and the
 * text parsers all end in the two struct-based writers, which bind each text through
 * store::exactText inside the kExactText fragment. fill replaces the tables in one transaction.
 * The file helpers at the end write and read raw bytes with CR LF line ends.
 */
#include "support/playlist_fixture.h"

#include "store/exact_text.h"
#include "store/transaction.h"
#include "support/sql_fixture.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace playlist_fixture {

namespace {

// A statement of the fixture: a refusal fails the running test, so a setup that did not
// happen cannot pass for "nothing changed".
QSqlQuery query(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {}) {
    return testing_support::mustRun(db, sql, values);
}

} // namespace

// Each %2 becomes store::kExactText and takes one store::exactText value, so the ten bound values
// follow the column list in order: izberi, grupa, name, tvgname, tvgid, logo, link, broj, type,
// parent_code.
void addChannel(const QSqlDatabase& db, const Channel& c, const store::TablePair& tables) {
    query(db,
          QStringLiteral("INSERT INTO %1 (izberi, grupa, name, tvgname, tvgid, logo, link, broj, "
                         "type, parent_code) VALUES (?, %2, %2, %2, %2, %2, %2, ?, %2, ?)")
              .arg(tables.channels, QLatin1String(store::kExactText)),
          {c.ticked ? 1 : 0, store::exactText(c.grupa), store::exactText(c.name),
           store::exactText(c.tvgname), store::exactText(c.tvgid), store::exactText(c.logo),
           store::exactText(c.link), c.broj, store::exactText(c.type), c.parentCode});
}

// count is stored as given, not worked out from the channels; recountGroups sets it afterwards
// when a test needs real counts.
void addGroup(const QSqlDatabase& db, const Group& g, const store::TablePair& tables) {
    query(
        db,
        QStringLiteral("INSERT INTO %1 (izberi, grupa, type, count, broj) VALUES (?, %2, %2, ?, ?)")
            .arg(tables.groups, QLatin1String(store::kExactText)),
        {g.ticked ? 1 : 0, store::exactText(g.name), store::exactText(g.type), g.count, g.broj});
}

// Leaves tvgname, tvgid, logo and link as empty QVariants and sets parentCode to an empty QVariant
// instead of the struct's default "0".
void addChannel(const QSqlDatabase& db, const QString& name, const QString& group, qint64 broj,
                bool ticked, const QString& type, const store::TablePair& tables) {
    Channel row;
    row.grupa = group;
    row.name = name;
    row.broj = broj;
    row.parentCode = QVariant();
    row.ticked = ticked;
    row.type = type;
    addChannel(db, row, tables);
}

void addPlayableChannel(const QSqlDatabase& db, const QString& group, const QString& name,
                        qint64 broj, bool ticked, const QString& type) {
    Channel channel;
    channel.grupa = group;
    channel.name = name;
    channel.tvgname = name;
    channel.link = QStringLiteral("http://x/") + name;
    channel.broj = broj;
    channel.ticked = ticked;
    channel.type = type;
    addChannel(db, channel);
}

// Kino appears twice, as a VOD group numbered 2 and a Live group numbered 4, so group names are
// not unique here.
void addEditedPlaylist(const QSqlDatabase& db, const QString& namePrefix) {
    addGroup(db, QStringLiteral("Sport"), 3);
    addGroup(db, kRussia, 1);
    addGroup(db, QStringLiteral("Kino"), 2, QStringLiteral("VOD"));
    addGroup(db, QStringLiteral("Kino"), 4);
    addGroup(db, kIstanbul, 5);
    addGroup(db, kFilms, 6, QStringLiteral("VOD"));
    struct Row {
        const char* name;
        QString group;
        int broj;
        const char* type;
    };
    // Array order is insertion order, so S3 (number 8) takes the first rowid; by number the blocks
    // run R1-R2 1-2, K1 3, K2-K3 4-5, S1-S4 6-9, I1-I2 10-11, F1-F2 12-13.
    const Row rows[] = {{"S3", QStringLiteral("Sport"), 8, "Live"},
                        {"R2", kRussia, 2, "Live"},
                        {"K2", QStringLiteral("Kino"), 4, "Live"},
                        {"I1", kIstanbul, 10, "Live"},
                        {"S1", QStringLiteral("Sport"), 6, "Live"},
                        {"F2", kFilms, 13, "VOD"},
                        {"K1", QStringLiteral("Kino"), 3, "VOD"},
                        {"R1", kRussia, 1, "Live"},
                        {"S4", QStringLiteral("Sport"), 9, "Live"},
                        {"I2 Ж", kIstanbul, 11, "Live"},
                        {"K3", QStringLiteral("Kino"), 5, "Live"},
                        {"S2", QStringLiteral("Sport"), 7, "Live"},
                        {"F1", kFilms, 12, "VOD"}};
    for (const Row& row : rows)
        addChannel(db, namePrefix + QString::fromUtf8(row.name), row.group, row.broj, false,
                   QString::fromLatin1(row.type));
}

// Matches channels to groups by name alone and only in the Playlist and Grupa tables. In
// addEditedPlaylist both Kino rows therefore get 3 (K1, K2 and K3).
void recountGroups(const QSqlDatabase& db) {
    testing_support::mustExecute(db, QStringLiteral("UPDATE Grupa SET count=(SELECT COUNT(*) FROM "
                                                    "Playlist WHERE Playlist.grupa=Grupa.grupa)"));
}

// Ties in number are broken by name. A ticked R1 reads "R1:Россия:1:t" with ticks and
// "R1:Россия:1" without them; after recountGroups, Sport reads "[Sport:4:3]".
QString playlistText(const QSqlDatabase& db, bool withTicks) {
    QStringList parts;
    QSqlQuery channels = query(
        db, QStringLiteral("SELECT name, grupa, broj, izberi FROM Playlist ORDER BY broj, name"));
    while (channels.next())
        parts << QStringLiteral("%1:%2:%3%4")
                     .arg(channels.value(0).toString(), channels.value(1).toString(),
                          channels.value(2).toString(),
                          withTicks && channels.value(3).toBool() ? QStringLiteral(":t")
                                                                  : QString());
    QSqlQuery groups =
        query(db, QStringLiteral("SELECT grupa, count, broj FROM Grupa ORDER BY broj"));
    while (groups.next())
        parts << QStringLiteral("[%1:%2:%3]")
                     .arg(groups.value(0).toString(), groups.value(1).toString(),
                          groups.value(2).toString());
    return parts.join(QLatin1Char(' '));
}

// An empty type becomes an empty QVariant, which the Group writer stores as NULL; count always
// starts at 0.
void addGroup(const QSqlDatabase& db, const QString& name, qint64 broj, const QString& type,
              bool ticked, const store::TablePair& tables) {
    addGroup(db, Group{name, type.isEmpty() ? QVariant() : QVariant(type), broj, 0, ticked},
             tables);
}

// Missing fields read as empty through value(), and a number that does not parse gives 0. Only a
// fourth field of exactly "t" ticks a row, and the type is always Live: "R:G:13:t" gives R in G,
// numbered 13, ticked.
void addChannels(const QSqlDatabase& db, const QString& rows, const store::TablePair& tables) {
    for (const QString& item : rows.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList f = item.split(QLatin1Char(':'));
        addChannel(db, f.value(0), f.value(1), f.value(2).toLongLong(),
                   f.value(3) == QStringLiteral("t"), QStringLiteral("Live"), tables);
    }
}

// Any field equal to "t" ticks the group, and the third field is the type unless it is "t". So
// "A:1" gives Live, "B:2:VOD" gives VOD, and "D:3:Live:t" gives a ticked Live group.
void addGroups(const QSqlDatabase& db, const QString& rows, const store::TablePair& tables) {
    for (const QString& item : rows.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QStringList f = item.split(QLatin1Char(':'));
        const bool ticked = f.contains(QStringLiteral("t"));
        QString type =
            f.size() > 2 && f.value(2) != QStringLiteral("t") ? f.value(2) : QStringLiteral("Live");
        addGroup(db, f.value(0), f.value(1).toLongLong(), type, ticked, tables);
    }
}

// Ordering by rowid after broj keeps rows that share a number in insertion order, so a duplicate
// shows up in a stable place.
QString channelNumbers(const QSqlDatabase& db, const store::TablePair& tables) {
    QStringList out;
    QSqlQuery q = query(
        db, QStringLiteral("SELECT name, broj FROM %1 ORDER BY broj, rowid").arg(tables.channels));
    while (q.next())
        out << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
    return out.join(QLatin1Char(' '));
}

// The group is compared through exactText, so only a group name of exactly this text matches.
QString channelOrder(const QSqlDatabase& db, const QString& group, const store::TablePair& tables) {
    QStringList out;
    QSqlQuery q = query(db,
                        QStringLiteral("SELECT name FROM %1 WHERE grupa = %2 ORDER BY broj, rowid")
                            .arg(tables.channels, QLatin1String(store::kExactText)),
                        {store::exactText(group)});
    while (q.next())
        out << q.value(0).toString();
    return out.join(QLatin1Char(' '));
}

QString groupNumbers(const QSqlDatabase& db, const store::TablePair& tables) {
    QStringList out;
    QSqlQuery q = query(
        db, QStringLiteral("SELECT grupa, broj FROM %1 ORDER BY broj, rowid").arg(tables.groups));
    while (q.next())
        out << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
    return out.join(QLatin1Char(' '));
}

// Returns -1 when no channel has this name.
qint64 channelRowid(const QSqlDatabase& db, const QString& name, const store::TablePair& tables) {
    QSqlQuery q = query(db,
                        QStringLiteral("SELECT rowid FROM %1 WHERE name = %2")
                            .arg(tables.channels, QLatin1String(store::kExactText)),
                        {store::exactText(name)});
    return q.next() ? q.value(0).toLongLong() : -1;
}

// Ordered by rowid, so a repeated name such as Kino gives the group row inserted first.
qint64 groupRowid(const QSqlDatabase& db, const QString& name, const store::TablePair& tables) {
    QSqlQuery q = query(db,
                        QStringLiteral("SELECT rowid FROM %1 WHERE grupa = %2 ORDER BY rowid")
                            .arg(tables.groups, QLatin1String(store::kExactText)),
                        {store::exactText(name)});
    return q.next() ? q.value(0).toLongLong() : -1;
}

// Any nonzero izberi counts as ticked; -1 only when the count query gives no row.
int tickedChannels(const QSqlDatabase& db, const store::TablePair& tables) {
    QSqlQuery q =
        query(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE izberi <> 0").arg(tables.channels));
    return q.next() ? q.value(0).toInt() : -1;
}

int tickedGroups(const QSqlDatabase& db, const store::TablePair& tables) {
    QSqlQuery q =
        query(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE izberi <> 0").arg(tables.groups));
    return q.next() ? q.value(0).toInt() : -1;
}

// Channel rows come first, then group rows, each line reading "table|rowid|column...". Because
// rowid is included, a row deleted and added back again shows up as a change.
QString dump(const QSqlDatabase& db, const store::TablePair& tables) {
    QStringList out;
    for (const QString& table : {tables.channels, tables.groups}) {
        QSqlQuery q =
            query(db, QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(table));
        while (q.next()) {
            QStringList fields;
            for (int c = 0; c < q.record().count(); ++c)
                fields << q.value(c).toString();
            out << table + QLatin1Char('|') + fields.join(QLatin1Char('|'));
        }
    }
    return out.join(QLatin1Char('\n'));
}

// The lambda replaces the literal placeholders %1 and %2 itself, so one statement can name both
// tables.
QString invariantFault(const QSqlDatabase& db, const store::TablePair& tables) {
    const auto count = [&](const QString& sql) {
        QString text = sql;
        text.replace(QStringLiteral("%1"), tables.channels)
            .replace(QStringLiteral("%2"), tables.groups);
        QSqlQuery q = query(db, text);
        return q.next() ? q.value(0).toLongLong() : -1;
    };
    QStringList faults;
    if (count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE broj IS NULL OR broj < 1")) != 0)
        faults << QStringLiteral("a channel holds a number below 1");
    if (count(QStringLiteral("SELECT COUNT(*) FROM (SELECT broj FROM %1 GROUP BY broj "
                             "HAVING COUNT(*) > 1)")) != 0)
        faults << QStringLiteral("a channel number is held twice");
    // The channels of a group are consecutive when MAX-MIN+1 equals their count. For example, 6, 7
    // and 9 give 4 against 3, which is a fault; duplicates are caught by the check above.
    if (count(QStringLiteral("SELECT COUNT(*) FROM (SELECT grupa FROM %1 GROUP BY grupa "
                             "HAVING MAX(broj) - MIN(broj) + 1 <> COUNT(*))")) != 0)
        faults << QStringLiteral("a group's channels are not consecutive");
    if (count(QStringLiteral("SELECT COUNT(*) FROM %2 WHERE broj IS NULL OR broj < 1")) != 0)
        faults << QStringLiteral("a group holds a number below 1");
    // SQLite gives 1 for true. Numbers 1, 2 and 4 are distinct, but the maximum 4 is not the count
    // 3, so they fail. An empty table gives 0 = 0 on both sides and passes.
    if (count(QStringLiteral("SELECT COUNT(DISTINCT broj) = COUNT(*) AND "
                             "COALESCE(MAX(broj), 0) = COUNT(*) FROM %2")) != 1)
        faults << QStringLiteral("the groups are not numbered 1..n");
    return faults.join(QStringLiteral("; "));
}

bool run(const QSqlDatabase& db, const QString& sql) {
    return testing_support::mustExecute(db, sql);
}

void fill(const QSqlDatabase& db, const QList<Group>& groups,
          const QList<ListedChannel>& channels) {
    using testing_support::mustExecute;
    store::Transaction transaction(db);
    // When the transaction cannot start, the test fails and nothing is deleted or written.
    if (!transaction.active()) {
        testing_support::failFixture(QStringLiteral("starting the fixture's transaction"),
                                     db.lastError().text());
        return;
    }
    mustExecute(db, QStringLiteral("DELETE FROM Playlist"));
    mustExecute(db, QStringLiteral("DELETE FROM Grupa"));
    for (const Group& g : groups)
        addGroup(db, g);
    for (const ListedChannel& c : channels)
        addChannel(db,
                   Channel{c.group, c.name, c.name + QStringLiteral("_tvg"), QStringLiteral("ext"),
                           QVariant(), QStringLiteral("http://x/") + c.name, c.broj, c.parentCode});
    testing_support::mustCommit(transaction);
}

// The number runs on across groups: 2 groups of 3 give Group 1 ch 1-3 numbered 1-3 and Group 2 ch
// 1-3 numbered 4-6. Each group's count is channelsPerGroup.
void fillRegular(const QSqlDatabase& db, int groups, int channelsPerGroup) {
    QList<Group> g;
    QList<ListedChannel> c;
    int number = 0;
    for (int i = 1; i <= groups; ++i) {
        const QString name = QStringLiteral("Group %1").arg(i);
        g << Group{name, QStringLiteral("Live"), i, channelsPerGroup};
        for (int k = 1; k <= channelsPerGroup; ++k)
            c << ListedChannel{name, QStringLiteral("%1 ch %2").arg(name).arg(k), ++number};
    }
    fill(db, g, c);
}

void setPlaylistName(const QSqlDatabase& db, const QString& name) {
    // The table is cleared first, so exactly one name row remains.
    testing_support::mustExecute(db, QStringLiteral("DELETE FROM Izbrana_Playlista"));
    testing_support::mustExecute(db, QStringLiteral("INSERT INTO Izbrana_Playlista(Ime) VALUES(?)"),
                                 {name});
}

void setEpgAddress(const QSqlDatabase& db, const QVariant& address) {
    testing_support::mustExecute(db, QStringLiteral("DELETE FROM SS_Epg"));
    testing_support::mustExecute(db, QStringLiteral("INSERT INTO SS_Epg (ssepgurl) VALUES (?)"),
                                 {address});
}

void fillNewsMusicAndUnnumberedOld(const QSqlDatabase& db) {
    setEpgAddress(db, QStringLiteral("guide.xml"));
    // Inserted out of order: rows are written by number, not by table order.
    addGroup(db, QStringLiteral("Old"), 0);
    addGroup(db, QStringLiteral("Music"), 2);
    addGroup(db, QStringLiteral("News"), 1);
    // Fields are group, name, tvgname, tvgid, logo, link and number. Channel Two's logo is an
    // empty text, while the Old channels' logos are null QStrings.
    addChannel(db, {QStringLiteral("Old"), QStringLiteral("Old One"), QStringLiteral("Old One"),
                    QStringLiteral("old.one"), QString(), QStringLiteral("udp://239.0.0.9:1"), 3});
    addChannel(db, {QStringLiteral("Music"), QStringLiteral("Channel Two"),
                    QStringLiteral("Channel Two"), QStringLiteral("ext"), QStringLiteral(""),
                    QStringLiteral("udp://239.0.0.2:1234"), 2});
    addChannel(db, {QStringLiteral("News"), QStringLiteral("Channel One"),
                    QStringLiteral("Channel One"), QStringLiteral("one.news"),
                    QStringLiteral("one.png"), QStringLiteral("udp://239.0.0.1:1234"), 1});
    addChannel(db, {QStringLiteral("Old"), QStringLiteral("Old Two"), QStringLiteral("Old Two"),
                    QStringLiteral("old.two"), QString(), QStringLiteral("udp://239.0.0.9:2"), 4});
}

// Every line, the last one too, ends in CR LF; an empty list gives no bytes.
QByteArray crlf(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    return bytes;
}

// The "<missing>" marker lets a test compare an unreadable file against expected bytes without a
// separate check.
QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// False when the file cannot be opened or fewer bytes than given were written.
bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// The section is the key up to its first '/' and the entry name is everything after it. QMap keeps
// keys in text order, so "Main/10" comes before "Main/2"; {"Main/1": "Open"} writes
// "[Main]\r\n1=Open\r\n".
void writeLanguage(const QString& path, const QMap<QString, QString>& texts) {
    QMap<QString, QStringList> sections;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        const QString section = it.key().section(QLatin1Char('/'), 0, 0);
        sections[section] << it.key().section(QLatin1Char('/'), 1) + QLatin1Char('=') + it.value();
    }
    QByteArray content;
    for (auto it = sections.cbegin(); it != sections.cend(); ++it) {
        content += "[" + it.key().toUtf8() + "]\r\n";
        for (const QString& line : it.value())
            content += line.toUtf8() + "\r\n";
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size())
        testing_support::failFixture(QStringLiteral("writing %1").arg(path), file.errorString());
}

} // namespace playlist_fixture
