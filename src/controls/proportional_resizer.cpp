/*
 * Scales a form's controls with the form: an AutoResize installed as the form's event filter
 * records, on the first Show, the geometry and font size of every control it may move, and on each
 * resize sets them to those recorded values times the content area's growth since then. Controls
 * placed by a layout, docked bars, those tagged to stay, and the children of containers it does
 * not descend into are left alone. It also keeps the form at a minimum size given in twips and,
 * when asked, at a fixed height-to-width ratio. Its settings are read from and written to a
 * PropertyBag, leaving out the defaults.
 */
#include "controls/proportional_resizer.h"

#include "controls/twips.h"

#include <QDockWidget>
#include <QEvent>
#include <QGroupBox>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

#include <cmath>

namespace controls {

namespace {

// Dynamic property name shared by keepInPlace() and isKeptInPlace().
const char* const kTagProperty = "Tag";

bool isDockedBar(const QWidget* w) {
    return qobject_cast<const QStatusBar*>(w) || qobject_cast<const QMenuBar*>(w) ||
           qobject_cast<const QToolBar*>(w) || qobject_cast<const QDockWidget*>(w);
}

// A parent with a layout places its children itself, so setting their geometry here would fight
// that layout.
bool isPlacedByLayout(const QWidget* w) {
    const QWidget* parent = w->parentWidget();
    return parent != nullptr && parent->layout() != nullptr;
}

// Widgets whose children are controls of the window in their own right.
QList<QWidget*> innerContainers(QWidget* w) {
    // Exact types only: a subclass of QWidget or QFrame is treated as a control, not a container.
    // Plain containers and group boxes return themselves; tab, stack and scroll widgets return
    // their pages; any other widget returns nothing, so its children are never collected.
    const QMetaObject* type = w->metaObject();
    if (type == &QWidget::staticMetaObject || type == &QFrame::staticMetaObject ||
        qobject_cast<QGroupBox*>(w) != nullptr)
        return {w};
    QList<QWidget*> pages;
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            pages << tabs->widget(i);
    } else if (auto* stack = qobject_cast<QStackedWidget*>(w)) {
        for (int i = 0; i < stack->count(); ++i)
            pages << stack->widget(i);
    } else if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
        if (scroll->widget() != nullptr)
            pages << scroll->widget();
    }
    return pages;
}

// The window's controls in collection order: each control, then what it contains.
void collectControls(QWidget* container, QList<QWidget*>& out) {
    // Direct children only; innerContainers() decides where the walk goes deeper.
    const auto children = container->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* w : children) {
        // A child that is a window of its own (a dialog parented here) is not part of this form's
        // layout.
        if (w->isWindow())
            continue;
        out << w;
        for (QWidget* inner : innerContainers(w)) {
            if (inner != w)
                out << inner; // a page
            // For a plain container `inner` is `w` itself, so the walk descends into it without
            // listing it twice.
            collectControls(inner, out);
        }
    }
}

} // namespace

AutoResize::AutoResize(QWidget* parentForm, const PropertyBag& design)
    : QObject(parentForm), form_(parentForm) {
    setObjectName(QStringLiteral("Resize"));
    if (form_ != nullptr) {
        // Remembered so applyMinimumSizeHint() never sets a minimum below the form's own.
        ownMinimumSize_ = form_->minimumSize();
        form_->installEventFilter(this);
    }
    ReadProperties(design);
}

void AutoResize::keepInPlace(QWidget* control) {
    control->setProperty(kTagProperty, QStringLiteral("NO"));
}

bool AutoResize::isKeptInPlace(const QWidget* control) {
    // Exact and case-sensitive, as the tag is compared.
    return control->property(kTagProperty).toString() == QLatin1String("NO");
}

void AutoResize::setKeepAspectRatio(bool value) {
    keepAspectRatio_ = value;
    const QSize outer = outerSize();
    // Height over width of the outer frame, e.g. 800 by 600 gives 0.75; zero when off or when the
    // width is zero.
    aspectRatioValue_ =
        (value && outer.width() > 0) ? static_cast<double>(outer.height()) / outer.width() : 0.0;
}

