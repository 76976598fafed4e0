#include "SelectionReader.h"

#include "common/Log.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vantor::platform::x11 {

namespace {

// Windows of conversions given up that are kept before the oldest is destroyed.
constexpr qsizetype givenUpWindows = 16;

// Conversions of one read asked again because the owner took the clipboard again meanwhile.
constexpr int maxRetakeRetries = 3;

// Targets of the selection protocol itself, not types of the content.
const QList<QByteArray> protocolTargets = { "TARGETS", "TIMESTAMP", "MULTIPLE", "SAVE_TARGETS", "DELETE" };

} // namespace

SelectionReader::SelectionReader(XcbConnection& connection)
    : m_x(connection)
{
}

void SelectionReader::start(const FetchRequest& request)
{
    m_active = true;
    m_request = request;
    m_property = m_x.atom("VANTOR_SELECTION");
    m_complete = true;
    m_retakeRetries = 0;
    m_result.reset();
    m_plan.reset();
    convertNext();
}

void SelectionReader::convertNext()
{
    if (m_plan && m_plan->isDone()) {
        finish();
        return;
    }
    m_target = m_x.atom(m_plan ? m_plan->nextType() : QByteArrayLiteral("TARGETS"));
    m_convertTime = m_request.time;
    m_incremental = false;
    releaseRequestor();
    m_requestor = m_x.createWindow();
    m_answered = false;
    xcb_convert_selection(m_x.get(), m_requestor, m_x.atom("CLIPBOARD"), m_target, m_property, m_convertTime);
    m_x.flush();
    // From now, not from the event that led here: handling that (a long list of targets)
    // must not use up the owner's time for this conversion.
    m_deadline = Clock::now() + m_timeout;
}

void SelectionReader::releaseRequestor()
{
    if (m_requestor == XCB_NONE)
        return;
    const xcb_window_t window = std::exchange(m_requestor, XCB_NONE);
    if (!m_answered) {
        // Its owner may still answer or send chunks; xclip, for one, quits when it finds
        // the window gone.
        m_givenUp.append(window);
        if (m_givenUp.size() <= givenUpWindows)
            return;
        m_x.destroyWindow(m_givenUp.takeFirst());
    } else {
        m_x.destroyWindow(window);
    }
    m_x.flush();
}

void SelectionReader::abandon()
{
    m_active = false;
    releaseRequestor();
}

void SelectionReader::handleSelectionNotify(const xcb_selection_notify_event_t& event)
{
    if (!m_active || m_incremental || event.requestor != m_requestor || event.selection != m_x.atom("CLIPBOARD")
        || event.target != m_target)
        return;
    if (event.property == XCB_ATOM_NONE) {
        // A refusal carries no property of ours; its time tells whether it answers this request.
        if (event.time != m_convertTime && event.time != XCB_CURRENT_TIME)
            return;
        m_answered = true;
        if (m_request.time != m_convertTime) {
            // The owner took the clipboard again after this conversion was asked for, and
            // toolkits refuse requests older than their ownership: asked again with the newer
            // time, it answers. An owner that takes it again on every request is asked a few
            // times only; what it then leaves out is missing from an incomplete read.
            if (m_retakeRetries < maxRetakeRetries) {
                ++m_retakeRetries;
                convertNext();
                return;
            }
            m_complete = false;
        }
        received({});
        return;
    }
    if (event.property != m_property)
        return; // not the property this conversion asked for
    // Kept until its size is known: deleting an INCR announcement starts the transfer.
    const PropertyData data = m_x.readProperty(m_requestor, m_property, false, limit());
    if (data.ok && data.type == m_x.atom("INCR")) {
        startIncremental(data);
        return;
    }
    m_answered = true; // in one reply
    if (data.tooLargeBytes > 0) { // deleted unread by readProperty
        skip(data.tooLargeBytes);
        return;
    }
    xcb_delete_property(m_x.get(), m_requestor, m_property);
    received(data);
}

