/*
 * Talks to sway over its i3-compatible IPC socket, where every message is a 14-byte header (the
 * magic, the payload length, the message type) followed by the payload. request opens a fresh
 * connection for each call, writes one framed message and reads the framed reply under a single
 * deadline; runCommand, tree and outputs parse that reply as JSON, and find walks the tree to
 * locate the focused window. watchWindows instead keeps one long-lived connection subscribed to
 * window events, which readEvents drains each time the socket notifier fires, buffering partial
 * messages and emitting windowChanged for every complete window event.
 */
#include "platform/wayland/SwayIpc.h"

#include "common/Log.h"

#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <utility>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vantor::platform {
namespace {

constexpr QByteArrayView magic = "i3-ipc";
// Six bytes of magic, then the payload length and the message type, each a 32-bit number in the
// host's byte order.
constexpr qsizetype headerSize = 6 + 4 + 4;

// Owns a file descriptor and closes it when it goes out of scope, so every early return in the
// functions below closes the socket; release() hands ownership to the caller instead.
class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

int connectTo(const QString& path)
{
    const QByteArray name = path.toLocal8Bit();
    sockaddr_un address{};
    // sun_path must also hold the terminating zero that the zero-initialised address provides, so
    // a path exactly as long as the field is refused, as is an empty one.
    if (name.isEmpty() || size_t(name.size()) >= sizeof(address.sun_path))
        return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    // SOCK_CLOEXEC keeps the socket from leaking into programs this process starts.
    Descriptor fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (fd.get() < 0 || ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        return -1;
    return fd.release();
}

QByteArray message(SwayIpc::Message type, const QByteArray& payload)
{
    QByteArray bytes(magic.data(), magic.size());
    // Same layout that parseHeader reads back: length at offset 6, type at offset 10. A 2-byte
    // payload for type 4 gives 16 bytes in all.
    const auto length = quint32(payload.size());
    const auto kind = quint32(type);
    bytes.append(reinterpret_cast<const char*>(&length), sizeof(length));
    bytes.append(reinterpret_cast<const char*>(&kind), sizeof(kind));
    return bytes + payload;
}

bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        // MSG_NOSIGNAL turns a peer that has gone away into an error return here instead of a
        // SIGPIPE that would end the process; a send of zero bytes also counts as failure so the
        // loop cannot spin.
        const ssize_t n = ::send(fd, bytes.constData() + written, size_t(bytes.size() - written), MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

// Reads exactly `size` bytes before the deadline.
std::optional<QByteArray> readExactly(int fd, qsizetype size, const QDeadlineTimer& deadline)
{
    QByteArray bytes(size, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < size) {
        pollfd waiting{fd, POLLIN, 0};
        // The remaining time shrinks across iterations, so one deadline bounds the whole read
        // however many chunks it takes; once it runs out, poll returns 0 and the read fails.
        const int ready = ::poll(&waiting, 1, int(deadline.remainingTime()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return std::nullopt;
        const ssize_t n = ::recv(fd, bytes.data() + got, size_t(size - got), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        got += n;
    }
    return bytes;
}

struct Header {
    quint32 length = 0;
    quint32 type = 0;
};

std::optional<Header> parseHeader(QByteArrayView bytes)
{
    // Needs at least a full header that begins with the magic; anything shorter, including a
    // partly received header, yields nothing.
    if (bytes.size() < headerSize || !bytes.startsWith(magic))
        return std::nullopt;
    Header header;
    std::memcpy(&header.length, bytes.data() + magic.size(), sizeof(header.length));
    std::memcpy(&header.type, bytes.data() + magic.size() + 4, sizeof(header.type));
    return header;
}

// A window, as opposed to the containers that hold them: it belongs to a program.
bool isWindow(const QJsonObject& node)
{
    // A node with a pid and no tiled children; workspaces and split containers have no pid.
    return node.contains(QStringLiteral("pid")) && node.value(QStringLiteral("nodes")).toArray().isEmpty();
}

} // namespace

SwayIpc::SwayIpc(QString socketPath, QObject* parent) : QObject(parent), m_socketPath(std::move(socketPath)) {}

SwayIpc::~SwayIpc()
{
    if (m_eventSocket >= 0)
        ::close(m_eventSocket);
}

std::optional<QString> SwayIpc::socketOfSession()
{
    const QString path = qEnvironmentVariable("SWAYSOCK");
    // Unset and empty both mean no sway session.
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

std::optional<QByteArray> SwayIpc::request(Message type, const QByteArray& payload) const
{
    // A new connection per request keeps replies from mixing with those of other requests or with
    // the event connection.
    const Descriptor fd(connectTo(m_socketPath));
    if (fd.get() < 0 || !writeAll(fd.get(), message(type, payload))) {
        qCWarning(lcPlatform) << "cannot reach sway at" << m_socketPath;
        return std::nullopt;
    }
    const QDeadlineTimer timer(deadline);
    const std::optional<QByteArray> head = readExactly(fd.get(), headerSize, timer);
    const std::optional<Header> header = head ? parseHeader(*head) : std::nullopt;
    // The reply must echo the request's type; a mismatch or a header not in time is reported as no
    // answer.
    if (!header || header->type != quint32(type)) {
        qCWarning(lcPlatform) << "sway did not answer request" << quint32(type) << "in time";
        return std::nullopt;
    }
    // The payload read shares the header's deadline rather than starting a new one.
    return readExactly(fd.get(), qsizetype(header->length), timer);
}

bool SwayIpc::runCommand(const QString& command) const
{
    const std::optional<QByteArray> reply = request(Message::RunCommand, command.toUtf8());
    if (!reply)
        return false;
    const QJsonArray results = QJsonDocument::fromJson(*reply).array();
    // Sway answers with one result object per command; an empty or unparsable reply counts as not
    // done, and one refused command makes the whole call false while every refusal is still
    // logged.
    bool allDone = !results.isEmpty();
    for (const QJsonValue& result : results) {
        if (!result.toObject().value(QStringLiteral("success")).toBool()) {
            allDone = false;
            qCInfo(lcPlatform).noquote() << "sway refused" << command << ":"
                                         << result.toObject().value(QStringLiteral("error")).toString();
        }
    }
    return allDone;
}

QJsonObject SwayIpc::tree() const
{
    const std::optional<QByteArray> reply = request(Message::GetTree);
    return reply ? QJsonDocument::fromJson(*reply).object() : QJsonObject();
}

QJsonArray SwayIpc::outputs() const
{
    const std::optional<QByteArray> reply = request(Message::GetOutputs);
    return reply ? QJsonDocument::fromJson(*reply).array() : QJsonArray();
}

std::optional<QJsonObject> SwayIpc::find(const QJsonObject& node,
                                          const std::function<bool(const QJsonObject&)>& matches)
{
    if (matches(node))
        return node;
    // Depth first, tiled children before floating ones, returning the first node that matches; a
    // JSON value that is not an object becomes an empty object and is still offered to `matches`.
    for (const QString& children : {QStringLiteral("nodes"), QStringLiteral("floating_nodes")}) {
        const QJsonArray nodes = node.value(children).toArray();
        for (const QJsonValue& child : nodes) {
            if (std::optional<QJsonObject> found = find(child.toObject(), matches))
                return found;
        }
    }
    return std::nullopt;
}

QRect SwayIpc::rectOf(const QJsonObject& node)
{
    const QJsonObject rect = node.value(QStringLiteral("rect")).toObject();
    // Missing fields read as 0, so a node without a rect gives an empty rectangle at the origin.
    return {rect.value(QStringLiteral("x")).toInt(), rect.value(QStringLiteral("y")).toInt(),
            rect.value(QStringLiteral("width")).toInt(), rect.value(QStringLiteral("height")).toInt()};
}

std::optional<QRect> SwayIpc::focusedWindowRect() const
{
    const std::optional<QJsonObject> focused
        = find(tree(), [](const QJsonObject& node) { return node.value(QStringLiteral("focused")).toBool() && isWindow(node); });
    if (!focused)
        return std::nullopt;
    return rectOf(*focused);
}

bool SwayIpc::watchWindows()
{
    // Already subscribed: a second call opens no further connection.
    if (m_eventSocket >= 0)
        return true;
    Descriptor fd(connectTo(m_socketPath));
    if (fd.get() < 0 || !writeAll(fd.get(), message(Message::Subscribe, R"(["window"])")))
        return false;
    const QDeadlineTimer timer(deadline);
    const std::optional<QByteArray> head = readExactly(fd.get(), headerSize, timer);
    const std::optional<Header> header = head ? parseHeader(*head) : std::nullopt;
    const std::optional<QByteArray> reply
        = header ? readExactly(fd.get(), qsizetype(header->length), timer) : std::nullopt;
    // The subscribe reply must report success; on any failure the Descriptor closes the socket and
    // nothing is kept.
    if (!reply || !QJsonDocument::fromJson(*reply).object().value(QStringLiteral("success")).toBool())
        return false;
    // Ownership passes to m_eventSocket only now, which the destructor closes; the notifier is
    // parented to this object.
    m_eventSocket = fd.release();
    m_eventNotifier = new QSocketNotifier(m_eventSocket, QSocketNotifier::Read, this);
    connect(m_eventNotifier, &QSocketNotifier::activated, this, &SwayIpc::readEvents);
    return true;
}

void SwayIpc::readEvents()
{
    char chunk[16384];
    const ssize_t n = ::recv(m_eventSocket, chunk, sizeof(chunk), MSG_DONTWAIT);
    // Zero bytes means sway closed the connection; the notifier is disabled so it does not keep
    // firing on the dead socket, which stays open until destruction.
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
        qCWarning(lcPlatform) << "sway closed its event connection";
        m_eventNotifier->setEnabled(false);
        return;
    }
    if (n < 0)
        return;
    m_eventBuffer.append(chunk, n);
    // Handles every complete message in the buffer; a message whose payload has not fully arrived
    // stays buffered until the next read.
    while (const std::optional<Header> header = parseHeader(m_eventBuffer)) {
        if (m_eventBuffer.size() < headerSize + qsizetype(header->length))
            return;
        const QByteArray payload = m_eventBuffer.mid(headerSize, qsizetype(header->length));
        // Each complete message is removed from the buffer before its type is checked, so messages
        // of other types are consumed and dropped.
        m_eventBuffer.remove(0, headerSize + qsizetype(header->length));
        if (header->type != windowEvent)
            continue;
        const QJsonObject event = QJsonDocument::fromJson(payload).object();
        Q_EMIT windowChanged(event.value(QStringLiteral("change")).toString(),
                             event.value(QStringLiteral("container")).toObject());
    }
}

// Builds an anchored pattern for sway criteria that matches `text` exactly: each character of the
// character class is prefixed with a backslash, and the result is wrapped in quotes. For example,
// a.b becomes "^a\.b$".
QString SwayIpc::exactly(const QString& text)
{
    // Only the regular expression's own characters: sway reads the quoted value itself first.
    static const QRegularExpression special(QStringLiteral(R"(([\\^$.|?*+()\[\]{}"]))"));
    QString pattern = text;
    pattern.replace(special, QStringLiteral(R"(\\1)"));
    return QLatin1Char('"') + QLatin1Char('^') + pattern + QLatin1Char('$') + QLatin1Char('"');
}

} // namespace vantor::platform
