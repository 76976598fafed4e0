/*
 * Computes the floating panel's size and where it sits on a screen. sizeFor scales the base size
 * by the size setting. place and centredOn shrink that size to fit the usable area less its
 * margins, then clamp the top-left corner so the margins hold. placed then grows the result by the
 * shadow margin into a whole-pixel window rectangle, and centred is centredOn at the middle of the
 * usable area.
 */
#include "panels/FloatPanelPlacement.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace vantor::FloatPanelPlacement {
namespace {

// Medium, and any value not listed, falls through to a scale of 1.0.
double scaleFor(SettingTypes::PanelSize size)
{
    switch (size) {
    case SettingTypes::PanelSize::Small:
        return 0.9;
    case SettingTypes::PanelSize::Large:
        return 1.15;
    case SettingTypes::PanelSize::Medium:
        break;
    }
    return 1.0;
}

// Where the pointer lies along the panel, kept to 0…1; an empty panel gives 0.
double fraction(double offset, double length)
{
    const double value = offset / length;
    // A zero length gives 0/0 or x/0, which is not finite.
    if (!std::isfinite(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

// The panel's size, shrunk where the usable area leaves no room for the margins.
QSizeF fitted(const QRectF& usableArea, QSizeF size)
{
    // E.g. a usable area 300 wide cuts the width to min(300 − 24, 400) = 276; the height leaves
    // room for the top and bottom margins, and neither size drops below 0.
    return {std::max(0.0, std::min(usableArea.width() - 2 * edgeMargin, size.width())),
            std::max(0.0, std::min(usableArea.height() - topMargin - edgeMargin, size.height()))};
}

Placement placed(const QRectF& panel, QPointF anchor)
{
    Placement placement;
    placement.panel = panel;
    placement.anchor = anchor;
    const QRectF window = panel.adjusted(-shadowMargin, -shadowMargin, shadowMargin, shadowMargin);
    // Each coordinate is rounded on its own, e.g. a panel at (60, 214) sized 400×380 gives the
    // window (−20, 134) sized 560×540.
    placement.window = QRect(qRound(window.x()), qRound(window.y()), qRound(window.width()), qRound(window.height()));
    return placement;
}

} // namespace

QSizeF sizeFor(SettingTypes::PanelSize size, double extraHeight)
{
    const double scale = scaleFor(size);
    return {baseSize.width() * scale, baseSize.height() * scale + extraHeight};
}

Placement place(QPointF pointer, const QRectF& usableArea, QSizeF size)
{
    const QSizeF fit = fitted(usableArea, size);
    const double width = fit.width();
    const double height = fit.height();

    // The later bound wins where the two conflict: max before min for the left edge, min
    // before max for the top edge.
    const double left = std::min(std::max(pointer.x() + pointerOffset.x(), usableArea.left() + edgeMargin),
                                 usableArea.right() - width - edgeMargin);
    const double top = std::max(std::min(pointer.y() + pointerOffset.y(), usableArea.bottom() - height - edgeMargin),
                                usableArea.top() + topMargin);

    // E.g. pointer (100, 200) on a 1920×1080 area at the origin with size 400×380: left = 60, top
    // = 214, anchor = (0.1, 0), the y fraction clamped since the pointer lies above the panel's
    // top.
    return placed(QRectF(left, top, width, height),
                  QPointF(fraction(pointer.x() - left, width), fraction(pointer.y() - top, height)));
}

Placement centred(const QRectF& usableArea, QSizeF size)
{
    return centredOn(usableArea.center(), usableArea, size);
}

Placement centredOn(QPointF centre, const QRectF& usableArea, QSizeF size)
{
    const QSizeF fit = fitted(usableArea, size);
    const double left = std::min(std::max(centre.x() - fit.width() / 2, usableArea.left() + edgeMargin),
                                 usableArea.right() - fit.width() - edgeMargin);
    const double top = std::max(std::min(centre.y() - fit.height() / 2, usableArea.bottom() - fit.height() - edgeMargin),
                                usableArea.top() + topMargin);
    // The anchor stays at the centre even where clamping moved the panel off `centre`.
    return placed(QRectF(QPointF(left, top), fit), QPointF(0.5, 0.5));
}

} // namespace vantor::FloatPanelPlacement
