/*
 * Follows the compositor's windows through the wlr foreign-toplevel manager. Each announced handle
 * gets an Entry; its title, app_id and state events fill the pending copy, and its done event
 * commits that copy into current. A window's first commit gives it an id from m_nextId, and only
 * committed entries (id not 0) are ever reported. commit and remove compare the entry before and
 * after to emit toplevelsChanged, activatedChanged and frontChanged, where front is the last
 * activated window that is not this program's. Handles are destroyed when their window closes or
 * when this object goes.
 */
#include "WaylandToplevels.h"

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include <wayland-client.h>

#include <algorithm>

namespace vantor::platform {

namespace {

// The listener needs a function for every event; output enter/leave and parent are not followed.
void ignoreOutput(void*, zwlr_foreign_toplevel_handle_v1*, wl_output*) {}
void ignoreParent(void*, zwlr_foreign_toplevel_handle_v1*, zwlr_foreign_toplevel_handle_v1*) {}

// The app_id Qt's Wayland platform gives this program's windows: the desktop file name, else
// the program's file name below the reversed organisation domain.
QString ownAppId()
{
    QString name = QGuiApplication::desktopFileName();
    if (!name.isEmpty()) {
        // Chopping 8 characters drops exactly ".desktop", so "vantor.desktop" gives "vantor".
        if (name.endsWith(QLatin1String(".desktop")))
            name.chop(8);
        return name;
    }
    // baseName drops everything from the first dot of the file name on.
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).baseName();
    const QStringList domain = QCoreApplication::organizationDomain().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    QString appId;
    // Prepending label by label reverses the domain: "example.org" gives "org.example.", then
    // "org.example.vantor" with a program named vantor.
    for (const QString& label : domain)
        appId.prepend(label + QLatin1Char('.'));
    return appId + program;
}

bool hasState(const wl_array* states, uint32_t wanted)
{
    // The array holds uint32_t state values, but its size is in bytes.
    const auto* begin = static_cast<const uint32_t*>(states->data);
    const auto* end = begin + states->size / sizeof(uint32_t);
    return std::find(begin, end, wanted) != end;
}

} // namespace

WaylandToplevels::WaylandToplevels(zwlr_foreign_toplevel_manager_v1* manager, wl_seat* seat, QObject* parent)
    : QObject(parent), m_manager(manager), m_seat(seat)
{
    // Static, so it outlives every instance; the data pointer carries which instance is meant.
    static const zwlr_foreign_toplevel_manager_v1_listener listener = {&WaylandToplevels::onToplevel,
                                                                       &WaylandToplevels::onFinished};
    if (m_manager)
        zwlr_foreign_toplevel_manager_v1_add_listener(m_manager, &listener, this);
}

WaylandToplevels::~WaylandToplevels()
{
    // Handles are destroyed before the manager that announced them.
    for (const Entry& entry : std::as_const(m_entries))
        zwlr_foreign_toplevel_handle_v1_destroy(entry.handle);
    if (m_manager)
        zwlr_foreign_toplevel_manager_v1_destroy(m_manager);
}

QList<WaylandToplevels::Toplevel> WaylandToplevels::toplevels() const
{
    QList<Toplevel> result;
    for (const Entry& entry : m_entries) {
        // Entries still waiting for their first done have id 0 and are skipped.
        if (entry.current.id != 0)
            result.append(entry.current);
    }
    return result;
}

std::optional<WaylandToplevels::Toplevel> WaylandToplevels::toplevel(quint64 id) const
{
    for (const Entry& entry : m_entries) {
        // The id != 0 test keeps toplevel(0), as front() asks with no front window, from matching
        // an uncommitted entry.
        if (entry.current.id == id && id != 0)
            return entry.current;
    }
    return std::nullopt;
}

std::optional<WaylandToplevels::Toplevel> WaylandToplevels::activated() const
{
    // If several claim to be activated, the first announced wins.
    for (const Entry& entry : m_entries) {
        if (entry.current.activated && entry.current.id != 0)
            return entry.current;
    }
    return std::nullopt;
}

void WaylandToplevels::activate(quint64 id)
{
    // The activate request is only queued; the caller has to flush the connection for it to be
    // sent.
    if (!m_seat || id == 0)
        return;
    for (const Entry& entry : std::as_const(m_entries)) {
        if (entry.current.id == id) {
            zwlr_foreign_toplevel_handle_v1_activate(entry.handle, m_seat);
            return;
        }
    }
}

