#pragma once

class QWidget;

namespace controls {

// Keeps the caption of a label, check box, radio button or push button whole in the
// place the window gives it. The windows are laid out in fixed places for English texts;
// many languages need more room, so a caption that does not fit is drawn in a smaller font
// (down to seven tenths of the size the control was given), and in its own size again once
// a shorter text or a larger place lets it. The size the control is given (by its window or
// a resizer) stays the size it returns to. Frames are left alone: their font is their
// controls' font as well.
void fitCaptionToPlace(QWidget* control);

// Whether the control's caption (or a frame's title) is drawn whole in its present font and
// place.
bool captionFits(const QWidget* control);

} // namespace controls
