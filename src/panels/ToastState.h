#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace vantor {

// What the toast view shows: followed by the view, written by ToastController.
class ToastState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the toasts")
    Q_PROPERTY(QString message READ message NOTIFY messageChanged)
    Q_PROPERTY(bool isVisible READ isVisible NOTIFY isVisibleChanged)
    // Whether the latest change of isVisible is played with the reduced motion.
    Q_PROPERTY(bool reducedMotion READ reducedMotion NOTIFY reducedMotionChanged)
public:
    using QObject::QObject;

    QString message() const { return m_message; }
    bool isVisible() const { return m_isVisible; }
    bool reducedMotion() const { return m_reducedMotion; }

    void setMessage(const QString& message);
    // The motion is settled before the visibility changes, so the view animates with it.
    void setVisible(bool visible, bool reducedMotion);

Q_SIGNALS:
    void messageChanged();
    void isVisibleChanged();
    void reducedMotionChanged();

private:
    QString m_message;
    bool m_isVisible = false;
    bool m_reducedMotion = false;
};

} // namespace vantor
