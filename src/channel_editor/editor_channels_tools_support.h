#pragma once

#include "editing/rename/channel_names.h"
#include "window_kit/texts.h"

#include <QComboBox>

// What the channel editor's name tools share: their scope lists and their texts.
namespace channel_editor {

// [Main] key of the language file in use.
inline QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

// The channels a tool's scope list names. Entry 0 is "All" (the whole playlist), whatever
// a group is called; a text the user typed over the list names that group.
inline editing::rename::ChannelScope scopeOf(const QComboBox* list) {
    const int entry = list->currentIndex();
    const QString text = list->currentText();
    if (entry >= 0 && list->itemText(entry) != text)
        return editing::rename::ChannelScope::group(text);
    return editing::rename::ChannelScope::fromListEntry(entry, text);
}

} // namespace channel_editor
