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
    // What a click on the toast does, as its label; empty when the toast is only a notice.
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY actionLabelChanged)
    Q_PROPERTY(bool isVisible READ isVisible NOTIFY isVisibleChanged)
    // Whether the latest change of isVisible is played with the reduced motion.
    Q_PROPERTY(bool reducedMotion READ reducedMotion NOTIFY reducedMotionChanged)
public:
    using QObject::QObject;

    QString message() const { return m_message; }
    QString actionLabel() const { return m_actionLabel; }
    bool isVisible() const { return m_isVisible; }
    bool reducedMotion() const { return m_reducedMotion; }

    void setMessage(const QString& message);
    void setActionLabel(const QString& label);
    // The view's click on a toast that offers an action.
    Q_INVOKABLE void triggerAction();
    // The motion is settled before the visibility changes, so the view animates with it.
    void setVisible(bool visible, bool reducedMotion);

Q_SIGNALS:
    void messageChanged();
    void actionLabelChanged();
    void actionTriggered();
    void isVisibleChanged();
    void reducedMotionChanged();

private:
    QString m_message;
    QString m_actionLabel;
    bool m_isVisible = false;
    bool m_reducedMotion = false;
};

} // namespace vantor
