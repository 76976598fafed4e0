#include "X11KeyboardTap.h"

#include "X11KeyCodes.h"
#include "X11KeyGrabs.h"
#include "X11KeyboardAccess.h"
#include "common/Log.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <cstdlib>

namespace vantor::platform {

using x11::RecordedInput;

namespace {

// Lock modifiers never decide whether a grabbed combination matches.
uint16_t withoutLocks(uint16_t state, const x11::ModifierMasks& masks)
{
    return uint16_t(state & 0xff & ~(XCB_MOD_MASK_LOCK | masks.numLock));
}

// Buttons 4 to 7 are the wheel's steps: scrolling over a window is no click.
bool isWheel(const RecordedInput& input)
{
    const bool button
        = input.kind == RecordedInput::Kind::ButtonPress || input.kind == RecordedInput::Kind::ButtonRelease;
    return button && input.detail >= 4 && input.detail <= 7;
}

bool sameMasks(const x11::ModifierMasks& a, const x11::ModifierMasks& b)
{
    return a.alt == b.alt && a.super == b.super && a.numLock == b.numLock;
}

QString lockName(uint16_t state, uint16_t numLock)
{
    const bool caps = state & XCB_MOD_MASK_LOCK;
    const bool num = numLock && (state & numLock);
    if (caps && num)
        return QStringLiteral("Caps Lock and Num Lock on");
    if (caps)
        return QStringLiteral("Caps Lock on");
    if (num)
        return QStringLiteral("Num Lock on");
    return QStringLiteral("no lock key on");
}

} // namespace

X11KeyboardTap::X11KeyboardTap(QByteArray displayName)
    : m_displayName(displayName), m_access(std::move(displayName)), m_wakeFd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
}

