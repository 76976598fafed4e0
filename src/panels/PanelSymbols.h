#pragma once

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

namespace vantor {

// The small monochrome symbols of the panels (magnifying glass, star, tray, …), drawn here
// because the desktop's icon themes neither have all of them nor agree on their look.
namespace panelSymbols {

// The names that can be drawn.
const QStringList& names();

// `name` drawn in `color` on a transparent square of `size`; a null image for an unknown name.
QImage render(const QString& name, const QSize& size, const QColor& color);

} // namespace panelSymbols
} // namespace vantor
