#pragma once

#include "controls/control_property_bag.h"
#include "controls/drawn_button_core.h"

#include <QTimer>
#include <QWidget>

namespace controls {

// The drawn push button behind every command button. A thin window over GumbCore: it
// forwards mouse, keyboard, focus, show and resize notifications, shows the painted image,
// takes the button's shape as its mask and raises the button's events as signals.
//
// Hosts handle Click (the command) and MouseMove; at run time they set Caption, Enabled,
// Visible and ToolTipText. Mouse and key event arguments are references: a handler may
// change them and the button goes on with the changed values (direct connections only).
class Gumb : public QWidget, private GumbHost {
    Q_OBJECT
    Q_PROPERTY(int ButtonType READ ButtonType WRITE setButtonType)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(QFont Font READ font WRITE setFont)
    Q_PROPERTY(int ColorScheme READ ColorScheme WRITE setColorScheme)
    Q_PROPERTY(bool ShowFocusRect READ ShowFocusRect WRITE setShowFocusRect)
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(quint32 BackOver READ BackOver WRITE setBackOver)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(quint32 ForeOver READ ForeOver WRITE setForeOver)
    Q_PROPERTY(quint32 MaskColor READ MaskColor WRITE setMaskColor)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(bool HandPointer READ HandPointer WRITE setHandPointer)
    Q_PROPERTY(bool SoftBevel READ SoftBevel WRITE setSoftBevel)
    Q_PROPERTY(int PicturePosition READ PicturePosition WRITE setPicturePosition)
    Q_PROPERTY(bool UseMaskColor READ UseMaskColor WRITE setUseMaskColor)
    Q_PROPERTY(bool UseGreyscale READ UseGreyscale WRITE setUseGreyscale)
    Q_PROPERTY(int SpecialEffect READ SpecialEffect WRITE setSpecialEffect)
    Q_PROPERTY(bool CheckBoxBehaviour READ CheckBoxBehaviour WRITE setCheckBoxBehaviour)
    Q_PROPERTY(bool Value READ Value WRITE setValue)
    Q_PROPERTY(bool FontBold READ FontBold WRITE setFontBold)
    Q_PROPERTY(bool FontItalic READ FontItalic WRITE setFontItalic)
    Q_PROPERTY(bool FontUnderline READ FontUnderline WRITE setFontUnderline)
    Q_PROPERTY(QString FontName READ FontName WRITE setFontName)
    Q_PROPERTY(int FontSize READ FontSize WRITE setFontSize)
    Q_PROPERTY(QString ToolTipText READ toolTip WRITE setToolTip)
    Q_PROPERTY(bool Visible READ isVisible WRITE setVisible)
    Q_PROPERTY(bool DisplayAsDefault READ DisplayAsDefault WRITE setDisplayAsDefault)
    Q_PROPERTY(QString Version READ Version CONSTANT)

public:
    // Builds the button from its design (the stored keys "BTYPE" ... "VALUE"); a key the
    // design lacks takes its absent value. See drawn_button_designs.h for the program's.
    explicit Gumb(QWidget* parent = nullptr, const PropertyBag& design = {});
    ~Gumb() override;

    int ButtonType() const { return core_.properties().ButtonType; }
    void setButtonType(int value) { core_.setButtonType(value); }
    QString Caption() const { return core_.properties().Caption; }
    void setCaption(const QString& value);
    bool Enabled() const { return core_.properties().Enabled; }
    void setEnabled(bool value) { core_.setEnabled(value); }
    int ColorScheme() const { return core_.properties().ColorScheme; }
    void setColorScheme(int value) { core_.setColorScheme(value); }
    bool ShowFocusRect() const { return core_.properties().ShowFocusRect; }
    void setShowFocusRect(bool value) { core_.setShowFocusRect(value); }
    quint32 BackColor() const { return core_.properties().BackColor; }
    void setBackColor(quint32 value) { core_.setBackColor(value); }
    quint32 BackOver() const { return core_.properties().BackOver; }
    void setBackOver(quint32 value) { core_.setBackOver(value); }
    quint32 ForeColor() const { return core_.properties().ForeColor; }
    void setForeColor(quint32 value) { core_.setForeColor(value); }
    quint32 ForeOver() const { return core_.properties().ForeOver; }
    void setForeOver(quint32 value) { core_.setForeOver(value); }
    quint32 MaskColor() const { return core_.properties().MaskColor; }
    void setMaskColor(quint32 value) { core_.setMaskColor(value); }
    int MousePointer() const { return core_.properties().MousePointer; }
    void setMousePointer(int value) { core_.setMousePointer(value); }
    ButtonPicture MouseIcon() const { return core_.properties().MouseIcon; }
    void setMouseIcon(const ButtonPicture& value) { core_.setMouseIcon(value); }
    bool HandPointer() const { return core_.properties().HandPointer; }
    void setHandPointer(bool value) { core_.setHandPointer(value); }
    bool SoftBevel() const { return core_.properties().SoftBevel; }
    void setSoftBevel(bool value) { core_.setSoftBevel(value); }
    ButtonPicture PictureNormal() const { return core_.properties().PictureNormal; }
    void setPictureNormal(const ButtonPicture& value) { core_.setPictureNormal(value); }
    ButtonPicture PictureOver() const { return core_.properties().PictureOver; }
    void setPictureOver(const ButtonPicture& value) { core_.setPictureOver(value); }
    int PicturePosition() const { return core_.properties().PicturePosition; }
    void setPicturePosition(int value) { core_.setPicturePosition(value); }
    bool UseMaskColor() const { return core_.properties().UseMaskColor; }
    void setUseMaskColor(bool value) { core_.setUseMaskColor(value); }
    bool UseGreyscale() const { return core_.properties().UseGreyscale; }
    void setUseGreyscale(bool value) { core_.setUseGreyscale(value); }
    int SpecialEffect() const { return core_.properties().SpecialEffect; }
    void setSpecialEffect(int value) { core_.setSpecialEffect(value); }
    bool CheckBoxBehaviour() const { return core_.properties().CheckBoxBehaviour; }
    void setCheckBoxBehaviour(bool value) { core_.setCheckBoxBehaviour(value); }
    bool Value() const { return core_.properties().Value; }
    void setValue(bool value) { core_.setValue(value); }
    bool FontBold() const { return font().bold(); }
    void setFontBold(bool value);
    bool FontItalic() const { return font().italic(); }
    void setFontItalic(bool value);
    bool FontUnderline() const { return font().underline(); }
    void setFontUnderline(bool value);
    QString FontName() const { return font().family(); }
    void setFontName(const QString& value);
    int FontSize() const { return core_.FontSize(); }
    void setFontSize(int points);
    // Whether the button stands for its window's default command (types 2, 3 and 14
    // show it).
    bool DisplayAsDefault() const { return displayAsDefault_; }
    void setDisplayAsDefault(bool value);
    QString Version() const { return QString::fromLatin1(GumbCore::Version); }

