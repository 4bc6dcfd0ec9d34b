#pragma once

// Small helpers for driving the channel editor's commands in tests: a command by its
// control name, a row by its channel name, and what the store holds afterwards.
#include "editor_fixture.h"
#include "support/shown_menu.h"

#include "store/sql.h"
#include "window_kit/texts.h"

#include <QSqlQuery>

namespace channel_editor_testing {

inline QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

// Runs the command of the button or the popup item called `name`, as a click does (a
// disabled item does nothing).
inline void press(Editor_Channels& e, const QString& name) {
    if (auto* button = e.findChild<controls::Gumb*>(name))
        button->press();
    else if (auto* item = e.findChild<QAction*>(name))
        item->trigger();
    else
        QFAIL(qPrintable(QStringLiteral("no control ") + name));
    QCoreApplication::processEvents();
}

// Makes the grid's row holding channel `name` current; false when the grid has none.
inline bool standOn(Editor_Channels& e, const QString& name) {
    for (int row = 0; row < e.Data1->RecordCount(); ++row) {
        if (e.Data1->value(row, QStringLiteral("name")).toString() == name)
            return e.Data1->setAbsolutePosition(row);
    }
    return false;
}

// The names the grid shows, in order.
inline QString gridNames(const Editor_Channels& e) {
    QStringList names;
    for (int row = 0; row < e.Data1->RecordCount(); ++row)
        names << e.Data1->value(row, QStringLiteral("name")).toString();
    return names.join(QLatin1Char(' '));
}

inline QString currentName(const Editor_Channels& e) {
    return e.Data1->AbsolutePosition() < 0 ? QString()
                                           : e.Data1->field(QStringLiteral("name")).toString();
}

// "group:count ..." for every group row, in number order.
inline QString groupCounts() {
    QStringList out;
    QSqlQuery q = store::select(db(), QStringLiteral("SELECT grupa, count FROM Grupa ORDER BY "
                                                     "broj, rowid"));
    while (q.next())
        out << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
    return out.join(QLatin1Char(' '));
}

// Writes each group's channel count, as a loaded playlist has them.
inline bool countGroups() {
    return playlist_fixture::run(db(), QStringLiteral("UPDATE Grupa SET count=(SELECT COUNT(*) "
                                                      "FROM Playlist WHERE "
                                                      "Playlist.grupa=Grupa.grupa)"));
}

// The ticked channels' names in number order.
inline QString tickedNames() {
    QStringList out;
    QSqlQuery q = store::select(
        db(), QStringLiteral("SELECT name FROM Playlist WHERE izberi<>0 ORDER BY broj, rowid"));
    while (q.next())
        out << q.value(0).toString();
    return out.join(QLatin1Char(' '));
}

inline bool tick(const QString& names) {
    for (const QString& name : names.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!playlist_fixture::run(
                db(), QStringLiteral("UPDATE Playlist SET izberi=1 WHERE name='%1'").arg(name)))
            return false;
    }
    return true;
}

// The submenu item of `menu` that carries `group`.
inline QAction* groupItem(QMenu* menu, const QString& group) {
    for (QAction* item : testing_support::shownItems(menu)) {
        if (item->data().toString() == group)
            return item;
    }
    return nullptr;
}

// Makes every write of the kind `when` (e.g. "BEFORE UPDATE OF grupa ON Playlist") fail.
inline bool failWrites(const QString& when) {
    return playlist_fixture::run(db(), QStringLiteral("CREATE TEMP TRIGGER injected_failure %1 "
                                                      "BEGIN SELECT RAISE(ABORT, 'injected "
                                                      "failure'); END")
                                           .arg(when));
}

} // namespace channel_editor_testing