X11KeyboardTap::~X11KeyboardTap()
{
    close();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

bool X11KeyboardTap::isTrusted() const
{
    return m_access.isOffered();
}

TapObstacle X11KeyboardTap::obstacle() const
{
    return m_access.obstacle();
}

bool X11KeyboardTap::open(TapHandler& handler)
{
    close();
    m_observer = std::make_unique<x11::X11RecordObserver>(m_displayName);
    if (m_wakeFd < 0 || !connectGrabConnection() || !m_observer->open()) {
        close();
        return false;
    }
    m_handler = &handler;
    return true;
}

bool X11KeyboardTap::connectGrabConnection()
{
    m_connection = xcb_connect(m_displayName.isEmpty() ? nullptr : m_displayName.constData(), nullptr);
    if (xcb_connection_has_error(m_connection) || !x11::serverOffersKeyboardAccess(m_connection)) {
        qCWarning(lcX11) << "no X display with RECORD and XTEST: the keyboard cannot be watched";
        return false;
    }
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    m_modifiers = x11::X11ModifierMap::read(m_connection);
    return true;
}

void X11KeyboardTap::close()
{
    if (m_connection && !xcb_connection_has_error(m_connection)) {
        releaseAllKeys();
        if (m_keyboardGrabbed)
            x11::ungrabKeyboard(m_connection);
    }
    m_heldKeys.clear();
    m_refusedKeys.clear();
    m_wantedCore.clear();
    m_keyboardGrabbed = false;
    m_wanted = {};
    m_observer.reset();
    if (m_connection)
        xcb_disconnect(m_connection);
    m_connection = nullptr;
    m_handler = nullptr;
    m_broken = false;
    m_keysDown.reset();
}

bool X11KeyboardTap::setGrabs(const TapGrabs& grabs)
{
    if (!m_connection)
        return false;
    m_wanted = grabs;
    releaseKeysNotIn(grabs.keys);
    const bool keysTaken = takeKeys(grabs.keys);
    const bool keyboardTaken = takeKeyboard(grabs.keyboard);
    return keysTaken && keyboardTaken;
}

void X11KeyboardTap::releaseKeysNotIn(const QList<KeyGrab>& wanted)
{
    const x11::ModifierMasks& masks = m_modifiers.masks();
    for (auto it = m_heldKeys.begin(); it != m_heldKeys.end();) {
        if (wanted.contains(it->grab)) {
            ++it;
            continue;
        }
        x11::ungrabKeyCombination(m_connection, m_root, it->keycode, it->modifiers, masks.numLock);
        it = m_heldKeys.erase(it);
    }
}

void X11KeyboardTap::releaseAllKeys()
{
    releaseKeysNotIn({});
}

// Takes what is wanted and not held yet, refused ones of an earlier call included.
bool X11KeyboardTap::takeKeys(const QList<KeyGrab>& wanted)
{
    m_refusedKeys.clear();
    m_wantedCore.clear();
    bool all = true;
    for (const KeyGrab& grab : wanted)
        all = takeKey(grab) && all;
    return all;
}

// True when `grab` is held in every lock variant.
bool X11KeyboardTap::takeKey(const KeyGrab& grab)
{
    const x11::ModifierMasks& masks = m_modifiers.masks();
    const auto held = std::find_if(m_heldKeys.begin(), m_heldKeys.end(),
                                   [&](const HeldGrab& h) { return h.grab == grab; });
    if (held != m_heldKeys.end() && held->refusedVariants.empty()) {
        m_wantedCore.append({held->keycode, held->modifiers});
        return true;
    }
    const auto keycode = x11::xFromCanonical(int(grab.keyCode));
    if (!keycode || (grab.modifiers & ~x11::modifierFlagsMask) != 0) {
        qCWarning(lcX11) << "key" << grab.keyCode << "has no place on an X keyboard and cannot be taken";
        return false;
    }
    const uint16_t modifiers = x11::xStateFromCanonical(grab.modifiers, masks);
    m_wantedCore.append({*keycode, modifiers});
    std::vector<uint16_t> refused;
    const x11::GrabStatus status
        = x11::grabKeyCombination(m_connection, m_root, *keycode, modifiers, masks.numLock, &refused);
    reportForeignVariants(grab, refused);
    if (held != m_heldKeys.end())
        m_heldKeys.erase(held);
    if (status == x11::GrabStatus::Grabbed || status == x11::GrabStatus::Partial)
        m_heldKeys.append({grab, *keycode, modifiers, refused});
    if (status == x11::GrabStatus::Taken)
        m_refusedKeys.append(grab);
    return status == x11::GrabStatus::Grabbed;
}

// Says once per variant which ones another client holds.
void X11KeyboardTap::reportForeignVariants(const KeyGrab& grab, const std::vector<uint16_t>& states)
{
    for (const uint16_t state : states) {
        const ForeignVariant variant{grab, state};
        if (m_reportedVariants.contains(variant))
            continue;
        m_reportedVariants.append(variant);
        qCWarning(lcKeyboard).nospace() << "another program holds key " << grab.keyCode << " with modifiers 0x"
                                        << Qt::hex << grab.modifiers << " and " << lockName(state, m_modifiers.masks().numLock)
                                        << "; that variant is left to it";
    }
}

// A press of a wanted combination that none of our grabs received: another client's grab
// took it, or, for a combination we hold in no variant, the focused window did.
bool X11KeyboardTap::missedOurGrabs(const RecordedInput& input) const
{
    if (input.kind != RecordedInput::Kind::KeyPress)
        return false;
    const uint16_t full = uint16_t(input.stateBefore & 0xff);
    const uint16_t state = withoutLocks(full, m_modifiers.masks());
    const bool wanted = std::any_of(m_wantedCore.cbegin(), m_wantedCore.cend(), [&](const CoreCombination& c) {
        return c.keycode == input.detail && c.modifiers == state;
    });
    if (!wanted)
        return false;
    const auto held = std::find_if(m_heldKeys.cbegin(), m_heldKeys.cend(), [&](const HeldGrab& h) {
        return h.keycode == input.detail && h.modifiers == state;
    });
    return held == m_heldKeys.cend()
        || std::find(held->refusedVariants.cbegin(), held->refusedVariants.cend(), full) != held->refusedVariants.cend();
}

QList<KeyGrab> X11KeyboardTap::refusedGrabs() const
{
    return m_refusedKeys;
}

bool X11KeyboardTap::takeKeyboard(bool wanted)
{
    if (!wanted) {
        if (m_keyboardGrabbed)
            x11::ungrabKeyboard(m_connection);
        m_keyboardGrabbed = false;
        return true;
    }
    // Grabbing again while holding the grab is harmless and confirms it.
    m_keyboardGrabbed = x11::grabKeyboard(m_connection, m_root) == x11::GrabStatus::Grabbed;
    if (!m_keyboardGrabbed)
        qCWarning(lcX11) << "another program holds the keyboard";
    return m_keyboardGrabbed;
}

void X11KeyboardTap::pump(std::chrono::milliseconds timeout)
{
    // A broken tap has nothing left to wait for: its owner is to hear of it at once.
    if (dispatchReady() != 0 || !isHealthy())
        return;
    waitForInput(timeout);
    clearWake();
    dispatchReady();
}

void X11KeyboardTap::wake()
{
    const uint64_t one = 1;
    if (m_wakeFd >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
    }
}

void X11KeyboardTap::waitForInput(std::chrono::milliseconds timeout)
{
    pollfd fds[4] = {
        { m_wakeFd, POLLIN, 0 },
        { -1, POLLIN, 0 },
        { -1, POLLIN, 0 },
        { -1, POLLIN, 0 },
    };
    // A broken connection is readable for ever; then only a wake ends the wait early.
    if (m_observer && !m_broken && !xcb_connection_has_error(m_connection)) {
        const auto observed = m_observer->descriptors();
        fds[1].fd = xcb_get_file_descriptor(m_connection);
        fds[2].fd = observed[0];
        fds[3].fd = observed[1];
    }
    const int timeoutMs = timeout < std::chrono::milliseconds(0)
        ? -1
        : int(std::min<std::chrono::milliseconds::rep>(timeout.count(), std::numeric_limits<int>::max()));
    ::poll(fds, 4, timeoutMs);
}

void X11KeyboardTap::clearWake()
{
    uint64_t count = 0;
    if (m_wakeFd >= 0) {
        [[maybe_unused]] const ssize_t read = ::read(m_wakeFd, &count, sizeof count);
    }
}

// Events delivered, or -1 when recording has ended.
int X11KeyboardTap::dispatchReady()
{
    if (!m_observer || m_broken)
        return 0;
    drainGrabConnection();
    const int count = m_observer->dispatch([this](const RecordedInput& input) { deliver(input); });
    if (count < 0)
        m_broken = true;
    return count;
}

// Grabbed keys arrive here as well; RECORD has reported them already. Every client is told
// of a new keyboard or modifier mapping, which may have moved the bits our grabs were made with.
void X11KeyboardTap::drainGrabConnection()
{
    bool mappingChanged = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
        mappingChanged = mappingChanged || (event->response_type & 0x7f) == XCB_MAPPING_NOTIFY;
        std::free(event);
    }
    if (mappingChanged)
        retakeAfterMappingChange();
}

