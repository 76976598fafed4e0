#include "MotionSettings.h"

namespace vantor {

MotionSettings::MotionSettings(QObject* parent) : QObject(parent)
{
    connect(&m_setting, &platform::ReduceMotionSetting::changed, this, &MotionSettings::reduceMotionChanged);
}

} // namespace vantor
