#pragma once

#include "controls/button_painter.h"
#include "controls/control_property_bag.h"
#include "controls/drawn_button_host.h"
#include "controls/drawn_button_properties.h"

namespace controls {

// The drawn push button without a window: its stored properties, its reaction to mouse,
// keyboard, focus and hover notifications, and when it asks its painter to paint. The
// window that shows it (Gumb) forwards the notifications and implements GumbHost.
class GumbCore {
public:
    explicit GumbCore(GumbHost& host);

    static constexpr const char* Version = "2.0.6";

    const GumbProperties& properties() const { return p_; }
    const GumbState& state() const { return s_; }
    ButtonPainter& painter() { return painter_; }
    const ButtonPainter& painter() const { return painter_; }
    const QImage& image() const { return painter_.image(); }

    // Property setters: each stores the value, reports its key and repaints as needed.
    void setButtonType(int value);
    void setCaption(const QString& value);
    void setEnabled(bool value);
    void setFont(const QFont& value);
    void setColorScheme(int value);
    void setShowFocusRect(bool value);
    void setBackColor(OleColor value);
    void setBackOver(OleColor value);
    void setForeColor(OleColor value);
    void setForeOver(OleColor value);
    void setMaskColor(OleColor value);
    void setMousePointer(int value);
    void setMouseIcon(const ButtonPicture& value);
    void setHandPointer(bool value);
    void setSoftBevel(bool value);
    void setPictureNormal(const ButtonPicture& value);
    void setPictureOver(const ButtonPicture& value);
    void setPicturePosition(int value);
    void setUseMaskColor(bool value);
    void setUseGreyscale(bool value);
    void setSpecialEffect(int value);
    void setCheckBoxBehaviour(bool value);
    void setValue(bool value);
    // Parts of the font; they report nothing.
    void setFontBold(bool value);
    void setFontItalic(bool value);
    void setFontUnderline(bool value);
    void setFontName(const QString& value);
    void setFontSize(int points);
    int FontSize() const;

    void Refresh();
    void DisableRefresh();

    // Notifications from the window system and the holding window.
    void InitProperties(const QString& displayName, const QFont& containerFont);
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;
    void Resize();
    void Show();
    void Hide();
    void Terminate();
    void GotFocus();
    void LostFocus();
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void ClickNotification();
    void DblClick();
    void AccessKeyPress();
    void KeyDown(int keyCode, int shift);
    void KeyPress(int keyAscii);
    void KeyUp(int keyCode, int shift);
    void AmbientChange();
    void OverTimerTick();

private:
    void redrawLast() { painter_.DrawButton(painter_.LastState, true); }
    void applyAccessKey() { host_.setAccessKey(painter_.SetAccessKey()); }
    void fontChanged();

    GumbHost& host_;
    GumbProperties p_;
    GumbState s_;
    ButtonPainter painter_;
};

} // namespace controls
