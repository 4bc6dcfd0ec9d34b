#pragma once

// What the dialog tests share: a language file whose texts tell the keys apart, and a
// caller that records when its reload ran.
#include "slot_support.h"

#include "support/temp_program_folder.h"

#include "store/language.h"
#include "window_kit/prompts/window_prompter.h"
#include "window_kit/window_hosts.h"

#include <QWidget>

namespace dialog_support {

// Writes Test.lng into the program folder and chooses it: every text names its key.
inline void chooseTestLanguage(const testing_support::TempProgramFolder& folder) {
    QMap<QString, QString> texts;
    for (int key : {108, 122, 161, 162, 163, 164, 165, 166, 230, 231, 232})
        texts.insert(QStringLiteral("Main/%1").arg(key), QStringLiteral("Main %1").arg(key));
    for (int key = 4; key <= 10; ++key)
        texts.insert(QStringLiteral("Restore/%1").arg(key), QStringLiteral("Restore %1").arg(key));
    texts.insert(QStringLiteral("Channel/2"), QStringLiteral("Channel 2"));
    texts.insert(QStringLiteral("Channel/3"), QStringLiteral("Channel 3"));
    playlist_fixture::writeLanguage(folder.file(QStringLiteral("Test.lng")), texts);
    Funkcije::Set_Language_File_Name(QStringLiteral("Test.lng"));
    Funkcije::Update_Language_File();
}

inline QString main(int key) {
    return QStringLiteral("Main %1").arg(key);
}
inline QString restore(int key) {
    return QStringLiteral("Restore %1").arg(key);
}

// The window that opened the restore dialog: counts its reloads and what the open
// playlist held when each ran.
class RecordingCaller : public window_kit::DialogCaller {
public:
    int reloads = 0;
    QStringList channelsAtReload;
    void refreshLists() override {}
    void reposition(int, int) override {}
    void reloadAfterRestore() override {
        ++reloads;
        QSqlQuery query = testing_support::mustRun(slot_support::db(),
                                                   "SELECT name FROM Playlist ORDER BY rowid");
        while (query.next())
            channelsAtReload << query.value(0).toString();
    }
    void dialogClosed() override {}
};

// True when the name widget of `slot` (1..5) alone has the light-yellow highlight.
template <typename Widgets> bool onlyHighlighted(const Widgets& widgets, int slot) {
    const QColor highlight(255, 255, 128);
    for (int k = 1; k <= int(widgets.size()); ++k) {
        const QWidget* widget = widgets[k - 1];
        const bool lit = widget->palette().color(widget->backgroundRole()) == highlight;
        if (lit != (k == slot))
            return false;
    }
    return true;
}

} // namespace dialog_support
