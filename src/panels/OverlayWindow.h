#pragma once

#include "platform/WindowEffects.h"

#include <QQuickView>
#include <QRegion>
#include <QVariantMap>

#include <functional>
#include <optional>

class QQmlEngine;

namespace vantor {

// The window of every panel-like surface (toasts, the floating and the top-edge panel): a
// Qt Quick window that the window effects make a panel surface, one that stays on top and
// never takes the active-window role from the front application. Keyboard input, where a
// panel needs it, comes through a keyboard grab of its owner.
//
// The view's root item may declare `visibleRect` (rect) and `visibleRadius` (real): the drawn
// part of the window. Only that part takes clicks; elsewhere they reach the window below.
// Where a compositor runs the rest is see-through; without one translucent pixels would show
// black, so the window is then cut to the drawn part (and the view paints that part opaque).
// A window may ask for what lies below its drawn part to be blurred.
class OverlayWindow : public QQuickView {
    Q_OBJECT
public:
    using Level = platform::SurfaceLevel;
    using Role = platform::SurfaceRole;

    OverlayWindow(QQmlEngine& engine, platform::WindowEffects& effects, Level level, Role role = Role::Panel);
    ~OverlayWindow() override;

    // Loads a view of the Vantor QML module, e.g. "Toast". False (and logged) on errors.
    bool loadView(const QString& name, const QVariantMap& initialProperties = {});
    // Loads any QML file as the view, e.g. one of a test.
    bool loadSource(const QUrl& source, const QVariantMap& initialProperties = {});

    // Puts the window at `geometry` (global coordinates), as the window system allows.
    void place(const QRect& geometry);

    // A window's first showing sets up its graphics and draws the whole view, which takes
    // longer than a user waits. Shows it once out of sight at `size` and takes it off the
    // screen after its first frame, unless `stillUnused` says it is needed by then. Does
    // nothing where the window system cannot show it out of sight.
    void warmUp(QSize size, std::function<bool()> stillUnused);

    // Lets every click through, also on the drawn part.
    void setIgnoresMouseEvents(bool ignore);
    bool ignoresMouseEvents() const { return m_ignoresMouse; }

    // Whether the latest show found a compositor and so left the undrawn part see-through.
    bool isTranslucent() const { return m_translucent; }

    // Asks the compositor to blur what lies below the drawn part, where it can; taken up at
    // the next show.
    void setBlurBehind(bool wanted) { m_blurWanted = wanted; }
    // Whether the latest show found the blur and asked for it.
    bool isBlurred() const { return m_blurred; }

    // The drawn part in window coordinates: the whole window unless the view says otherwise,
    // nothing without a view.
    QRegion visibleRegion() const;
    // The part that takes clicks.
    QRegion inputRegion() const;

    // Keeps text fields from reading the clipboard whenever it changes (see the .cpp); done
    // after every load and show, since fields made later watch it again.
    static void stopClipboardWatchers();

protected:
    void showEvent(QShowEvent* event) override;

private:
    Q_SLOT void updateShapes();
    void followVisibleShape();
    void applyInputShape();

    platform::WindowEffects& m_effects;
    bool m_ignoresMouse = false;
    bool m_translucent = false;
    bool m_blurWanted = false;
    bool m_blurred = false;
    std::optional<QRegion> m_appliedBlur;
    // Set by every show: the input shape is applied again once the window has drawn.
    bool m_inputShapePending = false;
    std::optional<QRegion> m_appliedInput;
    std::optional<QRegion> m_appliedMask;
};

} // namespace vantor