void X11KeyboardTap::deliver(const RecordedInput& input)
{
    // A grabbed combination holds the whole keyboard until its key is up again; an open
    // panel that takes the keyboard meanwhile would be refused. The key press itself is
    // ours already, so the keyboard is given back at once.
    if (activatesHeldGrab(input) && !m_keyboardGrabbed) {
        xcb_ungrab_keyboard(m_connection, XCB_CURRENT_TIME);
        xcb_flush(m_connection);
    }
    if (isWheel(input))
        return;
    if (m_handler)
        m_handler->handleTapEvent(toTapEvent(input));
}

bool X11KeyboardTap::activatesHeldGrab(const RecordedInput& input) const
{
    if (input.kind != RecordedInput::Kind::KeyPress)
        return false;
    const uint16_t state = withoutLocks(input.stateBefore, m_modifiers.masks());
    return std::any_of(m_heldKeys.cbegin(), m_heldKeys.cend(), [&](const HeldGrab& held) {
        return held.keycode == input.detail && held.modifiers == state;
    });
}

TapEvent X11KeyboardTap::toTapEvent(const RecordedInput& input)
{
    TapEvent event;
    event.flags = input.flags;
    switch (input.kind) {
    case RecordedInput::Kind::ButtonPress:
    case RecordedInput::Kind::ButtonRelease:
    case RecordedInput::Kind::Motion:
        event.type = input.kind == RecordedInput::Kind::ButtonPress   ? TapEvent::Type::MouseDown
                   : input.kind == RecordedInput::Kind::ButtonRelease ? TapEvent::Type::MouseUp
                                                                      : TapEvent::Type::PointerMoved;
        event.button = input.kind == RecordedInput::Kind::Motion ? 0 : input.detail;
        event.globalPosition = QPoint(input.rootX, input.rootY);
        return event;
    case RecordedInput::Kind::KeyPress:
    case RecordedInput::Kind::KeyRelease:
        break;
    }
    event.keyCode = input.keyCode.value_or(-1);
    const bool press = input.kind == RecordedInput::Kind::KeyPress;
    // Num Lock changes what the keypad types, not a modifier of shortcuts.
    const uint16_t numLock = m_observer ? m_observer->modifierMap().masks().numLock : 0;
    if ((input.modifierMask & ~numLock) != 0) {
        event.type = TapEvent::Type::FlagsChanged;
    } else if (press) {
        event.type = TapEvent::Type::KeyDown;
        event.isRepeat = m_keysDown.test(input.detail);
        event.takenByOther = !m_keyboardGrabbed && missedOurGrabs(input);
    } else {
        event.type = TapEvent::Type::KeyUp;
    }
    m_keysDown.set(input.detail, press);
    return event;
}

bool X11KeyboardTap::isHealthy() const
{
    return m_observer && m_connection && !m_broken && !xcb_connection_has_error(m_connection);
}

// Grabs are made with the modifier bits of their time: after a modifier mapping change
// (Num Lock moved, Alt on another bit) they are made again. Combinations refused earlier
// are tried again too, in case their holder has let go.
void X11KeyboardTap::retakeAfterMappingChange()
{
    const x11::X11ModifierMap current = x11::X11ModifierMap::read(m_connection);
    if (!current.isValid())
        return;
    if (!sameMasks(current.masks(), m_modifiers.masks())) {
        releaseAllKeys();
        m_modifiers = current;
    }
    takeKeys(m_wanted.keys);
    if (m_wanted.keyboard)
        takeKeyboard(true);
}

} // namespace vantor::platform
