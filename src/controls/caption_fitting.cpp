/*
 * Shrinks a control's font a quarter point at a time, down to 0.7 of the size it was given, until
 * the caption as drawn fits the width the style leaves, and grows it back when room returns.
 * fitCaptionToPlace hangs one CaptionFitter on the control as a child and event filter; each paint
 * of the control runs fit first and then lets the paint go on. drawnText and roomFor decide what
 * is measured and against what width, and captionFits applies the same measure without changing
 * the font.
 */
#include "controls/caption_fitting.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace controls {

namespace {

constexpr double kSmallestShare = 0.7;
constexpr double kStep = 0.25; // points

// A caption without its keyboard marks: a single "&" takes no room, "&&" shows one "&".
QString withoutMarks(QString text) {
    // The placeholder keeps each doubled mark while the single ones are removed: "Save && &Quit"
    // becomes "Save & Quit".
    return text.replace(QLatin1String("&&"), QStringLiteral("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// The caption as drawn (a label without a buddy shows its text as it stands).
QString drawnText(const QWidget* control) {
    if (const auto* label = qobject_cast<const QLabel*>(control))
        return label->wordWrap() || label->textFormat() == Qt::RichText ? QString() : label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return withoutMarks(button->text());
    return {};
}

// The room the style leaves for the caption.
double roomFor(const QWidget* control) {
    QStyle* style = control->style();
    if (qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(control);
        const bool check = qobject_cast<const QCheckBox*>(control) != nullptr;
        const int indicator = style->pixelMetric(check ? QStyle::PM_IndicatorWidth
                                                       : QStyle::PM_ExclusiveIndicatorWidth,
                                                 &option, control);
        const int spacing = style->pixelMetric(check ? QStyle::PM_CheckBoxLabelSpacing
                                                     : QStyle::PM_RadioButtonLabelSpacing,
                                               &option, control);
        // The width less the indicator, its spacing and 2 more: a control 120 wide with a 13
        // indicator and 6 spacing leaves 99.
        return control->width() - indicator - spacing - 2;
    }
    if (qobject_cast<const QAbstractButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(control);
        return control->width() -
               2 * style->pixelMetric(QStyle::PM_ButtonMargin, &option, control) -
               2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, control);
    }
    return control->contentsRect().width();
}

bool fitsIn(const QString& text, const QFont& font, double room) {
    return QFontMetricsF(font).horizontalAdvance(text) <= room;
}

class CaptionFitter : public QObject {
public:
    explicit CaptionFitter(QWidget* control) : QObject(control), control_(control) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A paint arriving while fit is setting the font is ignored; returning false lets every
        // paint proceed, already in the new font.
        if (watched == control_ && !applying_ && event->type() == QEvent::Paint)
            fit();
        return false;
    }

private:
    void fit() {
        QFont font = control_->font();
        if (font.pointSizeF() <= 0)
            return; // sized in pixels: left as it is
        // A size this fitter did not set was given by the window or its resizer.
        if (font.pointSizeF() != applied_)
            given_ = font.pointSizeF();
        const QString text = drawnText(control_);
        const double room = roomFor(control_);
        // Each fit starts again from the given size, which is how a caption grows back: given 10
        // points, the loop can step down to 7.0 and no further, since 6.75 is below 7.
        double size = given_;
        font.setPointSizeF(size);
        while (!text.isEmpty() && size - kStep >= given_ * kSmallestShare &&
               !fitsIn(text, font, room)) {
            size -= kStep;
            font.setPointSizeF(size);
        }
        if (size == control_->font().pointSizeF())
            return;
        applied_ = size;
        applying_ = true;
        control_->setFont(font);
        applying_ = false;
    }

    QPointer<QWidget> control_;
    double given_ = 0;
    // applied_ starts at -1 so that the first fit takes the control's size as the given one.
    double applied_ = -1;
    bool applying_ = false;
};

} // namespace

void fitCaptionToPlace(QWidget* control) {
    // A control that already has a fitter as a direct child is left as it is, so repeated calls
    // add no second filter.
    if (control == nullptr ||
        control->findChild<CaptionFitter*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    control->installEventFilter(new CaptionFitter(control));
}

bool captionFits(const QWidget* control) {
    if (const auto* frame = qobject_cast<const QGroupBox*>(control)) {
        // The title is drawn on the frame's top line, inside its width.
        return fitsIn(withoutMarks(frame->title()), frame->font(), frame->width() - 4);
    }
    const QString text = drawnText(control);
    return text.isEmpty() || fitsIn(text, control->font(), roomFor(control));
}

} // namespace controls