void AutoResize::setHMin(int twips) {
    hMin_ = twips;
    applyMinimumSizeHint();
}

void AutoResize::setWMin(int twips) {
    wMin_ = twips;
    applyMinimumSizeHint();
}

bool AutoResize::isRecorded(const QWidget* control) const {
    for (const ControlRecord& record : records_) {
        if (record.control == control)
            return true;
    }
    return false;
}

QWidget* AutoResize::content() const {
    if (auto* main = qobject_cast<QMainWindow*>(form_.data()); main && main->centralWidget())
        return main->centralWidget();
    return form_;
}

QSize AutoResize::outerSize() const {
    if (form_ == nullptr)
        return {};
    return form_->isWindow() ? form_->frameGeometry().size() : form_->size();
}

void AutoResize::applyMinimumSizeHint() {
    // Tell the window manager too, so a drag stops at the minimum instead of bouncing.
    if (form_ == nullptr || !form_->isWindow())
        return;
    // The twips minimum is for the outer size, so the frame is taken off to get the inner minimum;
    // negative values become 0, and expandedTo keeps the larger of each dimension.
    const QSize frame = outerSize() - form_->size();
    const QSize minimum(twipsToPixels(wMin_) - frame.width(),
                        twipsToPixels(hMin_) - frame.height());
    form_->setMinimumSize(ownMinimumSize_.expandedTo(minimum.expandedTo(QSize(0, 0))));
}

void AutoResize::RecordControls() {
    // Marked recorded even when there is no area, so the Show filter records only once.
    records_.clear();
    recorded_ = true;
    QWidget* area = content();
    if (area == nullptr)
        return;
    // The reference size; every later ratio is the area's current size over this one.
    initialScaleWidth_ = static_cast<float>(area->width());
    initialScaleHeight_ = static_cast<float>(area->height());

    QList<QWidget*> controls;
    collectControls(area, controls);
    for (QWidget* w : controls) {
        if (isDockedBar(w) || isKeptInPlace(w) || isPlacedByLayout(w))
            continue;
        ControlRecord record;
        record.control = w;
        const QRect g = w->geometry();
        record.Left = g.x();
        record.Top = g.y();
        record.Width = g.width();
        record.Height = g.height();
        const QFont font = w->font();
        // A font set in pixels reports no point size, so its pixel size is kept and flagged
        // instead.
        if (font.pointSizeF() > 0) {
            record.FontSize = font.pointSizeF();
        } else {
            record.FontSize = font.pixelSize();
            record.pixelFont = true;
        }
        records_ << record;
    }
}

void AutoResize::ResizeControls() {
    if (resizing_ || form_ == nullptr)
        return;
    const Qt::WindowStates state = form_->windowState();
    // The ratio is kept only in the normal window state; resizing_ stops the resize below from
    // re-entering this method through the form's Resize event.
    if (keepAspectRatio_ && aspectRatioValue_ > 0 && !(state & Qt::WindowMinimized) &&
        !(state & Qt::WindowMaximized)) {
        resizing_ = true;
        const QSize outer = outerSize();
        const int frameHeight = outer.height() - form_->height();
        // E.g. an outer width of 1000 with ratio 0.75 asks for an outer height of 750; resize()
        // takes the inner size, hence the frame height is taken off.
        const int height = static_cast<int>(std::lround(outer.width() * aspectRatioValue_));
        if (height != outer.height())
            form_->resize(form_->width(), height - frameHeight);
        resizing_ = false;
    }

    QWidget* area = content();
    if (records_.isEmpty() || area == nullptr || initialScaleWidth_ <= 0 ||
        initialScaleHeight_ <= 0)
        return;
    // E.g. recorded at 400 by 300 and now 800 by 450: ratioX is 2, ratioY is 1.5, and fonts grow
    // by 1.5, the smaller of the two.
    const float ratioX = static_cast<float>(area->width()) / initialScaleWidth_;
    const float ratioY = static_cast<float>(area->height()) / initialScaleHeight_;
    const float fontRatio = ratioX < ratioY ? ratioX : ratioY;

    for (const ControlRecord& record : records_) {
        QWidget* w = record.control;
        if (w == nullptr)
            continue; // the control is gone
        if (fontResizable_ && record.FontSize > 0) {
            const double size = fontRatio * record.FontSize;
            QFont font = w->font();
            if (record.pixelFont) {
                // Rounding a small scaled size can reach 0, which is not a usable pixel size.
                font.setPixelSize(std::max(1, static_cast<int>(std::lround(size))));
                w->setFont(font);
            } else if (size > 0) {
                font.setPointSizeF(size);
                w->setFont(font);
            }
        }
        auto scaled = [](float ratio, double value) {
            return static_cast<int>(std::lround(ratio * value));
        };
        // Always from the recorded values, never the current geometry, so rounding errors do not
        // build up over many resizes.
        w->setGeometry(scaled(ratioX, record.Left), scaled(ratioY, record.Top),
                       scaled(ratioX, record.Width), scaled(ratioY, record.Height));
    }
}

