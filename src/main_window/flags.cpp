/*
 * Draws small flag pictures for language files, chosen by the file's name. painters() maps each
 * known .lng name to a function that paints into a rectangle. paintFlag looks the name up, turns
 * on anti-aliasing, clips to the rectangle, sets no pen, runs the function and restores the
 * painter, so no brush, pen or clip set by a flag reaches the caller. flagPixmap wraps this in a
 * transparent pixmap, and hasFlag lets callers test a name first; an unknown name paints nothing.
 */
#include "main_window/flags.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <functional>

namespace flags {

namespace {

using Painter = std::function<void(QPainter&, const QRectF&)>;

// Bands of equal size, top to bottom or left to right.
void horizontalBands(QPainter& p, const QRectF& r, const QList<QColor>& colours) {
    // Each band takes an equal share: three colours over a 30-pixel height give bands of 10
    // starting at 0, 10 and 20. An empty list draws nothing.
    const qreal h = r.height() / colours.size();
    for (int i = 0; i < colours.size(); ++i)
        p.fillRect(QRectF(r.left(), r.top() + i * h, r.width(), h), colours.at(i));
}

void verticalBands(QPainter& p, const QRectF& r, const QList<QColor>& colours) {
    // Splits the width the same way.
    const qreal w = r.width() / colours.size();
    for (int i = 0; i < colours.size(); ++i)
        p.fillRect(QRectF(r.left() + i * w, r.top(), w, r.height()), colours.at(i));
}

// A Nordic cross: the upright at `x` (fraction of the width), the bar at `y` (fraction of
// the height), each `thickness` (fraction of the height) wide.
void nordicCross(QPainter& p, const QRectF& r, qreal x, qreal y, qreal thickness,
                 const QColor& colour) {
    // Thickness is measured against the height for both arms, so they come out equally thick on a
    // wide rectangle; 4/28 of a 28-pixel height is 4 pixels, and each arm is centred on its line.
    const qreal t = thickness * r.height();
    p.fillRect(QRectF(r.left() + x * r.width() - t / 2, r.top(), t, r.height()), colour);
    p.fillRect(QRectF(r.left(), r.top() + y * r.height() - t / 2, r.width(), t), colour);
}

QPainterPath star(const QPointF& centre, qreal outer, qreal rotationDegrees = -90) {
    QPainterPath path;
    // Ten corners alternate between the outer radius and an inner radius of 0.382 times it, 36
    // degrees apart. Since y grows downwards, the default -90 puts the first tip straight up,
    // while 180 points it left.
    const qreal inner = outer * 0.382;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 == 0 ? outer : inner;
        const qreal angle = qDegreesToRadians(rotationDegrees + i * 36.0);
        const QPointF point(centre.x() + radius * qCos(angle), centre.y() + radius * qSin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// A heater shield: flat top, sides straight to 55 %, then curving to a point.
QPainterPath shield(const QRectF& s) {
    QPainterPath path;
    path.moveTo(s.topLeft());
    path.lineTo(s.topRight());
    path.lineTo(s.right(), s.top() + s.height() * 0.55);
    // Each quadratic curve has its control point on the side, 10 % above the foot, so the side
    // bulges out before it meets the other at the bottom centre.
    path.quadTo(s.right(), s.bottom() - s.height() * 0.1, s.center().x(), s.bottom());
    path.quadTo(s.left(), s.bottom() - s.height() * 0.1, s.left(), s.top() + s.height() * 0.55);
    path.closeSubpath();
    return path;
}

// Turns fractions of the rectangle into a point, so (0.5, 0.5) is its centre.
QPointF at(const QRectF& r, qreal fx, qreal fy) {
    return QPointF(r.left() + fx * r.width(), r.top() + fy * r.height());
}

void unitedKingdom(QPainter& p, const QRectF& r) {
    const QColor blue(1, 33, 105), red(200, 16, 46);
    p.fillRect(r, blue);
    p.save();
    // The diagonals are thick pen strokes whose ends would overhang the corners; the clip to r
    // trims them and is dropped again before the crosses are drawn.
    p.setClipRect(r);
    const qreal h = r.height();
    QPen pen(Qt::white, h * 0.2);
    p.setPen(pen);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.topRight());
    // The red diagonals go over the same lines at about a third of the white width, leaving white
    // edges on both sides.
    pen.setColor(red);
    pen.setWidthF(h * 0.067);
    p.setPen(pen);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.bottomLeft(), r.topRight());
    p.restore();
    // A white cross a third of the height thick, with a red one of 0.2 over it, leaves a white rim
    // around the red cross.
    nordicCross(p, r, 0.5, 0.5, 1.0 / 3.0, Qt::white);
    nordicCross(p, r, 0.5, 0.5, 0.2, red);
}

void czech(QPainter& p, const QRectF& r) {
    horizontalBands(p, r, {Qt::white, QColor(215, 20, 26)});
    // The wedge runs from both left corners to the centre, over the two bands.
    QPainterPath wedge;
    wedge.moveTo(r.topLeft());
    wedge.lineTo(at(r, 0.5, 0.5));
    wedge.lineTo(r.bottomLeft());
    wedge.closeSubpath();
    p.fillPath(wedge, QColor(17, 69, 126));
}

void turkiye(QPainter& p, const QRectF& r) {
    const QColor red(227, 10, 23);
    p.fillRect(r, red);
    const qreal g = r.height();
    const QPointF outer(r.left() + r.width() * 0.36, r.center().y());
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    // A white disc with a red disc shifted right by g/16 leaves a white crescent; the star sits to
    // its right, with its first tip pointing left (rotation 180).
    p.drawEllipse(outer, g * 0.25, g * 0.25);
    p.setBrush(red);
    p.drawEllipse(QPointF(outer.x() + g * 0.0625, outer.y()), g * 0.2, g * 0.2);
    p.fillPath(star(QPointF(outer.x() + g * 0.33, outer.y()), g * 0.125, 180), Qt::white);
}

void bosnia(QPainter& p, const QRectF& r) {
    p.fillRect(r, QColor(0, 35, 149));
    QPainterPath triangle;
    // The triangle has corners at 27 % and 77 % along the top edge and at the bottom of the 77 %
    // line.
    triangle.moveTo(at(r, 0.27, 0));
    triangle.lineTo(at(r, 0.77, 0));
    triangle.lineTo(at(r, 0.77, 1));
    triangle.closeSubpath();
    p.fillPath(triangle, QColor(254, 203, 0));
    for (int i = 0; i < 9; ++i) {
        // f steps evenly from 0.5/9 to 8.5/9, and x = 0.2 + 0.5f runs parallel to the triangle's
        // long side; i = 0 lands at (0.228, 0.056) of the rectangle.
        const qreal f = (i + 0.5) / 9.0;
        p.fillPath(star(at(r, 0.2 + 0.5 * f, f), r.height() * 0.055), Qt::white);
    }
}

void slovenia(QPainter& p, const QRectF& r) {
    horizontalBands(p, r, {Qt::white, QColor(0, 93, 164), QColor(237, 28, 36)});
    const QRectF s(at(r, 0.22, 0.16), QSizeF(r.width() * 0.18, r.height() * 0.38));
    const QPainterPath outline = shield(s);
    p.fillPath(outline, QColor(0, 93, 164));
    QPainterPath mountain;
    mountain.moveTo(s.left(), s.top() + s.height() * 0.75);
    mountain.lineTo(s.center().x(), s.top() + s.height() * 0.3);
    mountain.lineTo(s.right(), s.top() + s.height() * 0.75);
    mountain.closeSubpath();
    // The mountain triangle is cut to the shield outline so its corners cannot cross it.
    p.fillPath(mountain.intersected(outline), Qt::white);
    // qMax keeps the border at least one pixel wide on tiny flags.
    p.strokePath(outline, QPen(QColor(237, 28, 36), qMax<qreal>(1.0, r.height() * 0.03)));
}

void croatia(QPainter& p, const QRectF& r) {
    horizontalBands(p, r, {QColor(255, 0, 0), Qt::white, QColor(23, 23, 150)});
    const qreal side = r.height() * 0.46;
    // The shield is 0.9 × side wide and 0.46 of the height tall, centred across the middle and
    // starting 22 % down.
    const QRectF s(r.center().x() - side * 0.45, r.top() + r.height() * 0.22, side * 0.9, side);
    const QPainterPath outline = shield(s);
    p.save();
    p.setClipPath(outline);
    const qreal cw = s.width() / 5, ch = s.height() / 5;
    // A 5 × 5 checkerboard is clipped to the shield; squares where (row + col) is even are red, so
    // the top-left one is red.
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col)
            p.fillRect(QRectF(s.left() + col * cw, s.top() + row * ch, cw, ch),
                       (row + col) % 2 == 0 ? QColor(255, 0, 0) : QColor(Qt::white));
    p.restore();
    p.strokePath(outline, QPen(QColor(255, 0, 0), qMax<qreal>(0.8, r.height() * 0.02)));
}

void portugal(QPainter& p, const QRectF& r) {
    // The field splits at 40 % of the width, and the yellow ring is centred on that border.
    p.fillRect(QRectF(r.left(), r.top(), r.width() * 0.4, r.height()), QColor(0, 102, 0));
    p.fillRect(QRectF(r.left() + r.width() * 0.4, r.top(), r.width() * 0.6, r.height()),
               QColor(255, 0, 0));
    const QPointF centre = at(r, 0.4, 0.5);
    const qreal radius = r.height() * 0.25;
    p.setPen(QPen(QColor(255, 221, 0), qMax<qreal>(1.0, r.height() * 0.06)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius, radius);
    // The white shield is one radius wide and 1.2 radii tall, centred on the ring's centre.
    const QRectF s(centre.x() - radius * 0.5, centre.y() - radius * 0.6, radius, radius * 1.2);
    const QPainterPath outline = shield(s);
    p.fillPath(outline, Qt::white);
    p.strokePath(outline, QPen(QColor(255, 0, 0), qMax<qreal>(1.0, r.height() * 0.04)));
}

void albania(QPainter& p, const QRectF& r) {
    p.fillRect(r, QColor(228, 30, 32));
    // The double-headed eagle as a few plain shapes: body, wings with feathered ends,
    // two heads turned outwards, a tail.
    const qreal w = r.width(), h = r.height();
    // pt turns fractions of the width and height into a point.
    auto pt = [&](qreal fx, qreal fy) { return QPointF(r.left() + fx * w, r.top() + fy * h); };
    QPainterPath eagle;
    eagle.addEllipse(QRectF(pt(0.45, 0.3), QSizeF(w * 0.1, h * 0.42)));
    // x(dx) mirrors an offset about the middle: side -1 draws the left wing, neck, head and leg,
    // and side 1 the right ones, from one set of numbers.
    for (int side : {-1, 1}) {
        auto x = [&](qreal dx) { return 0.5 + side * dx; };
        QPolygonF wing;
        wing << pt(x(0.03), 0.35) << pt(x(0.2), 0.17) << pt(x(0.3), 0.2) << pt(x(0.27), 0.3)
             << pt(x(0.33), 0.33) << pt(x(0.26), 0.42) << pt(x(0.31), 0.46) << pt(x(0.22), 0.53)
             << pt(x(0.25), 0.58) << pt(x(0.05), 0.55);
        eagle.addPolygon(wing);
        QPolygonF neck;
        neck << pt(x(0.01), 0.33) << pt(x(0.08), 0.16) << pt(x(0.12), 0.17) << pt(x(0.05), 0.35);
        eagle.addPolygon(neck);
        // The head ellipse starts 0.035 left of 0.5 ± 0.1 and is 0.07 wide, so it is centred on
        // that point.
        eagle.addEllipse(QRectF(pt(0.5 + side * 0.1 - 0.035, 0.1), QSizeF(w * 0.07, h * 0.09)));
        QPolygonF leg;
        leg << pt(x(0.02), 0.68) << pt(x(0.1), 0.74) << pt(x(0.09), 0.77) << pt(x(0.01), 0.72);
        eagle.addPolygon(leg);
    }
    QPolygonF tail;
    tail << pt(0.46, 0.68) << pt(0.54, 0.68) << pt(0.58, 0.86) << pt(0.5, 0.8) << pt(0.42, 0.86);
    eagle.addPolygon(tail);
    // Winding fill keeps the overlapping body, wings and necks solid; the default odd-even rule
    // would leave holes where they cross.
    eagle.setFillRule(Qt::WindingFill);
    p.fillPath(eagle, Qt::black);
}

void slovakia(QPainter& p, const QRectF& r) {
    horizontalBands(p, r, {Qt::white, QColor(11, 78, 162), QColor(238, 28, 37)});
    const QRectF s(at(r, 0.2, 0.2), QSizeF(r.width() * 0.24, r.height() * 0.62));
    const QPainterPath outline = shield(s);
    // The white stroke is drawn first and the red fill then covers its inner half, leaving a white
    // rim outside the shield.
    p.strokePath(outline, QPen(Qt::white, qMax<qreal>(1.5, r.height() * 0.05)));
    p.fillPath(outline, QColor(238, 28, 37));
    p.save();
    p.setClipPath(outline);
    // Three blue hills at the foot.
    const qreal hillTop = s.top() + s.height() * 0.72;
    p.setBrush(QColor(11, 78, 162));
    p.setPen(Qt::NoPen);
    // The hills are three ellipses plus a rectangle below them, all clipped to the shield; the
    // rectangle runs past the foot and the clip trims it.
    p.drawEllipse(QPointF(s.center().x(), hillTop + s.height() * 0.1), s.width() * 0.28,
                  s.height() * 0.16);
    p.drawEllipse(QPointF(s.left() + s.width() * 0.15, hillTop + s.height() * 0.2), s.width() * 0.3,
                  s.height() * 0.14);
    p.drawEllipse(QPointF(s.right() - s.width() * 0.15, hillTop + s.height() * 0.2),
                  s.width() * 0.3, s.height() * 0.14);
    p.fillRect(QRectF(s.left(), hillTop + s.height() * 0.15, s.width(), s.height()),
               QColor(11, 78, 162));
    p.restore();
    // The double cross.
    const qreal cx = s.center().x(), t = s.width() * 0.12;
    // The upright and both bars share thickness t; the lower bar is wider, 0.64 of the shield's
    // width against 0.44.
    p.fillRect(QRectF(cx - t / 2, s.top() + s.height() * 0.12, t, s.height() * 0.62), Qt::white);
    p.fillRect(QRectF(cx - s.width() * 0.22, s.top() + s.height() * 0.26, s.width() * 0.44, t),
               Qt::white);
    p.fillRect(QRectF(cx - s.width() * 0.32, s.top() + s.height() * 0.44, s.width() * 0.64, t),
               Qt::white);
}

const QHash<QString, Painter>& painters() {
    // Built on the first call. Keys are compared exactly, case included, so only these spellings
    // get a flag.
    static const QHash<QString, Painter> table{
        {QStringLiteral("English.lng"), unitedKingdom},
        {QStringLiteral("Germany.lng"),
         [](QPainter& p, const QRectF& r) {
             horizontalBands(p, r, {Qt::black, QColor(221, 0, 0), QColor(255, 206, 0)});
         }},
        {QStringLiteral("French.lng"),
         [](QPainter& p, const QRectF& r) {
             verticalBands(p, r, {QColor(0, 35, 149), Qt::white, QColor(237, 41, 57)});
         }},
        {QStringLiteral("Denmark.lng"),
         [](QPainter& p, const QRectF& r) {
             p.fillRect(r, QColor(200, 16, 46));
             nordicCross(p, r, 14.0 / 37.0, 0.5, 4.0 / 28.0, Qt::white);
         }},
        {QStringLiteral("Irish.lng"),
         [](QPainter& p, const QRectF& r) {
             verticalBands(p, r, {QColor(22, 155, 98), Qt::white, QColor(255, 136, 62)});
         }},
        {QStringLiteral("Italian.lng"),
         [](QPainter& p, const QRectF& r) {
             verticalBands(p, r, {QColor(0, 146, 70), Qt::white, QColor(206, 43, 55)});
         }},
        {QStringLiteral("Nederland.lng"),
         [](QPainter& p, const QRectF& r) {
             horizontalBands(p, r, {QColor(174, 28, 40), Qt::white, QColor(33, 70, 139)});
         }},
        {QStringLiteral("Norway.lng"),
         [](QPainter& p, const QRectF& r) {
             p.fillRect(r, QColor(186, 12, 47));
             // The white cross goes first and a narrower blue one over it, leaving a white border.
             nordicCross(p, r, 8.0 / 22.0, 0.5, 4.0 / 16.0, Qt::white);
             nordicCross(p, r, 8.0 / 22.0, 0.5, 2.0 / 16.0, QColor(0, 32, 91));
         }},
        {QStringLiteral("Hungarian.lng"),
         [](QPainter& p, const QRectF& r) {
             horizontalBands(p, r, {QColor(206, 41, 57), Qt::white, QColor(71, 112, 80)});
         }},
        {QStringLiteral("Czech.lng"), czech},
        {QStringLiteral("Finland.lng"),
         [](QPainter& p, const QRectF& r) {
             p.fillRect(r, Qt::white);
             nordicCross(p, r, 6.5 / 18.0, 0.5, 3.0 / 11.0, QColor(0, 47, 108));
         }},
        {QStringLiteral("Luxemburg.lng"),
         [](QPainter& p, const QRectF& r) {
             horizontalBands(p, r, {QColor(237, 41, 57), Qt::white, QColor(0, 161, 222)});
         }},
        {QStringLiteral("Spanish.lng"),
         [](QPainter& p, const QRectF& r) {
             // Four bands with the middle two alike give a yellow band twice as tall: a quarter
             // red, a half yellow, a quarter red.
             horizontalBands(p, r,
                             {QColor(170, 21, 27), QColor(241, 191, 0), QColor(241, 191, 0),
                              QColor(170, 21, 27)});
         }},
        {QStringLiteral("Sweden.lng"),
         [](QPainter& p, const QRectF& r) {
             p.fillRect(r, QColor(0, 106, 167));
             nordicCross(p, r, 6.0 / 16.0, 0.5, 2.0 / 10.0, QColor(254, 204, 0));
         }},
        {QStringLiteral("Turkish.lng"), turkiye},
        {QStringLiteral("Bosanski.lng"), bosnia},
        {QStringLiteral("Slovenien.lng"), slovenia},
        {QStringLiteral("Hrvatski.lng"), croatia},
        {QStringLiteral("Srbski.lng"),
         [](QPainter& p, const QRectF& r) {
             horizontalBands(p, r, {QColor(198, 54, 60), QColor(12, 64, 118), Qt::white});
         }},
        {QStringLiteral("Portugal.lng"), portugal},
        {QStringLiteral("Albanien.lng"), albania},
        {QStringLiteral("Slovak.lng"), slovakia},
        {QStringLiteral("Estonia.lng"),
         [](QPainter& p, const QRectF& r) {
             horizontalBands(p, r, {QColor(0, 114, 206), Qt::black, Qt::white});
         }},
        {QStringLiteral("Poland.lng"),
         [](QPainter& p, const QRectF& r) {
             horizontalBands(p, r, {Qt::white, QColor(220, 20, 60)});
         }},
    };
    return table;
}

} // namespace

bool hasFlag(const QString& fileName) {
    // True exactly when paintFlag would draw something for this name.
    return painters().contains(fileName);
}

void paintFlag(QPainter& painter, const QRectF& rect, const QString& fileName) {
    const auto found = painters().constFind(fileName);
    // An unknown name returns before the painter is touched.
    if (found == painters().constEnd())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setClipRect(rect);
    painter.setPen(Qt::NoPen);
    (*found)(painter, rect);
    painter.restore();
}

QPixmap flagPixmap(const QString& fileName, const QSize& size) {
    QPixmap pixmap(size);
    // The pixmap is filled transparent first, so an unknown name yields a clear pixmap of the
    // given size.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintFlag(painter, QRectF(QPointF(0, 0), QSizeF(size)), fileName);
    return pixmap;
}

} // namespace flags
