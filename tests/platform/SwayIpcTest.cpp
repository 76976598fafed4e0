/*
 * Checks SwayIpc against FakeSway, which listens on a Unix socket in a temporary directory and
 * serves one request per connection on its own thread. The fake replies with whatever payload the
 * test set for the request's type, or stays silent, records every request, and keeps subscribed
 * connections open so the test can push events to them later. The tests cover request framing,
 * reading command results, failure when sway is missing or silent, finding the focused window in a
 * tree, receiving window events that arrive in pieces, and escaping criteria.
 */
#include "platform/wayland/SwayIpc.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace vantor::test {
namespace {

using platform::SwayIpc;

// Builds a message as SwayIpc is expected to read it: the 6-byte "i3-ipc" magic, then the payload
// length and the type as 4-byte values in host byte order, then the payload. The header is 14
// bytes, so an 18-byte payload makes a 32-byte frame.
QByteArray frame(quint32 type, const QByteArray& payload)
{
    QByteArray bytes("i3-ipc");
    const auto length = quint32(payload.size());
    bytes.append(reinterpret_cast<const char*>(&length), 4);
    bytes.append(reinterpret_cast<const char*>(&type), 4);
    return bytes + payload;
}

// Stands in for sway on a socket of its own: answers each request with the reply set for its
// type, as sway does (or not at all), and records what it was sent. Runs on a thread of its
// own, since the client waits for its replies.
class FakeSway {
public:
    // One request as received: the raw 14-byte header, the type taken from it and the payload.
    struct Request {
        QByteArray head;
        quint32 type = 0;
        QByteArray payload;
    };

    // Binds and listens before the serving thread starts, so a client created right after
    // construction can already connect.
    FakeSway()
    {
        m_path = m_dir.filePath(QStringLiteral("sway-ipc.sock"));
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = m_path.toLocal8Bit();
        // The address is zero-filled, so the copied path stays NUL-terminated as long as it is
        // shorter than sun_path.
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        EXPECT_EQ(::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(::listen(m_listener, 8), 0);
        m_thread = std::thread([this] { serve(); });
    }

    // Sets the stop flag and shuts the listener down so a blocked accept4 fails and serve returns.
    // The thread is joined before any descriptor is closed, so serve never touches a closed one.
    ~FakeSway()
    {
        m_stop = true;
        ::shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        ::close(m_listener);
        // Every answered connection, subscribed or not, was kept open until now.
        for (const int fd : m_subscribers + m_unanswered)
            ::close(fd);
    }

    QString path() const { return m_path; }
    // The reply to requests of `type`; without one the request stays unanswered.
    void reply(SwayIpc::Message type, const QByteArray& payload)
    {
        const std::lock_guard lock(m_mutex);
        m_replies.insert(quint32(type), payload);
    }
    // Returns a copy taken under the lock, so the test reads a snapshot while the server thread
    // may still append.
    QList<Request> requests() const
    {
        const std::lock_guard lock(m_mutex);
        return m_requests;
    }
    // Sends `bytes` to every connection that subscribed.
    void sendToSubscribers(const QByteArray& bytes)
    {
        const std::lock_guard lock(m_mutex);
        for (const int fd : m_subscribers)
            EXPECT_EQ(::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL), bytes.size());
    }
    int subscribers() const
    {
        const std::lock_guard lock(m_mutex);
        return int(m_subscribers.size());
    }

private:
    // Handles one connection at a time and answers a single request on each before accepting the
    // next.
    void serve()
    {
        while (!m_stop) {
            const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            // accept4 fails once the destructor shuts the listener down, which ends the thread.
            if (client < 0)
                return;
            answer(client);
        }
    }

    // recv may return fewer bytes than asked, so it loops; it returns false on an error or when
    // the peer closes early (a return of 0).
    static bool readFully(int fd, char* into, size_t size)
    {
        size_t got = 0;
        while (got < size) {
            const ssize_t n = ::recv(fd, into + got, size - got, 0);
            if (n <= 0)
                return false;
            got += size_t(n);
        }
        return true;
    }

