#pragma once

#include <QtGlobal>

namespace vantor::platform {

// A window as the window system names it. Only the backend that handed it out knows what it
// stands for: the application compares handles and gives them back, nothing more. A handle
// made by default names no window.
class WindowHandle {
public:
    constexpr WindowHandle() = default;
    // For backends, and for tests that stand in for the windows of other programs.
    constexpr explicit WindowHandle(quint64 value) : m_value(value) {}

    constexpr bool isNull() const { return m_value == 0; }
    // The backend's own name for the window.
    constexpr quint64 value() const { return m_value; }

    constexpr bool operator==(const WindowHandle&) const = default;

private:
    quint64 m_value = 0;
};

} // namespace vantor::platform
