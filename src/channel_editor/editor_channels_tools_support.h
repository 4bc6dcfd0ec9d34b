#pragma once

#include "editing/rename/channel_names.h"
#include "store/database.h"
#include "window_kit/busy_command.h"
#include "window_kit/texts.h"

#include <QComboBox>

// What the channel editor's name tools share: their scope lists and their texts.
namespace channel_editor {

// [Main] key of the language file in use.
inline QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

// The channels a tool's scope list names. Entry 0 is "All" (the whole playlist), whatever
// a group is called.
inline editing::rename::ChannelScope scopeOf(const QComboBox* list) {
    return editing::rename::ChannelScope::fromListEntry(list->currentIndex(), list->currentText());
}

// The name tools over the open playlist. While one walks a large playlist the progress
// window keeps moving (the tool calls back at most every 50 ms); the user's input waits,
// as the editor is disabled meanwhile.
inline editing::rename::ChannelNameTools channelNameTools() {
    editing::rename::ChannelNameTools tools(Funkcije::Main_Database());
    tools.setKeepResponsive([] { window_kit::BusyCommand::pump(); });
    return tools;
}

} // namespace channel_editor