void WaylandToplevels::onToplevel(void* data, zwlr_foreign_toplevel_manager_v1*,
                                  zwlr_foreign_toplevel_handle_v1* handle)
{
    // The member order is the protocol's event order: title, app_id, output_enter, output_leave,
    // state, done, closed, parent.
    static const zwlr_foreign_toplevel_handle_v1_listener listener = {
        &WaylandToplevels::onTitle, &WaylandToplevels::onAppId, &ignoreOutput,  &ignoreOutput,
        &WaylandToplevels::onState, &WaylandToplevels::onDone,  &WaylandToplevels::onClosed, &ignoreParent,
    };
    auto* self = static_cast<WaylandToplevels*>(data);
    Entry entry;
    entry.handle = handle;
    // Appended before the listener is added, so entryOf finds the entry for the handle's first
    // event.
    self->m_entries.append(entry);
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &listener, self);
}

// The compositor stopped telling: what is known stays, nothing changes any more.
void WaylandToplevels::onFinished(void* data, zwlr_foreign_toplevel_manager_v1*)
{
    auto* self = static_cast<WaylandToplevels*>(data);
    // Nulling m_manager makes isAvailable false and keeps the destructor from destroying it twice.
    zwlr_foreign_toplevel_manager_v1_destroy(self->m_manager);
    self->m_manager = nullptr;
}

void WaylandToplevels::onTitle(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* title)
{
    // entryOf gives null for a handle no longer in the list; the event is then dropped.
    if (Entry* entry = static_cast<WaylandToplevels*>(data)->entryOf(handle))
        entry->pending.title = QString::fromUtf8(title);
}

void WaylandToplevels::onAppId(void* data, zwlr_foreign_toplevel_handle_v1* handle, const char* appId)
{
    if (Entry* entry = static_cast<WaylandToplevels*>(data)->entryOf(handle))
        entry->pending.appId = QString::fromUtf8(appId);
}

void WaylandToplevels::onState(void* data, zwlr_foreign_toplevel_handle_v1* handle, wl_array* state)
{
    // Activation is recomputed from the whole state list each time, so a list without the
    // activated state clears it.
    if (Entry* entry = static_cast<WaylandToplevels*>(data)->entryOf(handle))
        entry->pending.activated = hasState(state, ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED);
}

void WaylandToplevels::onDone(void* data, zwlr_foreign_toplevel_handle_v1* handle)
{
    static_cast<WaylandToplevels*>(data)->commit(handle);
}

void WaylandToplevels::onClosed(void* data, zwlr_foreign_toplevel_handle_v1* handle)
{
    static_cast<WaylandToplevels*>(data)->remove(handle);
}

WaylandToplevels::Entry* WaylandToplevels::entryOf(zwlr_foreign_toplevel_handle_v1* handle)
{
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
                                    [handle](const Entry& entry) { return entry.handle == handle; });
    // The pointer stays valid only until m_entries is next changed.
    return found == m_entries.end() ? nullptr : &*found;
}

void WaylandToplevels::commit(zwlr_foreign_toplevel_handle_v1* handle)
{
    Entry* entry = entryOf(handle);
    if (!entry)
        return;
    const Toplevel before = entry->current;
    // The id is given once, at the first done: the first window committed gets 1, the next 2.
    // m_nextId only grows, so no id comes back.
    if (before.id == 0)
        entry->pending.id = m_nextId++;
    else
        entry->pending.id = before.id;
    // Pending keeps its values, so a field the compositor does not resend before the next done
    // stays as it was.
    entry->current = entry->pending;
    const Toplevel& after = entry->current;
    if (before.id == 0 || before.appId != after.appId || before.title != after.title)
        Q_EMIT toplevelsChanged();
    // An own window, or one already front, leaves m_front unchanged.
    const bool becameFront = after.activated && !isOwn(after) && after.id != m_front;
    // Emitted both when a window gains activation and when it loses it.
    if (before.activated != after.activated)
        Q_EMIT activatedChanged();
    if (becameFront)
        setFront(after.id);
}

void WaylandToplevels::remove(zwlr_foreign_toplevel_handle_v1* handle)
{
    Entry* entry = entryOf(handle);
    if (!entry)
        return;
    // Read before removeIf, which leaves `entry` dangling.
    const quint64 id = entry->current.id;
    const bool wasKnown = id != 0;
    const bool wasActivated = entry->current.activated;
    m_entries.removeIf([handle](const Entry& e) { return e.handle == handle; });
    zwlr_foreign_toplevel_handle_v1_destroy(handle);
    if (wasKnown)
        Q_EMIT toplevelsChanged();
    if (wasActivated)
        Q_EMIT activatedChanged();
    // Front becomes none; the window that was front before is not restored.
    if (wasKnown && id == m_front)
        setFront(0);
}

void WaylandToplevels::setFront(quint64 id)
{
    m_front = id;
    Q_EMIT frontChanged();
}

bool WaylandToplevels::isOwn(const Toplevel& toplevel)
{
    // An empty app_id never counts as own, even if ownAppId() comes out empty too.
    return !toplevel.appId.isEmpty() && toplevel.appId == ownAppId();
}

} // namespace vantor::platform