    // Sets the tooltip. A button that shows no caption is also named by the tooltip's text
    // (a name it was given stays while that text is empty); a button with a caption keeps
    // it as its name, and the tooltip describes it (DrawnButtonAccessible).
    void setTip(const QString& tip);

    // Runs the command as the button's access key does; what accessibility tools call.
    void press() { core_.AccessKeyPress(); }
    // The caption's access key, none when the caption has no marked letter.
    QChar accessKey() const { return accessKey_; }

    void Refresh() { core_.Refresh(); }
    void DisableRefresh() { core_.DisableRefresh(); }

    // The stored design of the button as it stands now.
    PropertyBag WriteProperties() const;

    // For tests and screenshots: the logic and the painted image.
    const GumbCore& core() const { return core_; }
    const QImage& image() const { return core_.image(); }

signals:
    void Click();
    void MouseDown(int& Button, int& Shift, float& X, float& Y);
    void MouseMove(int& Button, int& Shift, float& X, float& Y);
    void MouseUp(int& Button, int& Shift, float& X, float& Y);
    void KeyPress(int& KeyAscii);
    void KeyDown(int& KeyCode, int& Shift);
    void KeyUp(int& KeyCode, int& Shift);
    void MouseOver();
    void MouseOut();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // GumbHost
    void raiseClick() override { emit Click(); }
    void raiseMouseDown(int& b, int& s, float& x, float& y) override { emit MouseDown(b, s, x, y); }
    void raiseMouseMove(int& b, int& s, float& x, float& y) override { emit MouseMove(b, s, x, y); }
    void raiseMouseUp(int& b, int& s, float& x, float& y) override { emit MouseUp(b, s, x, y); }
    void raiseKeyPress(int& k) override { emit KeyPress(k); }
    void raiseKeyDown(int& k, int& s) override { emit KeyDown(k, s); }
    void raiseKeyUp(int& k, int& s) override { emit KeyUp(k, s); }
    void raiseMouseOver() override { emit MouseOver(); }
    void raiseMouseOut() override { emit MouseOut(); }
    // The button paints in the screen's own pixels, so on a scaled screen its image has
    // more pixels than the window has units, and text and pictures stay sharp.
    QSize clientSize() const override;
    bool isMouseOver() const override;
    void startOverTimer() override { overTimer_.start(); }
    void stopOverTimer() override { overTimer_.stop(); }
    void moveFocus(bool forward) override { focusNextPrevChild(forward); }
    void imageChanged() override {
        if (!painting_)
            update();
    }
    void pushImage() override { repaint(); }
    void applyRegion(const QRegion& region) override;
    void applyEnabled(bool value) override;
    void applyPointer(int mousePointer, const ButtonPicture& icon) override;
    void setAccessKey(QChar key) override;
    QImage captureBackground(QSize size) override;
    double dotsPerInch() const override { return logicalDpiY() * devicePixelRatioF(); }
    bool displayAsDefault() const override { return displayAsDefault_; }
    Rgb containerBackColor() const override;
    Rgb containerForeColor() const override;

    void announceNameChange();
    void applyFontToCore();
    bool hits(const QPointF& position) const;

    GumbCore core_;
    QTimer overTimer_;
    int accessKeyShortcut_ = 0;
    QChar accessKey_;
    bool displayAsDefault_ = false;
    bool settingEnabled_ = false;
    bool painting_ = false;
    Qt::MouseButton pressedButton_ = Qt::NoButton;
    bool doubleClickPress_ = false;
    bool moveInProgress_ = false;
    QPoint moveGlobalPosition_;
};

} // namespace controls