void AutoResize::parentResized() {
    if (form_ == nullptr || form_->isMinimized() || !enabled_)
        return;
    applyMinimumSizeHint();
    const int minHeight = twipsToPixels(hMin_);
    const int minWidth = twipsToPixels(wMin_);
    QSize outer = outerSize();
    // Grows the form by the shortfall; the outer size is read again so the width check sees the
    // size after this resize.
    if (outer.height() < minHeight) {
        form_->resize(form_->width(), form_->height() + minHeight - outer.height());
        outer = outerSize();
    }
    if (outer.width() < minWidth)
        form_->resize(form_->width() + minWidth - outer.width(), form_->height());
    ResizeControls();
}

bool AutoResize::eventFilter(QObject* watched, QEvent* event) {
    if (watched == form_) {
        // Only the first Show records, so later shows keep scaling from the same reference.
        if (event->type() == QEvent::Show && !recorded_)
            RecordControls();
        else if (event->type() == QEvent::Resize)
            parentResized();
        else if (event->type() == QEvent::WindowStateChange && !form_->isMinimized())
            parentResized(); // restored or maximised: the size may have changed unseen
    }
    return QObject::eventFilter(watched, event);
}

void AutoResize::ReadProperties(const PropertyBag& bag) {
    fontResizable_ = bag.readBool(QStringLiteral("FontResizable"), true);
    setKeepAspectRatio(bag.readBool(QStringLiteral("KeepAspectRatio"), false));
    // Read after setKeepAspectRatio(), so a stored ratio replaces the one just taken from the
    // current size; a stored 0 turns the ratio step in ResizeControls() off.
    aspectRatioValue_ = bag.readDouble(QStringLiteral("AspectRatioValue"), 0.0);
    enabled_ = bag.readBool(QStringLiteral("Enabled"), true);
    // These defaults, 3000 and 4800 twips, are the same ones WriteProperties() leaves out, so the
    // two must change together.
    hMin_ = bag.readLong(QStringLiteral("HMin"), 3000);
    wMin_ = bag.readLong(QStringLiteral("WMin"), 4800);
    applyMinimumSizeHint();
}

void AutoResize::WriteProperties(PropertyBag& bag) const {
    // Defaults leave no entry, except the ratio, which is always written.
    if (!fontResizable_)
        bag.writeBool(QStringLiteral("FontResizable"), false);
    if (keepAspectRatio_)
        bag.writeBool(QStringLiteral("KeepAspectRatio"), true);
    bag.setValue(QStringLiteral("AspectRatioValue"), aspectRatioValue_);
    if (hMin_ != 3000)
        bag.writeLong(QStringLiteral("HMin"), hMin_);
    if (wMin_ != 4800)
        bag.writeLong(QStringLiteral("WMin"), wMin_);
    if (!enabled_)
        bag.writeBool(QStringLiteral("Enabled"), false);
}

} // namespace controls
