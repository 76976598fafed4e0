#include "panels/OverlayWindow.h"
#include "common/Log.h"

#include "ViewModule.h"

#include <QLoggingCategory>
#include <QPainterPath>
#include <QClipboard>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSurfaceFormat>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>
#include <utility>

Q_IMPORT_QML_PLUGIN(VantorPlugin)

namespace vantor {
namespace {


const QString moduleUrl = QStringLiteral("qrc:/qt/qml/Vantor/%1.qml");

QRegion roundedRegion(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return QRegion(path.toFillPolygon().toPolygon());
}

} // namespace

OverlayWindow::OverlayWindow(QQmlEngine& engine, platform::WindowEffects& effects, Level level, Role role)
    : QQuickView(&engine, nullptr), m_effects(effects)
{
    useViewModule(engine);
    m_effects.makeSurface(*this, level, role);
    setResizeMode(QQuickView::SizeRootObjectToView);
    // An alpha channel always, whether a compositor runs or not: Qt Quick settles its GL
    // surface for it with the first frame, and a surface made opaque for a window with an
    // alpha channel shows nothing. Without a compositor the window is cut to the drawn part
    // instead, whose pixels the view paints itself.
    QSurfaceFormat surface = format();
    surface.setAlphaBufferSize(8);
    setFormat(surface);
    setColor(Qt::transparent);

    // frameSwapped comes from the render thread; the shape is set on this one.
    connect(this, &QQuickWindow::frameSwapped, this, [this] {
        if (m_inputShapePending) {
            m_inputShapePending = false;
            applyInputShape();
        }
    }, Qt::QueuedConnection);
    connect(this, &QQuickWindow::widthChanged, this, &OverlayWindow::updateShapes);
    connect(this, &QQuickWindow::heightChanged, this, &OverlayWindow::updateShapes);
}

OverlayWindow::~OverlayWindow() = default;

bool OverlayWindow::loadView(const QString& name, const QVariantMap& initialProperties)
{
    return loadSource(QUrl(moduleUrl.arg(name)), initialProperties);
}

// Qt's text fields re-read the clipboard on every change of it to know whether they could
// paste, on the main thread, and Qt's clipboard reads block for seconds while the owner does
// not answer. Vantor reads the clipboard on a thread of its own and never through QClipboard,
// so nothing in it needs these notifications. Pasting into a field still works.
void OverlayWindow::stopClipboardWatchers()
{
    QObject::disconnect(QGuiApplication::clipboard(), &QClipboard::dataChanged, nullptr, nullptr);
}

bool OverlayWindow::loadSource(const QUrl& source, const QVariantMap& initialProperties)
{
    setInitialProperties(initialProperties);
    setSource(source);
    stopClipboardWatchers();
    if (status() != QQuickView::Ready) {
        for (const QQmlError& error : errors())
            qCWarning(lcPanels).noquote() << error.toString();
        return false;
    }
    followVisibleShape();
    updateShapes();
    return true;
}

void OverlayWindow::place(const QRect& geometry)
{
    m_effects.place(*this, geometry);
}

void OverlayWindow::warmUp(QSize size, std::function<bool()> stillUnused)
{
    auto firstFrame = std::make_shared<QMetaObject::Connection>();
    *firstFrame = connect(
        this, &QQuickWindow::frameSwapped, this,
        [this, firstFrame, stillUnused = std::move(stillUnused)] {
            disconnect(*firstFrame);
            if (stillUnused())
                hide();
        },
        Qt::QueuedConnection);
    if (!m_effects.showOutOfSight(*this, size))
        disconnect(*firstFrame);
}

void OverlayWindow::setIgnoresMouseEvents(bool ignore)
{
    m_ignoresMouse = ignore;
    updateShapes();
}

QRegion OverlayWindow::visibleRegion() const
{
    const QRect window(QPoint(0, 0), size());
    const QQuickItem* root = rootObject();
    // A view that did not load draws nothing, so nothing of the window may take a click.
    if (root == nullptr)
        return {};
    const QVariant rect = root->property("visibleRect");
    if (!rect.isValid())
        return window;
    const qreal radius = root->property("visibleRadius").toReal();
    return roundedRegion(rect.toRectF(), radius).intersected(window);
}

QRegion OverlayWindow::inputRegion() const
{
    return m_ignoresMouse ? QRegion() : visibleRegion();
}

void OverlayWindow::showEvent(QShowEvent* event)
{
    // The native window exists but is not mapped yet: settle the look before the first frame.
    m_translucent = m_effects.compositorActive(*this);
    const bool wasBlurred = std::exchange(m_blurred, m_blurWanted && m_translucent && m_effects.blurBehindAvailable(*this));
    stopClipboardWatchers();
    m_appliedMask.reset();
    m_appliedInput.reset();
    if (wasBlurred && !m_blurred)
        m_effects.setBlurBehind(*this, QRegion());
    m_appliedBlur.reset();
    updateShapes();
    // A reparenting window manager takes the input shape over to its frame only when it
    // changes after the window is managed, so it is set again after the first frame.
    m_inputShapePending = true;
    QQuickView::showEvent(event);
}

void OverlayWindow::followVisibleShape()
{
    QQuickItem* root = rootObject();
    if (root == nullptr)
        return;
    const QMetaObject* meta = root->metaObject();
    const int slot = metaObject()->indexOfSlot("updateShapes()");
    for (const char* name : {"visibleRect", "visibleRadius"}) {
        const int index = meta->indexOfProperty(name);
        if (index >= 0 && meta->property(index).hasNotifySignal())
            connect(root, meta->property(index).notifySignal(), this, metaObject()->method(slot));
    }
}

void OverlayWindow::updateShapes()
{
    const QRegion visible = visibleRegion();
    // Qt takes an empty mask for "no mask"; keep the last one rather than show everything.
    const QRegion mask = m_translucent ? QRegion() : visible;
    if (m_appliedMask != mask && (m_translucent || !mask.isEmpty())) {
        setMask(mask);
        m_appliedMask = mask;
    }
    if (handle() != nullptr && m_appliedInput != inputRegion())
        applyInputShape();
    if (handle() != nullptr && m_blurred && m_appliedBlur != visible) {
        m_effects.setBlurBehind(*this, visible);
        m_appliedBlur = visible;
    }
}

void OverlayWindow::applyInputShape()
{
    if (handle() == nullptr)
        return;
    const QRegion input = inputRegion();
    m_effects.setInputShape(*this, input);
    m_appliedInput = input;
}

} // namespace vantor
