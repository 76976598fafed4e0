#include "panels/PanelSymbols.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <functional>

namespace vantor::panelSymbols {

namespace {

// Every symbol is drawn in a 24 × 24 box; the painter scales it to the requested size.
constexpr qreal box = 24;

using Draw = std::function<void(QPainter&)>;

QPen stroke(const QColor& color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void strokePath(QPainter& p, const QPainterPath& path, qreal width)
{
    p.strokePath(path, stroke(p.brush().color(), width));
}

QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    return path;
}

QPainterPath starPath()
{
    QPainterPath path;
    const QPointF centre(12, 12.8);
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 == 0 ? 10.2 : 4.4;
        const qreal angle = qDegreesToRadians(-90.0 + 36.0 * i);
        const QPointF point = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

// Cuts `path` out of what was drawn before.
void clear(QPainter& p, const QPainterPath& path)
{
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.fillPath(path, Qt::black);
    p.restore();
}

void clearStroke(QPainter& p, const QPainterPath& path, qreal width)
{
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.strokePath(path, stroke(Qt::black, width));
    p.restore();
}

QPainterPath circle(QPointF centre, qreal radius)
{
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

QPainterPath roundedRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QPainterPath xmarkPath(qreal inset)
{
    QPainterPath path = polyline({{inset, inset}, {box - inset, box - inset}});
    path.addPath(polyline({{box - inset, inset}, {inset, box - inset}}));
    return path;
}

QPainterPath gearPath()
{
    QPainterPath path = circle({12, 12}, 7.6);
    for (int i = 0; i < 8; ++i) {
        QTransform turn;
        turn.translate(12, 12).rotate(45.0 * i);
        path.addPath(turn.map(roundedRect(QRectF(-2.2, -10.8, 4.4, 5), 1)));
    }
    return path.simplified();
}

const QHash<QString, Draw>& drawings()
{
    static const QHash<QString, Draw> table = {
        {QStringLiteral("magnifyingglass"), [](QPainter& p) {
             strokePath(p, circle({10, 10}, 6.6), 2.4);
             strokePath(p, polyline({{15, 15}, {20.5, 20.5}}), 2.8);
         }},
        {QStringLiteral("star"), [](QPainter& p) { strokePath(p, starPath(), 2); }},
        {QStringLiteral("exclamationmark.triangle"), [](QPainter& p) {
             QPainterPath triangle = polyline({{12, 3.5}, {21.5, 20}, {2.5, 20}});
             triangle.closeSubpath();
             strokePath(p, triangle, 2);
             strokePath(p, polyline({{12, 9.5}, {12, 14.2}}), 2.2);
             p.fillPath(circle({12, 17.2}, 1.3), p.brush());
         }},
        {QStringLiteral("star.fill"), [](QPainter& p) {
             p.fillPath(starPath(), p.brush());
             strokePath(p, starPath(), 1.4);
         }},
        {QStringLiteral("xmark"), [](QPainter& p) { strokePath(p, xmarkPath(5.5), 2.6); }},
        {QStringLiteral("xmark.circle.fill"), [](QPainter& p) {
             p.fillPath(circle({12, 12}, 11), p.brush());
             clearStroke(p, xmarkPath(8), 2.2);
         }},
        {QStringLiteral("gearshape"), [](QPainter& p) {
             p.fillPath(gearPath(), p.brush());
             clear(p, circle({12, 12}, 3.4));
         }},
        {QStringLiteral("pause.fill"), [](QPainter& p) {
             p.fillPath(roundedRect(QRectF(6, 4, 4.2, 16), 1.2), p.brush());
             p.fillPath(roundedRect(QRectF(13.8, 4, 4.2, 16), 1.2), p.brush());
         }},
        {QStringLiteral("play.fill"), [](QPainter& p) {
             QPainterPath triangle = polyline({{7, 4}, {19.5, 12}, {7, 20}});
             triangle.closeSubpath();
             p.fillPath(triangle, p.brush());
         }},
        {QStringLiteral("doc.on.clipboard"), [](QPainter& p) {
             strokePath(p, roundedRect(QRectF(5, 4.5, 14, 17), 2.5), 1.9);
             clear(p, roundedRect(QRectF(8, 2, 8, 5), 1.5));
             p.fillPath(roundedRect(QRectF(9, 2.6, 6, 3.6), 1.2), p.brush());
             strokePath(p, polyline({{8.8, 11.5}, {15.2, 11.5}}), 1.7);
             strokePath(p, polyline({{8.8, 15.5}, {13.5, 15.5}}), 1.7);
         }},
        {QStringLiteral("photo"), [](QPainter& p) {
             strokePath(p, roundedRect(QRectF(3, 5, 18, 14), 2.5), 1.9);
             QPainterPath hills = polyline({{4.5, 17.5}, {9.5, 11.5}, {13.5, 15.5}, {15.8, 13.2}, {19.5, 17.5}});
             hills.closeSubpath();
             p.fillPath(hills, p.brush());
             p.fillPath(circle({15.5, 9.2}, 1.7), p.brush());
         }},
        {QStringLiteral("link"), [](QPainter& p) {
             QTransform turn;
             turn.translate(12, 12).rotate(-45);
             strokePath(p, turn.map(roundedRect(QRectF(-10, -3.3, 11.5, 6.6), 3.3)), 2.1);
             strokePath(p, turn.map(roundedRect(QRectF(-1.5, -3.3, 11.5, 6.6), 3.3)), 2.1);
         }},
        {QStringLiteral("doc"), [](QPainter& p) {
             QPainterPath page = polyline({{6, 3}, {14, 3}, {19, 8}, {19, 21}, {6, 21}});
             page.closeSubpath();
             strokePath(p, page, 1.9);
             strokePath(p, polyline({{14, 3}, {14, 8}, {19, 8}}), 1.6);
         }},
        {QStringLiteral("paintpalette"), [](QPainter& p) {
             QPainterPath palette;
             palette.addEllipse(QRectF(2.5, 3.5, 19, 17));
             p.fillPath(palette, p.brush());
             for (const QPointF& dot : {QPointF(8, 8.5), QPointF(13, 7.2), QPointF(17.2, 10), QPointF(7, 13.5)})
                 clear(p, circle(dot, 1.7));
             clear(p, circle({15, 16}, 2.4));
         }},
        {QStringLiteral("chevron.left.forwardslash.chevron.right"), [](QPainter& p) {
             strokePath(p, polyline({{8, 6.5}, {2.5, 12}, {8, 17.5}}), 2.2);
             strokePath(p, polyline({{16, 6.5}, {21.5, 12}, {16, 17.5}}), 2.2);
             strokePath(p, polyline({{13.6, 4.5}, {10.4, 19.5}}), 2.2);
         }},
        {QStringLiteral("arrow.up"), [](QPainter& p) {
             strokePath(p, polyline({{12, 21}, {12, 4}}), 2.8);
             strokePath(p, polyline({{5.5, 10.5}, {12, 4}, {18.5, 10.5}}), 2.8);
         }},
        {QStringLiteral("arrow.down"), [](QPainter& p) {
             strokePath(p, polyline({{12, 3}, {12, 20}}), 2.8);
             strokePath(p, polyline({{5.5, 13.5}, {12, 20}, {18.5, 13.5}}), 2.8);
         }},
        {QStringLiteral("return"), [](QPainter& p) {
             strokePath(p, polyline({{20, 4}, {20, 14}, {5, 14}}), 2.6);
             strokePath(p, polyline({{10, 8.5}, {4.5, 14}, {10, 19.5}}), 2.6);
         }},
        {QStringLiteral("tray"), [](QPainter& p) {
             QPainterPath tray = polyline({{3, 13}, {5.5, 5}, {18.5, 5}, {21, 13}, {21, 20}, {3, 20}});
             tray.closeSubpath();
             strokePath(p, tray, 1.9);
             strokePath(p, polyline({{3, 13}, {8.5, 13}, {10, 16}, {14, 16}, {15.5, 13}, {21, 13}}), 1.9);
         }},
        // the first-run walkthrough
        {QStringLiteral("hand.wave"), [](QPainter& p) {
             QPainterPath hand = roundedRect(QRectF(6, 10, 12, 11), 4);
             for (const qreal x : {6.0, 9.2, 12.4, 15.6})
                 hand.addPath(roundedRect(QRectF(x, x == 6.0 || x == 15.6 ? 5.5 : 3, 2.8, 10), 1.4));
             QTransform thumb;
             thumb.translate(6.5, 15).rotate(40);
             hand.addPath(thumb.map(roundedRect(QRectF(-1.4, -7, 2.8, 8), 1.4)));
             p.fillPath(hand.simplified(), p.brush());
         }},
        {QStringLiteral("lock.shield.fill"), [](QPainter& p) {
             QPainterPath shield;
             shield.moveTo(12, 2);
             shield.cubicTo(15, 3.8, 18, 4.5, 20.5, 4.5);
             shield.cubicTo(20.5, 13, 18, 18.5, 12, 22);
             shield.cubicTo(6, 18.5, 3.5, 13, 3.5, 4.5);
             shield.cubicTo(6, 4.5, 9, 3.8, 12, 2);
             p.fillPath(shield, p.brush());
             clear(p, roundedRect(QRectF(8.5, 11, 7, 6), 1.2));
             clearStroke(p, polyline({{9.8, 11}, {9.8, 9.2}, {14.2, 9.2}, {14.2, 11}}), 1.6);
         }},
        {QStringLiteral("menubar.rectangle"), [](QPainter& p) {
             strokePath(p, roundedRect(QRectF(2.5, 4, 19, 16), 2.5), 1.9);
             p.fillPath(roundedRect(QRectF(2.5, 4, 19, 4.5), 1.5), p.brush());
         }},
        {QStringLiteral("cursorarrow.rays"), [](QPainter& p) {
             QPainterPath arrow = polyline({{9, 8}, {19, 13}, {14.5, 14.5}, {12.5, 19.5}});
             arrow.closeSubpath();
             p.fillPath(arrow, p.brush());
             for (const QLineF& ray : {QLineF(6, 2.5, 6, 5), QLineF(2.5, 6, 5, 6), QLineF(2.8, 2.8, 4.3, 4.3),
                                       QLineF(9.2, 2.8, 7.8, 4.3), QLineF(2.8, 9.2, 4.3, 7.8)})
                 strokePath(p, polyline({ray.p1(), ray.p2()}), 1.6);
         }},
        {QStringLiteral("checkmark"), [](QPainter& p) {
             strokePath(p, polyline({{4.5, 12.5}, {9.5, 17.5}, {19.5, 6.5}}), 3);
         }},
        {QStringLiteral("tray.and.arrow.down"), [](QPainter& p) {
             QPainterPath tray = polyline({{3, 14}, {3, 20}, {21, 20}, {21, 14}});
             strokePath(p, tray, 1.9);
             strokePath(p, polyline({{3, 14}, {8.5, 14}, {10, 16.5}, {14, 16.5}, {15.5, 14}, {21, 14}}), 1.9);
             strokePath(p, polyline({{12, 2.5}, {12, 11}}), 2);
             strokePath(p, polyline({{8.5, 7.5}, {12, 11}, {15.5, 7.5}}), 2);
         }},
    };
    return table;
}

} // namespace

const QStringList& names()
{
    static const QStringList list = drawings().keys();
    return list;
}

QImage render(const QString& name, const QSize& size, const QColor& color)
{
    const auto drawing = drawings().constFind(name);
    if (drawing == drawings().cend() || size.isEmpty())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size.width() / box, size.height() / box);
    painter.setPen(Qt::NoPen);
    // Drawn opaque first: overlapping strokes and cut-outs must not show through each other.
    QColor opaque = color;
    opaque.setAlpha(255);
    painter.setBrush(opaque);
    (*drawing)(painter);
    painter.end();
    if (color.alpha() == 255)
        return image;
    QImage faded(size, QImage::Format_ARGB32_Premultiplied);
    faded.fill(Qt::transparent);
    QPainter fader(&faded);
    fader.setOpacity(color.alphaF());
    fader.drawImage(0, 0, image);
    return faded;
}

} // namespace vantor::panelSymbols
