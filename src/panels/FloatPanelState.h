#pragma once

#include <QObject>
#include <QPointF>
#include <QSizeF>

namespace vantor {

// What the floating panel's view shows: whether it is open, its size, and the point it grows
// out of. Followed by the view, written by FloatPanelController. Main thread only.
class FloatPanelState : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
    // Fractions of the panel's size (0…1 each) from its top-left corner.
    Q_PROPERTY(QPointF anchor READ anchor NOTIFY anchorChanged)
    Q_PROPERTY(QSizeF size READ size NOTIFY sizeChanged)
    // Whether the latest change of isOpen is played with the reduced motion.
    Q_PROPERTY(bool reducedMotion READ reducedMotion NOTIFY reducedMotionChanged)
public:
    explicit FloatPanelState(QSizeF size, QObject* parent = nullptr);

    bool isOpen() const { return m_isOpen; }
    QPointF anchor() const { return m_anchor; }
    QSizeF size() const { return m_size; }
    bool reducedMotion() const { return m_reducedMotion; }

    // The motion is settled before isOpen changes, so the view animates with it.
    void setOpen(bool open, bool reducedMotion);
    void setAnchor(QPointF anchor);
    void setSize(QSizeF size);

Q_SIGNALS:
    void isOpenChanged();
    void anchorChanged();
    void sizeChanged();
    void reducedMotionChanged();

private:
    bool m_isOpen = false;
    QPointF m_anchor{0.5, 0.5};
    QSizeF m_size;
    bool m_reducedMotion = false;
};

} // namespace vantor
