#pragma once

#include "editing/rename/channel_names.h"

#include <QComboBox>

namespace channel_editor {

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
