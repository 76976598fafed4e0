/*
 * Runs UpdateChecker against FeedServer, a local TCP server that speaks just enough HTTP/1.1 to
 * serve one JSON body, stay silent, or send the body one byte at a time. Before each test the
 * fixture points the update feed URL in AppSettings at that server; checkNow starts a check, waits
 * for finished and returns the resulting status. The tests cover a newer version, equal and older
 * versions, unusable feeds that must keep the last known result, a deadline against a slow
 * transfer, one check replacing a pending one, checks on the page URL, removal of directional
 * formatting characters, and automatic checks.
 */
#include "settings/AppSettings.h"
#include "settings/SettingsStore.h"
#include "settingswindow/UpdateChecker.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace vantor;
using namespace std::chrono_literals;

namespace {

// A one-page HTTP server on this machine: answers every request with `body`, or never
// answers while `silent` is set.
class FeedServer : public QObject {
public:
    FeedServer()
    {
        // Listens on a port the system picks; url() reads it back through serverPort.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // Drains every pending connection; each counts as a request even if it is never
            // answered, which lets a test prove no request arrived.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++requests;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    // Answers only once a read chunk holds the blank line that ends the request
                    // headers; while silent the request stays pending, so the client's time limit
                    // must end it.
                    if (!socket->readAll().contains("\r\n\r\n") || silent)
                        return;
                    if (trickle) {
                        startTrickle(socket);
                        return;
                    }
                    // Content-Length is the body size and the connection is closed after the body,
                    // so the client sees a complete response.
                    socket->write(QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                                             "Connection: close\r\nContent-Length: ")
                                  + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/feed.json").arg(m_server.serverPort()); }

    QByteArray body;
    bool silent = false;
    // Sends the headers, then one byte of the body now and then: the connection is never idle
    // long enough for a transfer timeout.
    bool trickle = false;
    int requests = 0;

private:
    // Sends headers announcing the full length, then one byte every 100 ms. The timer is a child
    // of the socket, so it goes when the socket does, and the body is copied into the lambda, so
    // changing body later does not affect a transfer already running.
    void startTrickle(QTcpSocket* socket)
    {
        socket->write(QByteArray("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: ")
                      + QByteArray::number(body.size()) + "\r\n\r\n");
        auto* timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, sent = qsizetype(0), bytes = body]() mutable {
            if (sent < bytes.size())
                socket->write(bytes.mid(sent++, 1));
        });
        timer->start(100);
    }

    QTcpServer m_server;
};

class UpdateCheckerTest : public testing::Test {
protected:
    void SetUp() override { m_settings.setUpdateFeedUrl(m_server.url()); }

    // The spy exists before check(), so a finished signal emitted during check() itself is still
    // counted.
    UpdateChecker::Status checkNow(UpdateChecker& checker)
    {
        QSignalSpy finished(&checker, &UpdateChecker::finished);
        checker.check();
        // A check refused before any request ends at once.
        EXPECT_TRUE(!finished.isEmpty() || finished.wait(10000));
        return checker.status();
    }

    QTemporaryDir m_dir;
    SettingsStore m_store{m_dir.path()};
    AppSettings m_settings{m_store};
    FeedServer m_server;
    // Each test builds its checkers from this value, so changing its deadline field affects only
    // checkers built afterwards.
    UpdateChecker::Limits m_limits{2000ms, 4096, 24h};
};

TEST_F(UpdateCheckerTest, TellsANewVersionWithItsNotesAndPage)
{
    m_server.body = R"({"version": "1.4.0", "date": "2026-11-30", "notes": "Faster search.",
                        "url": "https://vantor.app/releases/1.4.0"})";
    // 1.3.9 is older than the feed's 1.4.0, so every field of the feed is reported.
    UpdateChecker checker(m_settings, QStringLiteral("1.3.9"), m_limits);
    ASSERT_EQ(checkNow(checker), UpdateChecker::Status::NewVersion) << checker.error().toStdString();
    EXPECT_EQ(checker.latestVersion(), QStringLiteral("1.4.0"));
    EXPECT_EQ(checker.releaseDate(), QStringLiteral("2026-11-30"));
    EXPECT_EQ(checker.notes(), QStringLiteral("Faster search."));
    EXPECT_EQ(checker.pageUrl(), QUrl(QStringLiteral("https://vantor.app/releases/1.4.0")));
}

TEST_F(UpdateCheckerTest, TheSameOrAnOlderVersionIsUpToDate)
{
    // 1.10.0 counts as newer than 1.4.0 because components compare as numbers (10 above 4), not as
    // text, where "1.10" would sort before "1.4".
    for (const char* running : {"1.4.0", "1.10.0"}) {
        m_server.body = R"({"version": "1.4.0", "url": "https://vantor.app/"})";
        UpdateChecker checker(m_settings, QString::fromLatin1(running), m_limits);
        EXPECT_EQ(checkNow(checker), UpdateChecker::Status::UpToDate) << running;
    }
}

