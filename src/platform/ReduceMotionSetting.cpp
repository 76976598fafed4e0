#include "platform/ReduceMotionSetting.h"

// GLib names a struct member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")

namespace vantor::platform {
namespace {

constexpr const char* schemaId = "org.gnome.desktop.interface";
constexpr const char* animationsKey = "enable-animations";

// Looked up without g_settings_new, which aborts the process for a schema that is missing.
GSettings* openInterfaceSettings()
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (source == nullptr)
        return nullptr;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaId, TRUE);
    if (schema == nullptr)
        return nullptr;
    GSettings* settings = nullptr;
    if (g_settings_schema_has_key(schema, animationsKey))
        settings = g_settings_new_full(schema, nullptr, nullptr);
    g_settings_schema_unref(schema);
    return settings;
}

} // namespace

ReduceMotionSetting::ReduceMotionSetting(QObject* parent)
    : QObject(parent), m_settings(openInterfaceSettings())
{
    if (m_settings == nullptr)
        return;
    m_handler = g_signal_connect(m_settings, "changed::enable-animations", G_CALLBACK(&forwardChange), this);
    // GSettings announces changes only for keys that were read once.
    isOn();
}

ReduceMotionSetting::~ReduceMotionSetting()
{
    if (m_settings == nullptr)
        return;
    g_signal_handler_disconnect(m_settings, m_handler);
    g_object_unref(m_settings);
}

bool ReduceMotionSetting::isOn() const
{
    return m_settings != nullptr && g_settings_get_boolean(m_settings, animationsKey) == FALSE;
}

void ReduceMotionSetting::forwardChange(GSettings*, const char*, void* self)
{
    auto* setting = static_cast<ReduceMotionSetting*>(self);
    Q_EMIT setting->changed(setting->isOn());
}

} // namespace vantor::platform
