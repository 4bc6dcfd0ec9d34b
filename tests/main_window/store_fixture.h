#pragma once

#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QString>

// Small playlists written straight into the store, and language files for the tests.
namespace fixture {

struct Group {
    QString name;
    QString type;
    int broj;
    int count = 0;
};

struct Channel {
    QString group;
    QString name;
    int broj;
    QString parentCode = QStringLiteral("0");
};

void fill(const QSqlDatabase& db, const QList<Group>& groups, const QList<Channel>& channels);

// `count` channels named "<group> <n>" in each of the groups, numbered across the playlist.
void fillRegular(const QSqlDatabase& db, int groups, int channelsPerGroup);

void setPlaylistName(const QSqlDatabase& db, const QString& name);

// Writes a language file; keys are "Section/number".
void writeLanguage(const QString& path, const QMap<QString, QString>& texts);

} // namespace fixture
