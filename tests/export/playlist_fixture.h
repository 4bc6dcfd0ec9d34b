#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

// Small helpers that fill the live tables for the export tests.
namespace export_fixture {

void addGroup(const QSqlDatabase& db, const QString& name, int broj,
              const QString& type = QStringLiteral("Live"));

struct Channel {
    QVariant grupa;
    QVariant name;
    QVariant tvgname;
    QVariant tvgid;
    QVariant logo;
    QVariant link;
    int broj = 0;
    QVariant parentCode = QStringLiteral("0");
};
void addChannel(const QSqlDatabase& db, const Channel& channel);

void setEpgAddress(const QSqlDatabase& db, const QVariant& address);

// The store of the worked example: EPG address "guide.xml"; "News" (1) with Channel One,
// "Music" (2) with Channel Two, and "Old" (0) with two channels that are never written.
void fillExample(const QSqlDatabase& db);

// Lines joined, each ending in CR LF.
QByteArray crlf(const QStringList& lines);

QByteArray readFile(const QString& path);
bool writeFile(const QString& path, const QByteArray& bytes);

} // namespace export_fixture
