#pragma once

// Channels with chosen names, and what became of them, for the name tool tests.
#include "editor_fixture.h"

#include "window_kit/texts.h"

#include <QSqlQuery>

namespace channel_editor_testing::tools {

inline const QString kNews = QStringLiteral("News");
inline const QString kSport = QStringLiteral("Sport");

inline QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

// Two groups; the channels under test go into News, bystanders into Sport.
inline void fillGroups() {
    playlist_fixture::addGroups(db(), QStringLiteral("News:1 Sport:2"));
}

// Adds a channel (an invalid QVariant stores Null) and gives its rowid.
inline qint64 addNamed(const QVariant& name, const QVariant& tvgname, const QString& group,
                       int broj, bool ticked = false) {
    playlist_fixture::Channel channel;
    channel.grupa = group;
    channel.name = name;
    channel.tvgname = tvgname;
    channel.broj = broj;
    channel.ticked = ticked;
    playlist_fixture::addChannel(db(), channel);
    QSqlQuery last(QStringLiteral("SELECT max(rowid) FROM Playlist"), db());
    return last.next() ? last.value(0).toLongLong() : -1;
}

// "name|tvgname" of a channel, with "<null>" for a Null value.
inline QString namesOf(qint64 rowid) {
    QSqlQuery query(db());
    query.prepare(QStringLiteral("SELECT name, tvgname FROM Playlist WHERE rowid = ?"));
    query.addBindValue(rowid);
    if (!query.exec() || !query.next())
        return QStringLiteral("<missing>");
    const auto text = [&](int column) {
        return query.isNull(column) ? QStringLiteral("<null>") : query.value(column).toString();
    };
    return text(0) + QLatin1Char('|') + text(1);
}

// The names the editor's grid shows, in its order.
inline QStringList gridNames(const Editor_Channels& editor) {
    QStringList names;
    for (int row = 0; row < editor.Data1->RecordCount(); ++row)
        names << editor.Data1->value(row, QStringLiteral("name")).toString();
    return names;
}

// A trigger that makes the store refuse every change of a channel row.
inline bool refuseChannelChanges() {
    return playlist_fixture::run(db(),
                                 QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Playlist "
                                                "BEGIN SELECT RAISE(ABORT, 'names refused'); END"));
}

} // namespace channel_editor_testing::tools
