#include "panels/FloatPanelPlacement.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace vantor::FloatPanelPlacement {
namespace {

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
    if (!std::isfinite(value))
        return 0;
    return std::clamp(value, 0.0, 1.0);
}

} // namespace

QSizeF sizeFor(SettingTypes::PanelSize size, double extraHeight)
{
    const double scale = scaleFor(size);
    return {baseSize.width() * scale, baseSize.height() * scale + extraHeight};
}

Placement place(QPointF pointer, const QRectF& usableArea, QSizeF size)
{
    const double width = std::max(0.0, std::min(usableArea.width() - 2 * edgeMargin, size.width()));
    const double height = std::max(0.0, std::min(usableArea.height() - topMargin - edgeMargin, size.height()));

    // The later bound wins where the two conflict: max before min for the left edge, min
    // before max for the top edge.
    const double left = std::min(std::max(pointer.x() + pointerOffset.x(), usableArea.left() + edgeMargin),
                                 usableArea.right() - width - edgeMargin);
    const double top = std::max(std::min(pointer.y() + pointerOffset.y(), usableArea.bottom() - height - edgeMargin),
                                usableArea.top() + topMargin);

    Placement placement;
    placement.panel = QRectF(left, top, width, height);
    placement.anchor = QPointF(fraction(pointer.x() - left, width), fraction(pointer.y() - top, height));
    const QRectF window = placement.panel.adjusted(-shadowMargin, -shadowMargin, shadowMargin, shadowMargin);
    placement.window = QRect(qRound(window.x()), qRound(window.y()), qRound(window.width()), qRound(window.height()));
    return placement;
}

} // namespace vantor::FloatPanelPlacement