    // Reads the header the way frame writes it: the length from bytes 6 to 9 and the type from
    // bytes 10 to 13.
    void answer(int client)
    {
        Request request;
        request.head.resize(14);
        quint32 length = 0;
        // A client that closes before sending a full header is closed and not recorded.
        if (!readFully(client, request.head.data(), 14)) {
            ::close(client);
            return;
        }
        std::memcpy(&length, request.head.constData() + 6, 4);
        std::memcpy(&request.type, request.head.constData() + 10, 4);
        request.payload.resize(qsizetype(length));
        readFully(client, request.payload.data(), length);
        // The lock is taken only after the socket reads, so a slow client does not block the
        // test's calls to reply or requests.
        const std::lock_guard lock(m_mutex);
        m_requests.append(request);
        const auto found = m_replies.constFind(request.type);
        // Without a reply set for the type nothing is sent, and the client is left waiting.
        if (found != m_replies.cend()) {
            const QByteArray bytes = frame(request.type, *found);
            ::send(client, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
        }
        // Subscribed connections are kept for sendToSubscribers; the others stay open so a client
        // waiting on a missing reply is not cut off.
        if (request.type == quint32(SwayIpc::Message::Subscribe))
            m_subscribers.append(client);
        else
            m_unanswered.append(client);
    }

    // Owns the socket's directory, which is removed when the fake is destroyed.
    QTemporaryDir m_dir;
    QString m_path;
    int m_listener = -1;
    std::thread m_thread;
    // Written by the test thread in the destructor and read by the serving thread.
    std::atomic<bool> m_stop = false;
    // Guards the replies, requests and both connection lists, which the serving thread and the
    // test thread share.
    mutable std::mutex m_mutex;
    QHash<quint32, QByteArray> m_replies;
    QList<Request> m_requests;
    QList<int> m_subscribers;
    QList<int> m_unanswered;
};

// A single RUN_COMMAND goes out with the sway magic, type 0 and the command text as the payload,
// unchanged.
TEST(SwayIpcTest, ARequestIsFramedAsSwayReadsIt)
{
    FakeSway sway;
    sway.reply(SwayIpc::Message::RunCommand, R"([{"success": true}])");
    SwayIpc ipc(sway.path());
    EXPECT_TRUE(ipc.runCommand(QStringLiteral("[pid=7] move absolute position 10 20")));

    ASSERT_EQ(sway.requests().size(), 1);
    const FakeSway::Request sent = sway.requests().constFirst();
    EXPECT_TRUE(sent.head.startsWith("i3-ipc"));
    EXPECT_EQ(sent.type, 0U);
    EXPECT_EQ(sent.payload, QByteArray("[pid=7] move absolute position 10 20"));
}

// A RUN_COMMAND reply and whether runCommand should report the command as done.
struct CommandCase {
    const char* name;
    QByteArray reply;
    bool done;
};

class SwayCommandTest : public testing::TestWithParam<CommandCase> {};

// The same two-part command is sent each time; only the reply differs.
TEST_P(SwayCommandTest, ACommandIsDoneOnlyWhenSwayRanEveryPart)
{
    FakeSway sway;
    sway.reply(SwayIpc::Message::RunCommand, GetParam().reply);
    EXPECT_EQ(SwayIpc(sway.path()).runCommand(QStringLiteral("floating enable; sticky enable")), GetParam().done);
}

// A command is done only when the reply is a non-empty JSON array whose every entry has success
// true; an empty array or text that is not JSON counts as not done.
const CommandCase commandCases[] = {
    {"AllRan", R"([{"success": true}, {"success": true}])", true},
    {"OneFailed", R"([{"success": true}, {"success": false, "error": "No matching node"}])", false},
    {"NothingRan", "[]", false},
    {"NotJson", "garbage", false},
};
INSTANTIATE_TEST_SUITE_P(Replies, SwayCommandTest, testing::ValuesIn(commandCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Fails when nothing listens at the path and when sway accepts but never answers; tree() then
// gives an empty result.
TEST(SwayIpcTest, WithoutSwayOrItsAnswerARequestFails)
{
    EXPECT_FALSE(SwayIpc(QStringLiteral("/nonexistent/sway-ipc.sock")).request(SwayIpc::Message::GetTree));
    FakeSway silent;
    EXPECT_FALSE(SwayIpc(silent.path()).request(SwayIpc::Message::GetTree));
    EXPECT_TRUE(SwayIpc(silent.path()).tree().isEmpty());
}

// A workspace with a tiled window and a floating one; `focus` names the focused node.
QByteArray treeWithFocusOn(const QString& focus)
{
    // Builds one leaf node: editor gets id 11, calc gets id 12 and any other name id 3, and only
    // the node named `focus` is marked focused. `extra` is appended after floating_nodes.
    const auto node = [&](const QString& name, const QString& extra) {
        return QStringLiteral(R"({"id": %1, "name": "%2", "focused": %3, "nodes": [], "floating_nodes": [] %4})")
            .arg(name == QStringLiteral("editor") ? 11 : name == QStringLiteral("calc") ? 12 : 3)
            .arg(name)
            .arg(name == focus ? QStringLiteral("true") : QStringLiteral("false"))
            .arg(extra);
    };
    // The tiled window, placed in the workspace's nodes.
    const QString editor = node(QStringLiteral("editor"),
                                QStringLiteral(R"(, "pid": 100, "rect": {"x": 10, "y": 20, "width": 640, "height": 480})"));
    // The floating window, placed in the workspace's floating_nodes.
    const QString calc = node(QStringLiteral("calc"),
                              QStringLiteral(R"(, "pid": 101, "rect": {"x": 900, "y": 300, "width": 200, "height": 150})"));
    // Root, then the output HEADLESS-1, then workspace "1" (id 3) holding the editor as tiled and
    // calc as floating. The workspace itself is focused only when `focus` is "1".
    return QStringLiteral(R"({"id": 1, "name": "root", "focused": false, "nodes": [
        {"id": 2, "name": "HEADLESS-1", "focused": false, "floating_nodes": [], "nodes": [
          {"id": 3, "name": "1", "type": "workspace", "focused": %1, "nodes": [%2], "floating_nodes": [%3]}]}],
        "floating_nodes": []})")
        .arg(focus == QStringLiteral("1") ? QStringLiteral("true") : QStringLiteral("false"), editor, calc)
        .toUtf8();
}

// The focused window's rect comes back whether it is tiled or floating, and a focused empty
// workspace gives no rect.
TEST(SwayIpcTest, TheFocusedWindowIsFoundTiledOrFloatingButNotAnEmptyWorkspace)
{
    FakeSway sway;
    SwayIpc ipc(sway.path());
    // Each focusedWindowRect call sends a new GET_TREE, so replacing the reply changes its result.
    sway.reply(SwayIpc::Message::GetTree, treeWithFocusOn(QStringLiteral("editor")));
    EXPECT_EQ(ipc.focusedWindowRect(), QRect(10, 20, 640, 480));
    sway.reply(SwayIpc::Message::GetTree, treeWithFocusOn(QStringLiteral("calc")));
    EXPECT_EQ(ipc.focusedWindowRect(), QRect(900, 300, 200, 150));
    sway.reply(SwayIpc::Message::GetTree, treeWithFocusOn(QStringLiteral("1")));
    EXPECT_EQ(ipc.focusedWindowRect(), std::nullopt);
}

TEST(SwayIpcTest, WindowEventsArriveAsTheyComeEvenInPieces)
{
    FakeSway sway;
    sway.reply(SwayIpc::Message::Subscribe, R"({"success": true})");
    SwayIpc ipc(sway.path());
    // Subscribing sends a SUBSCRIBE and needs sway's success reply.
    ASSERT_TRUE(ipc.watchWindows());
    // Only window events are subscribed to.
    ASSERT_EQ(sway.requests().constLast().payload, QByteArray(R"(["window"])"));
    QSignalSpy changed(&ipc, &SwayIpc::windowChanged);

    const QByteArray opened = frame(SwayIpc::windowEvent, R"({"change": "new", "container": {"id": 42, "name": "Vantor"}})");
    // An event of another type, which must not emit windowChanged.
    const QByteArray workspace = frame(SwayIpc::eventBit | 0U, R"({"change": "focus"})");
    const QByteArray closed = frame(SwayIpc::windowEvent, R"({"change": "close", "container": {"id": 42}})");
    const QByteArray all = opened + workspace + closed;
    // The split at byte 20 falls inside the first frame's payload, past its 14-byte header, so the
    // client must keep a partial frame until the rest arrives.
    sway.sendToSubscribers(all.left(20));
    sway.sendToSubscribers(all.mid(20));

    // Exactly two signals are expected, since the non-window event is dropped.
    ASSERT_TRUE(QTest::qWaitFor([&] { return changed.size() == 2; }));
    // Each signal carries the event's change as a string and its container as a JSON object.
    EXPECT_EQ(changed[0][0].toString(), QStringLiteral("new"));
    EXPECT_EQ(changed[0][1].toJsonObject().value(QStringLiteral("id")).toInt(), 42);
    EXPECT_EQ(changed[1][0].toString(), QStringLiteral("close"));
}

// A subscription sway answers with success false counts as no watch.
TEST(SwayIpcTest, AWatchSwayRefusesIsNoWatch)
{
    FakeSway sway;
    sway.reply(SwayIpc::Message::Subscribe, R"({"success": false})");
    EXPECT_FALSE(SwayIpc(sway.path()).watchWindows());
}

// The text is quoted and anchored with ^ and $, and regex metacharacters such as '.', '(' and ')'
// are escaped with a backslash so they match literally.
TEST(SwayIpcTest, ACriterionMatchesExactlyTheText)
{
    EXPECT_EQ(SwayIpc::exactly(QStringLiteral("Vantor toast")), QStringLiteral(R"("^Vantor toast$")"));
    EXPECT_EQ(SwayIpc::exactly(QStringLiteral("a.b (c)")), QStringLiteral(R"("^a\.b \(c\)$")"));
}

} // namespace
} // namespace vantor::test
