// The selection state that the ticked deletes, moves and copies read and end: which mode
// is on, whether the channel grid shows its tick column, and what ending a delete mode
// puts back.
#include "main_window/glavna.h"

#include "window_kit/texts.h"

namespace {

QString mainText(int key) {
    return window_kit::languageText(QStringLiteral("Main"), key);
}

// A mode is read back from a menu caption. It counts as on only when the item exists, the text for
// key is not empty, and the caption equals that text; with an empty language text the mode always
// reads as off.
bool captionIs(const Glavna& w, const char* item, int key) {
    const QAction* action = w.menuItem(QString::fromLatin1(item));
    const QString on = mainText(key);
    return action && !on.isEmpty() && action->text() == on;
}

void setCaptions(Glavna& w, std::initializer_list<const char*> items, const QString& caption) {
    for (const char* item : items)
        if (QAction* action = w.menuItem(QString::fromLatin1(item)))
            action->setText(caption);
}

void setVisibleItems(Glavna& w, std::initializer_list<const char*> items, bool visible) {
    for (const char* item : items)
        if (QAction* action = w.menuItem(QString::fromLatin1(item)))
            action->setVisible(visible);
}

} // namespace

bool Glavna::channelDeleteModeOn() const {
    // The delete item shows [Main] 76 exactly when applySelectionModes found the channel delete
    // mode on.
    return captionIs(*this, "mnuMultiselect_delete_channels2", 76);
}

bool Glavna::groupDeleteModeOn() const {
    return captionIs(*this, "mnuMultiselect_delete_groups", 76);
}

bool Glavna::channelTickColumnShown() const {
    // Shown needs both a visible column and a positive width, the two properties that hiding sets.
    return TDBGrid1->columnVisible(0) && TDBGrid1->columnWidthTwips(0) > 0;
}

// Puts the channel side back as it is outside delete mode: tools shown, caption 74, select-all
// items hidden and the delete set enabled. Nastavitve_Grida then lays the grid out again, which
// also zeroes the tick column.
void Glavna::endChannelDeleteMode() {
    for (CommandButton* button : {cmdChannel_up, cmdChannel_down, cmdChannel_new, cmdChannel_edit,
                                  cmdChannel_find, cmdPlay})
        button->setVisible(true);
    setCaptions(*this, {"mnuMultiselect_delete_channels", "mnuMultiselect_delete_channels2"},
                mainText(74));
    setVisibleItems(*this, {"mnuSelect_all_delete", "mnuSelect_all_delete2"}, false);
    Isklopi_Funkcije_Delete(1);
    // The layout hides the tick column again.
    playlist().refreshChannels();
    Nastavitve_Grida();
}

// The group side needs no grid refresh: only buttons, items and captions change back.
void Glavna::endGroupDeleteMode() {
    for (CommandButton* button : {cmdGroup_UP, cmdGroup_down, cmdNew_group, cmdEdit_group})
        button->setVisible(true);
    setVisibleItems(*this, {"mnuSelect_all_delete_group", "mnuSelect_all_delete_group2"}, false);
    setCaptions(*this, {"mnuMultiselect_delete_groups", "mnuMultiselect_delete_groups2"},
                mainText(77));
    Isklopi_Funkcije_Delete_Grupa(1);
}

// Unlike ending the delete mode, this also shows the channel delete button.
void Glavna::showChannelTools() {
    for (CommandButton* button : {cmdChannel_up, cmdChannel_down, cmdChannel_delete, cmdChannel_new,
                                  cmdChannel_edit, cmdChannel_find, cmdPlay})
        button->setVisible(true);
}
