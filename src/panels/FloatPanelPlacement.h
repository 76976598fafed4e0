#pragma once

#include "settings/SettingTypes.h"

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSizeF>

namespace vantor {

// Where the floating panel goes for a pointer position. Screen coordinates as Qt has them:
// origin at the top left, y growing downwards.
namespace FloatPanelPlacement {

// Transparent border around the drawn panel that holds its shadow.
inline constexpr int shadowMargin = 80;
// Least distance from the left, right and bottom edges of the usable screen area.
inline constexpr int edgeMargin = 12;
// Least distance from the top edge of the usable screen area.
inline constexpr int topMargin = 44;
// The panel's top-left corner lies this far left of and below the pointer when room allows.
inline constexpr QPointF pointerOffset{-40, 14};

inline constexpr QSizeF baseSize{400, 380};

// The panel's size before it is fitted to a screen: `extraHeight` is added to the height
// after scaling.
QSizeF sizeFor(SettingTypes::PanelSize size, double extraHeight);

struct Placement {
    // The drawn panel.
    QRectF panel;
    // The pointer's place on the panel as a fraction of its size (0…1 each, from the top
    // left): the point the panel grows out of.
    QPointF anchor;
    // The window: the panel with the shadow margin on every side, in whole pixels.
    QRect window;

    bool operator==(const Placement&) const = default;
};

// Fits a panel of `size` near `pointer` inside `usableArea` (the screen without panels and
// docks). Where the panel cannot keep every margin, the top margin wins over the bottom one
// and the right over the left.
Placement place(QPointF pointer, const QRectF& usableArea, QSizeF size);

// Where the pointer is not known: a panel of `size` in the middle of `usableArea`, growing out
// of its own centre, with the same margins.
Placement centred(const QRectF& usableArea, QSizeF size);
// The same around `centre` (the middle of the window in front), moved inside the margins.
Placement centredOn(QPointF centre, const QRectF& usableArea, QSizeF size);

} // namespace FloatPanelPlacement
} // namespace vantor