TEST_F(UpdateCheckerTest, AnUnusableFeedFailsWithOneLineAndKeepsWhatWasKnown)
{
    // A first good check sets a known 2.0, so every failure below can be shown to keep it.
    UpdateChecker checker(m_settings, QStringLiteral("1.0"), m_limits);
    m_server.body = R"({"version": "2.0", "url": "https://vantor.app/"})";
    ASSERT_EQ(checkNow(checker), UpdateChecker::Status::NewVersion);

    // Each case must fail: broken JSON, no version, a page URL with a non-web scheme, a body of
    // over 8000 bytes against the 4096 in m_limits, and a server that never answers.
    const struct {
        const char* what;
        QByteArray body;
        bool silent;
    } failures[] = {
        {"bad JSON", "{\"version\": ", false},
        {"no version", R"({"url": "https://vantor.app/"})", false},
        {"a page that is no web page", R"json({"version": "3.0", "url": "javascript:alert(1)"})json", false},
        {"too large", QByteArray(8000, ' ') + R"({"version": "3.0", "url": "https://vantor.app/"})", false},
        {"no answer in time", {}, true},
    };
    for (const auto& failure : failures) {
        m_server.body = failure.body;
        m_server.silent = failure.silent;
        EXPECT_EQ(checkNow(checker), UpdateChecker::Status::Failed) << failure.what;
        EXPECT_FALSE(checker.error().isEmpty());
        // The error must be a single line.
        EXPECT_FALSE(checker.error().contains(QLatin1Char('\n'))) << failure.what;
        EXPECT_EQ(checker.latestVersion(), QStringLiteral("2.0")) << failure.what;
    }
}

TEST_F(UpdateCheckerTest, AFeedThatTricklesIsGivenUpAtTheDeadlineAndANewCheckReplacesAPendingOne)
{
    m_server.body = R"({"version": "2.0", "url": "https://vantor.app/", "notes": ")" + QByteArray(3000, 'x') + "\"}";
    m_server.trickle = true;
    // The trickled body is over 3000 bytes at one byte per 100 ms, over five minutes in all, while
    // the connection is never idle; failing at 1.5 s shows a total deadline.
    m_limits.deadline = 1500ms;
    {
        // The scope destroys this checker before the second one is built.
        UpdateChecker checker(m_settings, QStringLiteral("1.0"), m_limits);
        EXPECT_EQ(checkNow(checker), UpdateChecker::Status::Failed);
    }

    m_limits.deadline = 10min;
    UpdateChecker checker(m_settings, QStringLiteral("1.0"), m_limits);
    QSignalSpy finished(&checker, &UpdateChecker::finished);
    const int before = m_server.requests;
    checker.check();
    // Waits until the server has the request, so the next check really replaces a check in flight.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_server.requests == before + 1; }, 10000));
    // The running trickle keeps its own copy of the old body; only the new request gets the 3.0
    // feed without trickling.
    m_server.trickle = false;
    m_server.body = R"({"version": "3.0", "url": "https://vantor.app/"})";
    checker.check();
    ASSERT_TRUE(finished.wait(10000));
    // Exactly one finished: the replaced check reports nothing.
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(checker.status(), UpdateChecker::Status::NewVersion);
    EXPECT_EQ(checker.latestVersion(), QStringLiteral("3.0"));
}

TEST_F(UpdateCheckerTest, TheFeedsPageMustBeSafeAndItsTextsKeepTheirWrittenOrder)
{
    UpdateChecker checker(m_settings, QStringLiteral("1.0"), m_limits);
    m_server.body = R"({"version": "2.0", "url": "http://example.org/download"})";
    EXPECT_EQ(checkNow(checker), UpdateChecker::Status::Failed);
    m_server.body = R"({"version": "2.0", "url": "http://127.0.0.1/download"})";
    EXPECT_EQ(checkNow(checker), UpdateChecker::Status::NewVersion);

    // The date and notes carry Unicode directional formatting characters, which are removed,
    // leaving the visible text in its written order.
    m_server.body = "{\"version\": \"2.1\", \"url\": \"https://vantor.app/\", \"date\": \"\u202e03-12\","
                    " \"notes\": \"Fixed \u2067txt.exe\u2069 and \u202dabc\u202c \u200fnow\"}";
    ASSERT_EQ(checkNow(checker), UpdateChecker::Status::NewVersion);
    EXPECT_EQ(checker.notes(), QStringLiteral("Fixed txt.exe and abc now"));
    EXPECT_EQ(checker.releaseDate(), QStringLiteral("03-12"));
}

TEST_F(UpdateCheckerTest, PlainHttpToAnotherMachineIsNeverRequested)
{
    // A plain http feed on another host is refused before any connection, so the server never sees
    // a request.
    m_settings.setUpdateFeedUrl(QStringLiteral("http://example.org/feed.json"));
    UpdateChecker checker(m_settings, QStringLiteral("1.0"), m_limits);
    EXPECT_EQ(checkNow(checker), UpdateChecker::Status::Failed);
    EXPECT_EQ(m_server.requests, 0);
}

TEST_F(UpdateCheckerTest, ChecksByItselfOnlyWhileTheUserWantsIt)
{
    m_server.body = R"({"version": "1.0", "url": "https://vantor.app/"})";
    UpdateChecker checker(m_settings, QStringLiteral("1.0"), m_limits);
    // Before automatic checks are switched on, 200 ms pass without a request.
    QTest::qWait(200);
    EXPECT_EQ(m_server.requests, 0);
    QSignalSpy finished(&checker, &UpdateChecker::finished);
    // Switching the setting on starts a check without calling check().
    m_settings.setAutomaticUpdateChecks(true);
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(checker.status(), UpdateChecker::Status::UpToDate);
}

} // namespace