void SelectionReader::startIncremental(const PropertyData& announcement)
{
    // The announcement is the owner's lower bound of the size.
    quint32 announced = 0;
    if (announcement.format == 32 && announcement.bytes.size() >= qsizetype(sizeof announced))
        std::memcpy(&announced, announcement.bytes.constData(), sizeof announced);
    if (qint64(announced) > qint64(limit())) {
        // Left in place, the announcement never starts the transfer: not one byte of the
        // payload is sent.
        skip(announced);
        return;
    }
    // Deleting the announcement asks the owner for the first chunk.
    xcb_delete_property(m_x.get(), m_requestor, m_property);
    m_x.flush();
    m_incremental = true;
    m_incrementalData = { true, XCB_ATOM_NONE, 8, {}, 0 };
    m_deadline = Clock::now() + m_timeout;
}

void SelectionReader::handlePropertyNotify(const xcb_property_notify_event_t& event)
{
    if (!m_active || !m_incremental || event.window != m_requestor || event.atom != m_property
        || event.state != XCB_PROPERTY_NEW_VALUE)
        return;
    const qsizetype room = limit() - m_incrementalData.bytes.size();
    const PropertyData chunk = m_x.readProperty(m_requestor, m_property, true, room);
    if (chunk.tooLargeBytes > 0) {
        // More than announced: the transfer is abandoned where it passes the limit.
        const qint64 total = m_incrementalData.bytes.size() + chunk.tooLargeBytes;
        m_incremental = false;
        m_incrementalData = {};
        skip(total);
        return;
    }
    if (!chunk.ok) {
        qCInfo(lcX11) << "incremental transfer of" << m_x.atomName(m_target) << "failed";
        m_incremental = false;
        m_incrementalData = {};
        received({});
        return;
    }
    m_incrementalData.type = chunk.type;
    m_incrementalData.format = chunk.format;
    if (chunk.bytes.isEmpty()) { // a zero-length chunk ends the transfer
        m_incremental = false;
        m_answered = true;
        // Hand the bytes over rather than share them: a big image would otherwise stay in
        // memory until the next incremental transfer.
        received(std::exchange(m_incrementalData, PropertyData {}));
        return;
    }
    m_incrementalData.bytes.append(chunk.bytes);
    m_deadline = Clock::now() + m_timeout;
}

qsizetype SelectionReader::limit() const
{
    return m_plan ? m_plan->limit() : selection::PayloadPlan::smallReadBytes;
}

void SelectionReader::skip(qint64 bytes)
{
    qCInfo(lcX11) << "left" << m_x.atomName(m_target) << "of" << bytes << "bytes unread: over the limit";
    if (!m_plan) {
        received({}); // a list of targets that large counts as none
        return;
    }
    m_plan->tooLarge(bytes);
    convertNext();
}

void SelectionReader::handleDeadline(Clock::time_point now)
{
    if (!m_active || now < m_deadline)
        return;
    qCInfo(lcX11).nospace() << "clipboard owner 0x" << Qt::hex << m_request.owner << Qt::dec
                                   << " did not answer for " << m_x.atomName(m_target) << "; giving up";
    if (m_plan)
        m_plan->giveUp();
    m_complete = false;
    finish();
}

std::optional<Clock::time_point> SelectionReader::deadline() const
{
    if (!m_active)
        return std::nullopt;
    return m_deadline;
}

std::optional<selection::ClipboardContent> SelectionReader::takeResult()
{
    std::optional<selection::ClipboardContent> result;
    result.swap(m_result);
    return result;
}

void SelectionReader::received(const PropertyData& data)
{
    if (!m_plan)
        m_plan.emplace(offeredTypes(data), m_limits);
    else
        m_plan->received(data.ok ? std::optional<QByteArray>(data.bytes) : std::nullopt);
    convertNext();
}

QList<QByteArray> SelectionReader::offeredTypes(const PropertyData& targets) const
{
    QList<xcb_atom_t> offered;
    if (targets.ok && targets.format == 32) {
        const auto* atoms = reinterpret_cast<const xcb_atom_t*>(targets.bytes.constData());
        offered = QList<xcb_atom_t>(atoms, atoms + targets.bytes.size() / qsizetype(sizeof(xcb_atom_t)));
    }
    QList<QByteArray> types = m_x.atomNames(offered);
    types.removeIf([](const QByteArray& name) { return protocolTargets.contains(name); });
    return types;
}

void SelectionReader::finish()
{
    abandon();
    m_result = m_plan ? m_plan->content() : selection::ClipboardContent {};
}

} // namespace vantor::platform::x11
