#pragma once

#include "controls/control_property_bag.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QWidget>

namespace controls {

// Makes a window's layout follow its size. When the window is first shown it records the
// place, size and font size of every control on it; on every resize it holds the window to
// a minimum outer size (and, when asked, to a fixed height-to-width ratio) and then sets
// each recorded control to its recorded geometry times the window's growth since then,
// and its font size times the smaller of the two growth factors. Everything is computed
// from the records, so sizes never drift however often the window is resized, and going
// back to the first size restores every control exactly.
//
// The controls of a window are its child widgets, and the children of plain containers
// (QWidget, QFrame, QGroupBox, the pages of QTabWidget and QStackedWidget, the content of
// QScrollArea); for a QMainWindow, the central widget's. Left alone are controls tagged to
// stay (the dynamic property "Tag" equal to "NO"), widgets placed by a layout, windows,
// and the docked bars (menu, status and tool bars, dock widgets).
class AutoResize : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(bool FontResizable READ FontResizable WRITE setFontResizable)
    Q_PROPERTY(bool KeepAspectRatio READ KeepAspectRatio WRITE setKeepAspectRatio)
    Q_PROPERTY(double AspectRatioValue READ AspectRatioValue WRITE setAspectRatioValue)
    Q_PROPERTY(int HMin READ HMin WRITE setHMin)
    Q_PROPERTY(int WMin READ WMin WRITE setWMin)

public:
    // Attaches to the window (which owns the resizer); `design` holds stored properties
    // under their own names, absent ones take their defaults.
    explicit AutoResize(QWidget* parentForm, const PropertyBag& design = {});

    // Tags a control so that no resizer moves, sizes or rescales it.
    static void keepInPlace(QWidget* control);
    static bool isKeptInPlace(const QWidget* control);

    bool Enabled() const { return enabled_; }
    void setEnabled(bool value) { enabled_ = value; }
    bool FontResizable() const { return fontResizable_; }
    void setFontResizable(bool value) { fontResizable_ = value; }
    bool KeepAspectRatio() const { return keepAspectRatio_; }
    void setKeepAspectRatio(bool value);
    double AspectRatioValue() const { return aspectRatioValue_; }
    void setAspectRatioValue(double value) { aspectRatioValue_ = value; }
    int HMin() const { return hMin_; } // twips, outer height
    void setHMin(int twips);
    int WMin() const { return wMin_; } // twips, outer width
    void setWMin(int twips);

    QWidget* ParentForm() const { return form_; }
    int ControlCount() const { return static_cast<int>(records_.size()); }
    bool isRecorded(const QWidget* control) const;

    // Records the layout now (done by itself when the window is first shown).
    void RecordControls();
    // Scales the recorded controls to the window's present size.
    void ResizeControls();

    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct ControlRecord {
        QPointer<QWidget> control;
        double Left = 0, Top = 0, Width = 0, Height = 0;
        double FontSize = 0; // points, or pixels when pixelFont
        bool pixelFont = false;
    };

    QWidget* content() const;
    QSize outerSize() const;
    void parentResized();
    void applyMinimumSizeHint();

    QPointer<QWidget> form_;
    bool enabled_ = true;
    bool fontResizable_ = true;
    bool keepAspectRatio_ = false;
    double aspectRatioValue_ = 0;
    int hMin_ = 3000;
    int wMin_ = 4800;

    bool recorded_ = false;
    bool resizing_ = false;
    float initialScaleWidth_ = 0;
    float initialScaleHeight_ = 0;
    QList<ControlRecord> records_;
    QSize ownMinimumSize_;
};

} // namespace controls
