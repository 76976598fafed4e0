/*
 * Finds the screen for a window: the screen holding a point, else the primary one, and the pointer
 * or the active window decides which point is used.
 */
#include "platform/ScreenChoice.h"

#include "platform/Workspace.h"

#include <QGuiApplication>
#include <QScreen>

namespace vantor::platform::ScreenChoice {
namespace {

QScreen* primary()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        return screen;
    // Falls back to the first screen; value(0) yields null when there are none.
    return QGuiApplication::screens().value(0);
}

} // namespace

QScreen* at(QPoint point)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Where screens overlap, the first one in Qt's list that contains the point wins.
    for (QScreen* screen : screens) {
        if (screen->geometry().contains(point))
            return screen;
    }
    return primary();
}

QScreen* inUse(const Workspace& workspace, std::optional<QPoint> pointer)
{
    if (pointer)
        return at(*pointer);
    if (const std::optional<QRect> front = workspace.activeWindowGeometry())
        return at(front->center());
    return primary();
}

QScreen* inUse(const Workspace& workspace)
{
    return inUse(workspace, workspace.pointerPosition());
}

} // namespace vantor::platform::ScreenChoice
