#include "platform/wayland/WaylandWindowEffects.h"

#include "common/Log.h"
#include "platform/wayland/SwayIpc.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJsonObject>
#include <QWindow>

#include <utility>

namespace vantor::platform {
namespace {

// Qt takes an empty mask for "no mask", which takes every click: a region outside the
// window takes none.
const QRegion noInput(-1, -1, 1, 1);

} // namespace

WaylandWindowEffects::WaylandWindowEffects(std::unique_ptr<SwayIpc> sway, QObject* parent)
    : QObject(parent), m_sway(std::move(sway))
{
    if (m_sway)
        followSway();
}

WaylandWindowEffects::~WaylandWindowEffects() = default;

void WaylandWindowEffects::followSway()
{
    if (!m_sway->watchWindows()) {
        qCWarning(lcPlatform) << "sway reports no window events: the compositor places the panels";
        return;
    }
    connect(m_sway.get(), &SwayIpc::windowChanged, this, [this](const QString& change, const QJsonObject& container) {
        Surface* surface = surfaceOf(container.value(QStringLiteral("pid")).toInteger(),
                                     container.value(QStringLiteral("name")).toString());
        if (surface == nullptr)
            return;
        // A new window has no title yet; it floats once the rule for its title applied, and
        // only a floating window can be moved.
        if (change == QStringLiteral("floating")) {
            surface->container = container.value(QStringLiteral("id")).toInteger();
            move(*surface);
        } else if (change == QStringLiteral("close")) {
            surface->container.reset();
        }
    });
}

void WaylandWindowEffects::makeSurface(QWindow& window, SurfaceLevel, SurfaceRole role)
{
    // Stacking is the compositor's: without layer-shell a client has no say in it.
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
    if (role == SurfaceRole::Notice)
        flags |= Qt::WindowDoesNotAcceptFocus;
    window.setFlags(flags);
    m_surfaces.insert(&window, Surface{&window, role, std::nullopt, std::nullopt});
    window.installEventFilter(this);
    connect(&window, &QObject::destroyed, this, [this, gone = &window] { m_surfaces.remove(gone); });
}

bool WaylandWindowEffects::eventFilter(QObject* watched, QEvent* event)
{
    // Sent before the window's surface is made: the rules are in place when it maps.
    if (event->type() == QEvent::Show) {
        const auto found = m_surfaces.constFind(static_cast<const QWindow*>(watched));
        if (found != m_surfaces.cend())
            addRules(*found);
    }
    return false;
}

QString WaylandWindowEffects::criteria(const QWindow& window) const
{
    return QStringLiteral("[pid=%1 title=%2]")
        .arg(QCoreApplication::applicationPid())
        .arg(SwayIpc::exactly(window.title()));
}

void WaylandWindowEffects::addRules(const Surface& surface)
{
    if (!m_sway || surface.window == nullptr || m_ruledTitles.contains(surface.window->title()))
        return;
    const QString match = criteria(*surface.window);
    // Quoted: unquoted, sway splits the rule at its commas and runs all but the first at once,
    // on whatever has the focus ("Only views can have borders"), failing the whole command.
    QString rules = QStringLiteral("for_window %1 \"floating enable, border none, sticky enable\"").arg(match);
    if (surface.role == SurfaceRole::Notice)
        rules += QStringLiteral("; no_focus %1").arg(match);
    if (m_sway->runCommand(rules))
        m_ruledTitles.insert(surface.window->title());
}

WaylandWindowEffects::Surface* WaylandWindowEffects::surfaceOf(qint64 pid, const QString& title)
{
    if (pid != QCoreApplication::applicationPid())
        return nullptr;
    for (Surface& surface : m_surfaces) {
        if (surface.window != nullptr && surface.window->title() == title)
            return &surface;
    }
    return nullptr;
}

void WaylandWindowEffects::place(QWindow& window, const QRect& geometry)
{
    // The size applies; the position only where the compositor is asked to move it.
    window.setGeometry(geometry);
    const auto found = m_surfaces.find(&window);
    if (found == m_surfaces.end())
        return;
    found->geometry = geometry;
    move(*found);
}

void WaylandWindowEffects::move(const Surface& surface)
{
    if (!m_sway || !surface.container || !surface.geometry)
        return;
    m_sway->runCommand(QStringLiteral("[con_id=%1] move absolute position %2 %3")
                           .arg(*surface.container)
                           .arg(surface.geometry->x())
                           .arg(surface.geometry->y()));
}

bool WaylandWindowEffects::showOutOfSight(QWindow&, QSize)
{
    // No place is out of sight: the compositor shows every mapped window on an output.
    return false;
}

bool WaylandWindowEffects::compositorActive(const QWindow&) const
{
    // A Wayland compositor always blends translucent surfaces.
    return true;
}

void WaylandWindowEffects::setInputShape(QWindow& window, const QRegion& region)
{
    // Qt's Wayland windows take their mask as the surface's input region.
    window.setMask(region.isEmpty() ? noInput : region);
}

bool WaylandWindowEffects::blurBehindAvailable(const QWindow&) const
{
    return false;
}

void WaylandWindowEffects::setBlurBehind(QWindow&, const QRegion&) {}

bool WaylandWindowEffects::grabKeyboard(QWindow& window)
{
    // The keys come with the focus, which the compositor gives a new window as it maps.
    if (!window.isExposed())
        return false;
    if (window.isActive())
        return true;
    window.requestActivate();
    return false;
}

void WaylandWindowEffects::releaseKeyboard(QWindow&)
{
    // The focus goes back as the window is hidden.
}

} // namespace vantor::platform
