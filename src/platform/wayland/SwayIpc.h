#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QRect>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class QSocketNotifier;

namespace vantor::platform {

// A client of sway's IPC socket (the i3 protocol: "i3-ipc", then payload length and message
// type as 32-bit numbers in the machine's byte order, then a JSON payload). Requests are
// answered at once by sway's own event loop, so they are sent and read on the calling thread
// with a deadline; window events come through a second connection, read as they arrive.
class SwayIpc : public QObject {
    Q_OBJECT
public:
    enum class Message : quint32 {
        RunCommand = 0,
        Subscribe = 2,
        GetOutputs = 3,
        GetTree = 4,
    };
    // Events carry this bit in their type.
    static constexpr quint32 eventBit = 0x80000000U;
    static constexpr quint32 windowEvent = eventBit | 3U;

    static constexpr std::chrono::milliseconds deadline{1000};

    explicit SwayIpc(QString socketPath, QObject* parent = nullptr);
    ~SwayIpc() override;

    // The socket of the running sway ($SWAYSOCK); none outside sway.
    static std::optional<QString> socketOfSession();

    // One request and its reply's payload; none when sway could not be reached or did not
    // answer in time.
    std::optional<QByteArray> request(Message type, const QByteArray& payload = {}) const;
    // Runs sway commands; true when sway ran every one of them.
    bool runCommand(const QString& command) const;
    // The layout tree, and the outputs; empty when sway did not answer.
    QJsonObject tree() const;
    QJsonArray outputs() const;
    // Where the focused window lies (layout coordinates); none when no window has the focus.
    std::optional<QRect> focusedWindowRect() const;

    // Starts reporting window events (windowChanged); false when sway refused.
    bool watchWindows();

    // The first node of the layout tree `node` that `matches`, tiled or floating, depth first.
    static std::optional<QJsonObject> find(const QJsonObject& node,
                                           const std::function<bool(const QJsonObject&)>& matches);
    // Where a node of the tree lies (layout coordinates).
    static QRect rectOf(const QJsonObject& node);

    // `text` as a sway criterion value that matches exactly it: a quoted, anchored regular
    // expression.
    static QString exactly(const QString& text);

Q_SIGNALS:
    // A window event: `change` is "new", "focus", "close", "title", …, `container` the window.
    void windowChanged(const QString& change, const QJsonObject& container);

private:
    void readEvents();

    QString m_socketPath;
    int m_eventSocket = -1;
    QSocketNotifier* m_eventNotifier = nullptr;
    QByteArray m_eventBuffer;
};

} // namespace vantor::platform
