#pragma once

#include "platform/KeyInjector.h"

#include <QList>

namespace vantor::platform {

// A key injector that types nothing and records what it was asked to type.
class FakeKeyInjector final : public KeyInjector {
public:
    struct Paste {
        std::optional<qint64> pid;
        bool terminal = false;
        bool operator==(const Paste&) const = default;
    };

    // Initially true.
    void setCanInject(bool can) { m_canInject = can; }
    // Every paste keystroke asked for, in order (also those asked for while it could not).
    const QList<Paste>& pastes() const { return m_pastes; }

    bool canInject() const override { return m_canInject; }
    bool sendPaste(std::optional<qint64> pid, bool terminal) override
    {
        m_pastes.append({pid, terminal});
        return m_canInject;
    }

private:
    bool m_canInject = true;
    QList<Paste> m_pastes;
};

} // namespace vantor::platform
