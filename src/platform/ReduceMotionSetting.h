#pragma once

#include "platform/ReducedMotion.h"

#include <QObject>

using GSettings = struct _GSettings;

namespace vantor::platform {

// The desktop's wish for less motion: on when GNOME's "enable-animations" is switched off.
// Where that setting cannot be read (no GNOME schema installed) motion is never reduced.
// Lives on the main thread; changes arrive through the main event loop.
class ReduceMotionSetting : public QObject, public ReducedMotion {
    Q_OBJECT
public:
    explicit ReduceMotionSetting(QObject* parent = nullptr);
    ~ReduceMotionSetting() override;

    // Whether the setting could be found at all.
    bool isReadable() const { return m_settings != nullptr; }

    // The current value, read from the settings backend at each call.
    bool isOn() const override;

Q_SIGNALS:
    void changed(bool reduceMotion);

private:
    static void forwardChange(GSettings* settings, const char* key, void* self);

    GSettings* m_settings = nullptr;
    unsigned long m_handler = 0;
};

} // namespace vantor::platform
