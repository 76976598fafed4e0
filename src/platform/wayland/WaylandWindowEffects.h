#pragma once

#include "platform/WindowEffects.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSet>

#include <memory>
#include <optional>

namespace vantor::platform {

class SwayIpc;

// Window effects on Wayland, for ordinary windows of Qt's Wayland platform. A client can
// neither place its windows nor keep the focus off them there: a panel takes the keyboard
// focus while it is open and reads its keys itself; the compositor gives it back to the
// previous window when the panel goes. On sway the compositor is asked through its IPC
// socket to float the surfaces, keep the focus off notices and move them where placed;
// elsewhere the compositor places them. Every window of this program has the same app_id,
// so sway tells them apart by process and title: each surface keeps one title.
class WaylandWindowEffects final : public QObject, public WindowEffects {
    Q_OBJECT
public:
    // Without `sway` the compositor places the surfaces.
    explicit WaylandWindowEffects(std::unique_ptr<SwayIpc> sway = nullptr, QObject* parent = nullptr);
    ~WaylandWindowEffects() override;

    void makeSurface(QWindow& window, SurfaceLevel level, SurfaceRole role) override;
    void place(QWindow& window, const QRect& geometry) override;
    bool showOutOfSight(QWindow& window, QSize size) override;
    bool compositorActive(const QWindow& window) const override;
    void setInputShape(QWindow& window, const QRegion& region) override;
    bool blurBehindAvailable(const QWindow& window) const override;
    void setBlurBehind(QWindow& window, const QRegion& region) override;
    bool grabKeyboard(QWindow& window) override;
    void releaseKeyboard(QWindow& window) override;

private:
    struct Surface {
        QPointer<QWindow> window;
        SurfaceRole role = SurfaceRole::Panel;
        // Where it was last placed, and sway's id of its window while mapped.
        std::optional<QRect> geometry;
        std::optional<qint64> container;
    };

    bool eventFilter(QObject* watched, QEvent* event) override;
    // The rules sway applies whenever the surface's window maps: float it without border on
    // every workspace, and for a notice, never focus it.
    void addRules(const Surface& surface);
    QString criteria(const QWindow& window) const;
    void followSway();
    Surface* surfaceOf(qint64 pid, const QString& title);
    void move(const Surface& surface);

    std::unique_ptr<SwayIpc> m_sway;
    QHash<const QWindow*, Surface> m_surfaces;
    // The titles whose rules sway holds: sway keeps rules for the whole session.
    QSet<QString> m_ruledTitles;
};

} // namespace vantor::platform
