#pragma once

#include "platform/ReduceMotionSetting.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace vantor {

// The desktop's reduce-motion setting as the views see it (through Design.reduceMotion).
class MotionSettings : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
public:
    explicit MotionSettings(QObject* parent = nullptr);

    bool reduceMotion() const { return m_setting.isOn(); }

Q_SIGNALS:
    void reduceMotionChanged();

private:
    platform::ReduceMotionSetting m_setting;
};

} // namespace vantor
