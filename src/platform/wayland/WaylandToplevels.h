#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

struct wl_array;
struct wl_seat;
struct zwlr_foreign_toplevel_handle_v1;
struct zwlr_foreign_toplevel_manager_v1;

namespace vantor::platform {

// The compositor's windows as wlr-foreign-toplevel-management tells them: their app_id and
// title and which one is activated. Each gets a number of its own that is never reused, so
// that a closed window's name cannot come to mean another one. Main thread.
class WaylandToplevels final : public QObject {
    Q_OBJECT
public:
    struct Toplevel {
        quint64 id = 0;
        QString appId;
        QString title;
        bool activated = false;
    };

    // Follows `manager` (taken over; null: no window is ever known) on behalf of `seat`.
    WaylandToplevels(zwlr_foreign_toplevel_manager_v1* manager, wl_seat* seat, QObject* parent = nullptr);
    ~WaylandToplevels() override;

    bool isAvailable() const { return m_manager != nullptr; }

    QList<Toplevel> toplevels() const;
    std::optional<Toplevel> toplevel(quint64 id) const;
    std::optional<Toplevel> activated() const;
    // The window of another program that was activated last and is still open: where the
    // user works, while a window of Vantor's own has the focus too.
    std::optional<Toplevel> front() const { return toplevel(m_front); }

    // Whether the window is one of this program's: Qt names every window of a program alike.
    static bool isOwn(const Toplevel& toplevel);

    // Asks the compositor to activate the window, as a task bar would.
    void activate(quint64 id);

Q_SIGNALS:
    // A window became the activated one, or the activated one lost that or closed.
    void activatedChanged();
    // A window appeared, changed its app_id or title, or closed.
    void toplevelsChanged();
    // Another window (or none) became front().
    void frontChanged();

private:
    struct Entry {
        zwlr_foreign_toplevel_handle_v1* handle = nullptr;
        Toplevel current;
        Toplevel pending; // double-buffered until the compositor says "done"
    };

    static void onToplevel(void* data, zwlr_foreign_toplevel_manager_v1* manager,
                           zwlr_foreign_toplevel_handle_v1* handle);
    static void onFinished(void* data, zwlr_foreign_toplevel_manager_v1* manager);
    static void onTitle(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* title);
    static void onAppId(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* appId);
    static void onState(void* data, zwlr_foreign_toplevel_handle_v1* handle, wl_array* state);
    static void onDone(void* data, zwlr_foreign_toplevel_handle_v1* handle);
    static void onClosed(void* data, zwlr_foreign_toplevel_handle_v1* handle);

    Entry* entryOf(zwlr_foreign_toplevel_handle_v1* handle);
    void commit(zwlr_foreign_toplevel_handle_v1* handle);
    void remove(zwlr_foreign_toplevel_handle_v1* handle);
    void setFront(quint64 id);

    zwlr_foreign_toplevel_manager_v1* m_manager = nullptr;
    wl_seat* m_seat = nullptr;
    QList<Entry> m_entries; // in the order the compositor announced them
    quint64 m_nextId = 1;
    quint64 m_front = 0;
};

} // namespace vantor::platform
