#pragma once

#include "store/table_names.h"

#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

// Small playlists written straight into the store, the readers that check what became of
// them, and the other files a test sets up. Every row goes in through addChannel or
// addGroup below, each text as given (a leading U+FEFF too); a statement the store refuses
// fails the running test at once.
namespace playlist_fixture {

// One channel row; a column left empty is stored as NULL.
struct Channel {
    QVariant grupa;
    QVariant name;
    QVariant tvgname;
    QVariant tvgid;
    QVariant logo;
    QVariant link;
    qint64 broj = 0;
    QVariant parentCode = QStringLiteral("0");
    bool ticked = false;
    QVariant type = QStringLiteral("Live");
};
void addChannel(const QSqlDatabase& db, const Channel& channel,
                const store::TablePair& tables = store::tables::live());

// One group row; a null type is stored as NULL.
struct Group {
    QString name;
    QVariant type = QStringLiteral("Live");
    qint64 broj = 0;
    int count = 0;
    bool ticked = false;
};
void addGroup(const QSqlDatabase& db, const Group& group,
              const store::TablePair& tables = store::tables::live());

// The short forms the ordering tests use.
void addChannel(const QSqlDatabase& db, const QString& name, const QString& group, qint64 broj,
                bool ticked = false, const QString& type = QStringLiteral("Live"),
                const store::TablePair& tables = store::tables::live());
void addGroup(const QSqlDatabase& db, const QString& name, qint64 broj,
              const QString& type = QStringLiteral("Live"), bool ticked = false,
              const store::TablePair& tables = store::tables::live());

// A channel the windows can play: its tvg-name is its name, its link "http://x/<name>".
void addPlayableChannel(const QSqlDatabase& db, const QString& group, const QString& name,
                        qint64 broj, bool ticked = false,
                        const QString& type = QStringLiteral("Live"));
// The names of addEditedPlaylist's groups that are not plain ASCII.
inline const QString kRussia = QStringLiteral("Россия");
inline const QString kIstanbul = QStringLiteral("İstanbul Straße");
inline const QString kFilms = QStringLiteral("Filme ß");
// A playlist as edits leave it: group rows whose table order is not their number order
// (Россия was moved first), Kino a VOD and a Live row of one name; channels numbered one
// block per group (Россия 1-2, Kino VOD 3, Kino Live 4-5, Sport 6-9, İstanbul 10-11, Filme
// 12-13) but added in another order, so rowid order is not number order either. Each
// channel's name is `namePrefix` followed by its group's letter and place ("S3", "I2 Ж").
// Counts are left at 0.
void addEditedPlaylist(const QSqlDatabase& db, const QString& namePrefix = {});
// Every group's count as its channels give it, as a load leaves them.
void recountGroups(const QSqlDatabase& db);
// The whole playlist as one comparable text: channels "name:group:number" in number order
// (":t" after a ticked one when `withTicks`), then groups "[name:count:number]" in number
// order.
QString playlistText(const QSqlDatabase& db, bool withTicks);

// Small playlists written as text, so that a table of cases reads like the examples:
//   channels "P:G:11 Q:G:12 R:G:13:t"  name, group, number, and ":t" when ticked
//   groups   "A:1 B:2:VOD D:3:Live:t"   name, number, optional kind, ":t" when ticked
// Names in these strings hold no blanks or colons; tests of awkward names use
// addChannel / addGroup directly.
void addChannels(const QSqlDatabase& db, const QString& rows,
                 const store::TablePair& tables = store::tables::live());
void addGroups(const QSqlDatabase& db, const QString& rows,
               const store::TablePair& tables = store::tables::live());

// A channel of a whole listed playlist: the other columns follow from its name
// (tvgname "<name>_tvg", tvgid "ext", link "http://x/<name>", no logo).
struct ListedChannel {
    QString group;
    QString name;
    int broj;
    QString parentCode = QStringLiteral("0");
};

// Replaces the live playlist with exactly these groups and channels, in one transaction.
void fill(const QSqlDatabase& db, const QList<Group>& groups, const QList<ListedChannel>& channels);

// `count` channels named "<group> ch <n>" in each of the groups "Group <i>", numbered
// across the playlist.
void fillRegular(const QSqlDatabase& db, int groups, int channelsPerGroup);

void setPlaylistName(const QSqlDatabase& db, const QString& name);
void setEpgAddress(const QSqlDatabase& db, const QVariant& address);

// EPG address "guide.xml"; "News" (1) with Channel One, "Music" (2) with Channel Two, and
// "Old" (0) with two channels that are never written.
void fillNewsMusicAndUnnumberedOld(const QSqlDatabase& db);

// "name:broj ..." for every channel, in number order (ties by rowid).
QString channelNumbers(const QSqlDatabase& db,
                       const store::TablePair& tables = store::tables::live());
// The names of one group's channels in number order, blank-separated.
QString channelOrder(const QSqlDatabase& db, const QString& group,
                     const store::TablePair& tables = store::tables::live());
// "name:broj ..." for every group, in number order.
QString groupNumbers(const QSqlDatabase& db,
                     const store::TablePair& tables = store::tables::live());

qint64 channelRowid(const QSqlDatabase& db, const QString& name,
                    const store::TablePair& tables = store::tables::live());
qint64 groupRowid(const QSqlDatabase& db, const QString& name,
                  const store::TablePair& tables = store::tables::live());

int tickedChannels(const QSqlDatabase& db, const store::TablePair& tables = store::tables::live());
int tickedGroups(const QSqlDatabase& db, const store::TablePair& tables = store::tables::live());

// Every column of every row of both tables, for "nothing changed" checks.
QString dump(const QSqlDatabase& db, const store::TablePair& tables = store::tables::live());

// The order invariants: empty when they hold, else what is wrong. Channels: no number
// below 1, no number twice, each group's channels consecutive. Groups: numbered 1..n.
QString invariantFault(const QSqlDatabase& db,
                       const store::TablePair& tables = store::tables::live());

// Runs a statement the test needs (fixture data, a failure trigger); false, with the
// test failed, when the store refuses it.
bool run(const QSqlDatabase& db, const QString& sql);

// Writes a language file; keys are "Section/number".
void writeLanguage(const QString& path, const QMap<QString, QString>& texts);

// Lines joined, each ending in CR LF.
QByteArray crlf(const QStringList& lines);
// A file's bytes, "<missing>" when it cannot be read.
QByteArray readFile(const QString& path);
bool writeFile(const QString& path, const QByteArray& bytes);

} // namespace playlist_fixture
