#pragma once

#include "panels/PanelViewState.h"

#include <QPointF>
#include <QSizeF>

namespace vantor {

// What the floating panel's view shows: whether it is open, its size, the point it grows out
// of, and how see-through it is. Followed by the view, written by FloatPanelController. Main
// thread only.
// The base is named in full: the QML type registry looks it up by that name.
class FloatPanelState : public vantor::PanelViewState {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the floating panel")
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
    // Fractions of the panel's size (0…1 each) from its top-left corner.
    Q_PROPERTY(QPointF anchor READ anchor NOTIFY anchorChanged)
    Q_PROPERTY(QSizeF size READ size NOTIFY sizeChanged)
    // How much of what lies below shows through the panel (0 solid … 1 most).
    Q_PROPERTY(double transparency READ transparency NOTIFY transparencyChanged)
    // Whether the compositor blurs what lies below the panel.
    Q_PROPERTY(bool blurBehind READ isBlurredBehind NOTIFY blurBehindChanged)
public:
    FloatPanelState(QSizeF size, QObject* session, QObject* parent = nullptr);

    bool isOpen() const { return m_isOpen; }
    QPointF anchor() const { return m_anchor; }
    QSizeF size() const { return m_size; }
    double transparency() const { return m_transparency; }
    bool isBlurredBehind() const { return m_blurBehind; }

    // The motion is settled before isOpen changes, so the view animates with it.
    void setOpen(bool open, bool reducedMotion);
    void setAnchor(QPointF anchor);
    void setSize(QSizeF size);
    void setTransparency(double transparency);
    void setBlurredBehind(bool blurred);

Q_SIGNALS:
    void isOpenChanged();
    void anchorChanged();
    void sizeChanged();
    void transparencyChanged();
    void blurBehindChanged();

private:
    bool m_isOpen = false;
    QPointF m_anchor{0.5, 0.5};
    QSizeF m_size;
    double m_transparency = 1;
    bool m_blurBehind = false;
};

} // namespace vantor
