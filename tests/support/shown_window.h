#pragma once

#include <QApplication>
#include <QWidget>

namespace testing_support {

// The visible top-level window of type `Window` (the one a command just opened); null when
// none is shown.
template <class Window> Window* shownWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible())
            return window;
    }
    return nullptr;
}

} // namespace testing_support
