#pragma once

#include <mutex>
#include <utility>

namespace vantor {

// A value shared between threads; every read and write takes the box's lock.
template <typename Value>
class Locked {
public:
    explicit Locked(Value value = Value{}) : m_value(std::move(value)) {}
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;

    Value get() const
    {
        std::lock_guard guard(m_lock);
        return m_value;
    }

    void set(Value value)
    {
        std::lock_guard guard(m_lock);
        m_value = std::move(value);
    }

    // Runs `change` on the value under the lock, for read-modify-write steps that must be
    // one step; returns what `change` returns.
    template <typename Change>
    auto with(Change&& change)
    {
        std::lock_guard guard(m_lock);
        return std::forward<Change>(change)(m_value);
    }

private:
    mutable std::mutex m_lock;
    Value m_value;
};

} // namespace vantor
