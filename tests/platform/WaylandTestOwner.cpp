/*
 * Acts as a separate Wayland client that owns the clipboard or the primary selection through the
 * data-control protocol, offering exactly the types in its answer map. The constructor connects,
 * binds the seat and the manager, creates a device and a source, claims the selection and then
 * starts a thread that dispatches events until the destructor wakes it through an eventfd. Each
 * send request is recorded under the mutex and then answered from the map, or held open unanswered
 * when the answer is null.
 */
#include "WaylandTestOwner.h"

#include "WaylandTestDisplay.h"

#include "platform/wayland/DataControl.h"
#include "platform/wayland/WaylandGlobals.h"

#include <wayland-client.h>

#include <csignal>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace vantor::test {

using platform::wayland::DataControl;
using platform::wayland::WaylandGlobals;

namespace {

// Offers reported to the device are destroyed at once because this owner never reads them; a null
// offer has nothing to destroy.
void ignoreOffer(void*, wl_proxy* device, wl_proxy* offer)
{
    Q_UNUSED(device);
    if (offer)
        DataControl::destroyOffer(offer);
}
void ignoreDataOffer(void*, wl_proxy*, wl_proxy*) { }
void ignoreFinished(void*, wl_proxy*) { }

// The second and fourth slots take ignoreOffer, which releases the offer they carry; the other two
// do nothing.
const DataControl::DeviceListener deviceListener { ignoreDataOffer, ignoreOffer, ignoreFinished, ignoreOffer };

} // namespace

WaylandTestOwner::WaylandTestOwner(const QMap<QByteArray, QByteArray>& answers, platform::wayland::Selection selection)
    : m_answers(answers)
{
    m_display = wl_display_connect(testWaylandDisplay().constData());
    // Without a connection the object stays invalid: m_wakeFd remains -1, no thread starts, and
    // the destructor skips all protocol cleanup.
    if (!m_display)
        return;
    WaylandGlobals globals;
    wl_registry* registry = WaylandGlobals::listen(m_display, &globals);
    // The roundtrip lets the registry announce every global into globals before the seat and the
    // data-control manager are looked up.
    wl_display_roundtrip(m_display);
    const auto seatGlobal = globals.find("wl_seat");
    const auto manager = globals.find(globals.dataControl().constData());
    if (!seatGlobal || !manager) {
        wl_registry_destroy(registry);
        return;
    }
    auto* seat = static_cast<wl_seat*>(wl_registry_bind(registry, seatGlobal->name, &wl_seat_interface, 1));
    m_dataControl = std::make_unique<DataControl>(registry, manager->interface, manager->name, manager->version);
    // The registry is only needed for binding, so it is released once the seat and the DataControl
    // have been created from it.
    wl_registry_destroy(registry);
    m_device = m_dataControl->getDevice(seat, &deviceListener, this);
    static const DataControl::SourceListener sourceListener { &WaylandTestOwner::onSend, &WaylandTestOwner::onCancelled };
    m_source = m_dataControl->createSource(&sourceListener, this);
    // Every key of the map is offered, including keys mapped to null, so a requester can ask for a
    // type that then never gets an answer.
    for (auto it = m_answers.cbegin(); it != m_answers.cend(); ++it)
        DataControl::offerType(m_source, it.key().constData());
    if (selection == platform::wayland::Selection::Primary)
        DataControl::setPrimarySelection(m_device, m_source);
    else
        DataControl::setSelection(m_device, m_source);
    // The second roundtrip has the compositor take the offers and the selection claim before the
    // constructor returns, so a test reading the clipboard next finds this owner.
    wl_display_roundtrip(m_display);
    wl_seat_destroy(seat);
    // The eventfd is created last, so isValid() is true only when setup got this far.
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_thread = std::thread([this] { serve(); });
}

WaylandTestOwner::~WaylandTestOwner()
{
    // The flag is set before the eventfd write, so a serve() blocked in poll wakes, sees m_stop
    // and leaves its loop before the join.
    m_stop = true;
    if (m_wakeFd >= 0) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
    }
    if (m_thread.joinable())
        m_thread.join();
    // Descriptors held open for silent answers are closed only now, after the thread that appended
    // them has ended.
    for (int fd : std::as_const(m_silent))
        ::close(fd);
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
    if (!m_display)
        return;
    if (m_source)
        DataControl::destroySource(m_source);
    if (m_device)
        DataControl::destroyDevice(m_device);
    m_dataControl.reset();
    // The roundtrip pushes the destroy requests to the compositor before disconnecting, so the
    // selection is given up as when an owner quits.
    wl_display_roundtrip(m_display);
    wl_display_disconnect(m_display);
}

QList<QByteArray> WaylandTestOwner::requested() const
{
    std::lock_guard lock(m_mutex);
    return m_requested;
}

void WaylandTestOwner::onSend(void* data, wl_proxy*, const char* mimeType, int32_t fd)
{
    auto* self = static_cast<WaylandTestOwner*>(data);
    const QByteArray type(mimeType);
    {
        std::lock_guard lock(self->m_mutex);
        self->m_requested.append(type);
    }
    // value() also returns a null QByteArray for a type missing from the map, so an unoffered type
    // is held silent as well.
    const QByteArray answer = self->m_answers.value(type);
    if (answer.isNull()) {
        self->m_silent.append(fd);
        return;
    }
    // Small answers: the pipe takes them whole.
    [[maybe_unused]] const ssize_t written = ::write(fd, answer.constData(), size_t(answer.size()));
    ::close(fd);
}

void WaylandTestOwner::onCancelled(void* data, wl_proxy* source)
{
    auto* self = static_cast<WaylandTestOwner*>(data);
    // The source is destroyed and nulled here so the destructor does not destroy it a second time.
    DataControl::destroySource(source);
    self->m_source = nullptr;
}

void WaylandTestOwner::serve()
{
    // A reader that gives up closes its end early: the write fails instead of ending the test.
    sigset_t pipeOnly;
    sigemptyset(&pipeOnly);
    sigaddset(&pipeOnly, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeOnly, nullptr);
    while (!m_stop) {
        // prepare_read fails while events are already queued, so those are dispatched first; only
        // then may the thread block reading the socket.
        while (wl_display_prepare_read(m_display) != 0)
            wl_display_dispatch_pending(m_display);
        wl_display_flush(m_display);
        pollfd fds[2] = { { wl_display_get_fd(m_display), POLLIN, 0 }, { m_wakeFd, POLLIN, 0 } };
        // Either descriptor can end the poll; only readable Wayland input is read, and otherwise
        // (the eventfd or an error) the prepared read must be cancelled before the loop tests
        // m_stop again.
        if (::poll(fds, 2, -1) > 0 && (fds[0].revents & POLLIN))
            wl_display_read_events(m_display);
        else
            wl_display_cancel_read(m_display);
        wl_display_dispatch_pending(m_display);
    }
}

} // namespace vantor::test
