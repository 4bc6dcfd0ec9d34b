#pragma once

#include "controls/drawn_button_properties.h"

#include <QChar>
#include <QImage>
#include <QRegion>
#include <QSize>

namespace controls {

// What the drawn button's logic needs of the window system and of the window holding it,
// and where it raises its events. The QWidget button implements it; tests implement it to
// drive the logic and record the events. Every member has a harmless default.
class GumbHost {
public:
    virtual ~GumbHost() = default;

    // Events raised to the holding window. Arguments are passed by reference: the
    // button goes on with the values as the handler left them.
    virtual void raiseClick() {}
    virtual void raiseMouseDown(int& /*button*/, int& /*shift*/, float& /*x*/, float& /*y*/) {}
    virtual void raiseMouseMove(int& /*button*/, int& /*shift*/, float& /*x*/, float& /*y*/) {}
    virtual void raiseMouseUp(int& /*button*/, int& /*shift*/, float& /*x*/, float& /*y*/) {}
    virtual void raiseKeyPress(int& /*keyAscii*/) {}
    virtual void raiseKeyDown(int& /*keyCode*/, int& /*shift*/) {}
    virtual void raiseKeyUp(int& /*keyCode*/, int& /*shift*/) {}
    virtual void raiseMouseOver() {}
    virtual void raiseMouseOut() {}

    // A stored property changed (its key).
    virtual void propertyChanged(const char* /*key*/) {}

    // Window services.
    virtual QSize clientSize() const { return {}; }
    virtual bool isMouseOver() const { return false; }
    virtual void startOverTimer() {}
    virtual void stopOverTimer() {}
    virtual void moveFocus(bool /*forward*/) {}
    virtual void captureMouse() {}
    virtual void imageChanged() {} // repaint from the image when convenient
    virtual void pushImage() {}    // show the image now
    virtual void applyRegion(const QRegion&) {}
    virtual void applyEnabled(bool) {}
    virtual void applyPointer(int /*mousePointer*/, const ButtonPicture& /*icon*/) {}
    // Whether a picture can serve as a custom pointer.
    virtual bool canBePointer(const ButtonPicture& icon) const { return !icon.isNull(); }
    // The hand pointer picture (the program's own cursor resource).
    virtual ButtonPicture handPointerPicture() const { return {}; }
    virtual void setAccessKey(QChar /*key: null for none*/) {}
    // The container's pixels behind the button (type 11); a null image keeps the face.
    virtual QImage captureBackground(QSize /*size*/) { return {}; }
    virtual double dotsPerInch() const { return 96.0; }

    // The container's ambient settings.
    virtual bool userMode() const { return true; }
    virtual bool displayAsDefault() const { return false; }
    virtual Rgb containerBackColor() const { return rgb(240, 240, 240); }
    virtual Rgb containerForeColor() const { return rgb(0, 0, 0); }
};

} // namespace controls
