#pragma once

#include "controls/data_grid.h"
#include "controls/data_source.h"
#include "controls/drawn_button.h"
#include "window_kit/group_menu.h"
#include "window_kit/playlist_pane.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>

#include <memory>

// One half of the channel explorer: a group box with its previous and next buttons, the
// channel grid of the chosen group, the row of channel buttons and the popup menu. Both
// halves are built alike; the window's commands take the pane they act on, so each pane
// acts on its own current row and its own group.
struct ExplorerPane {
    enum class Mode { None, MoveToGroup, Delete };

    int side = 0; // 0 left, 1 right
    std::unique_ptr<window_kit::PlaylistPane> playlist;
    QGroupBox* frame = nullptr;
    QComboBox* combo = nullptr;
    controls::Gumb* previousGroup = nullptr;
    controls::Gumb* nextGroup = nullptr;
    controls::Gumb* up = nullptr;
    controls::Gumb* down = nullptr;
    controls::Gumb* remove = nullptr;
    controls::Gumb* add = nullptr;
    controls::Gumb* edit = nullptr;
    controls::Gumb* first = nullptr;
    controls::Gumb* previous = nullptr;
    controls::Gumb* next = nullptr;
    controls::Gumb* last = nullptr;
    controls::Gumb* play = nullptr;

    QMenu* menu = nullptr;
    QMenu* copyMenu = nullptr;
    window_kit::GroupMenu* copyGroups = nullptr; // fills copyMenu when it opens
    QAction* moveToGroupMode = nullptr;
    QAction* selectAll = nullptr;
    QAction* selectAllDelete = nullptr;
    QAction* deleteMode = nullptr;
    QAction* toTop = nullptr;
    QAction* toBottom = nullptr;
    QAction* tickedToTop = nullptr;
    QAction* tickedToBottom = nullptr;
    QAction* tickedUp = nullptr;
    QAction* tickedDown = nullptr;
    QAction* addCode = nullptr;
    QAction* removeCode = nullptr;

    // The pane's selection mode; the tick column shows while one is on.
    Mode mode = Mode::None;
    // Whether the tick column shows (a mode, or Select all): the cross-group commands then
    // act on the ticked channels instead of the current one.
    bool ticksShown() const { return grid()->columnVisible(0); }

    controls::DataGrid* grid() const { return playlist->channelGrid(); }
    controls::DataSource* data() const { return playlist->channelData(); }
    QString group() const { return combo->currentText(); }
    bool hasRows() const { return data()->RecordCount() > 0; }
    // The store row of the pane's current channel, -1 when it has none.
    qint64 currentRowid() const;
};
