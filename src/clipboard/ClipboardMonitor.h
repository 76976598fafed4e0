#pragma once

#include "clipboard/ClipItem.h"
#include "platform/Pasteboard.h"
#include "platform/Workspace.h"
#include "settings/SettingTypes.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QThreadPool>

#include <functional>
#include <optional>

namespace vantor {

class ClipStore;

// Turns changes of the system clipboard into clips: handles each change as the clipboard
// announces it, skips content that is secret (hinted, or told by its content), transient,
// excluded or our own, attributes the rest to an application and stores it. Images are converted, hashed and written off the
// main thread.
class ClipboardMonitor : public QObject {
    Q_OBJECT
public:
    // Checks image bytes of the given MIME type and gives the PNG to store: PNG input
    // unchanged, anything else converted; std::nullopt when they are refused (too many
    // pixels, or they don't decode). Runs off the main thread.
    using PngConverter = std::function<std::optional<QByteArray>(const QByteArray&, const QString&)>;
    using ExcludedApps = std::function<QStringList()>;
    using Clock = std::function<QDateTime()>;

    static constexpr qint64 attributionWindowMs = 300;
    static constexpr int fileLimit = 25;
    static constexpr qint64 textLimitBytes = 2 * 1024 * 1024;
    // Encoded image data; an image above it is not even fetched.
    static constexpr qint64 imageLimitBytes = qint64(128) * 1024 * 1024;
    // How long after its copy an application's clearing of the clipboard takes that copy
    // out of the history again.
    static constexpr qint64 clearWindowMs = 90 * 1000;

    ClipboardMonitor(ClipStore& store, platform::Pasteboard& pasteboard, platform::Workspace& workspace,
                     ExcludedApps excludedApps, PngConverter toPng, QObject* parent = nullptr);
    ~ClipboardMonitor() override;

    // Starts following the clipboard's changes and the application activations. A change
    // made between creation and start() is taken at once.
    void start();

    // Handles the clipboard's current content if its change count moved since the last
    // call; Pasteboard::changed() calls it.
    void processChange();

    // The clips stored from the clipboard content of `changeCount` (several for a copy of
    // files, in clipboard order), if that is the newest change recorded: what is served
    // again when that content's owner quits.
    QList<ClipItem> recordedFrom(qint64 changeCount) const;

    // The kinds of secret that texts are checked for before they are stored; all of them
    // until set. An empty list stores texts unchecked.
    void setRecognizedSecretKinds(const QList<SecretKind>& kinds) { m_secretKinds = kinds; }
    // Stores the text that was last skipped as a secret, as if it had not looked like one;
    // false when there is none (stored already, or the clipboard changed since).
    bool storeSkippedSecret();

    // While paused nothing is read from the clipboard: its changes pass unread, and what was
    // copied meanwhile is not recorded when the pause ends either.
    void setPaused(bool paused);
    bool isPaused() const { return m_paused; }

    // Why the latest copy could not be stored; empty while copies are stored.
    QString storeProblem() const { return m_storeProblem; }

    // Waits for image work that is still running (tests, shutdown).
    void waitForBackgroundWork();

    void setClockForTesting(Clock clock) { m_now = std::move(clock); }

Q_SIGNALS:
    // Storing copies started failing (with why) or works again (empty).
    void storeProblemChanged(const QString& problem);
    // `clip` was stored (as the store returned it: a copy of an earlier clip comes back as
    // that clip) from the content of `changeCount`; images arrive after their change. On the
    // main thread.
    void recorded(qint64 changeCount, const vantor::ClipItem& clip);
    // A copied text looked like a secret of `kind` and was not stored; storeSkippedSecret()
    // stores it all the same until the clipboard changes.
    void secretSkipped(vantor::SecretKind kind);
    // `clip` was deleted from the history, and from the database's files: the application
    // it was copied in cleared the clipboard soon after, as password managers do.
    void forgotten(const vantor::ClipItem& clip);

private:
    struct Source {
        std::optional<QString> bundleID;
        std::optional<QString> appName;
        QDateTime capturedAt;
    };

    void applicationActivated(const std::optional<platform::RunningApplication>& app);
    QList<platform::RunningApplication> sourceCandidates() const;
    Source attribute(const std::optional<platform::RunningApplication>& app) const;
    bool storeFiles(const QList<QUrl>& urls, const Source& source);
    void storeText(const QString& text, const Source& source);
    void insertText(const QString& text, const Source& source, qint64 changeCount);
    void skipOversized(const platform::SkippedPayload& skipped);
    void storeImageOffMain(const QByteArray& data, const QString& mimeType, const Source& source);
    void deliver(const ClipItem& stored, qint64 changeCount);
    void setStoreProblem(const QString& problem);
    bool isClearing() const;
    struct AttributedChange;
    void forgetClearedCopy(const AttributedChange& copy, const QList<platform::RunningApplication>& clearedIn);

    ClipStore& m_store;
    platform::Pasteboard& m_pasteboard;
    platform::Workspace& m_workspace;
    ExcludedApps m_excludedApps;
    PngConverter m_toPng;
    Clock m_now;

    QThreadPool m_imageWork;
    qint64 m_lastChangeCount = 0;
    // The capture time of the latest recorded change; each later one is later still.
    QDateTime m_lastCapturedAt;
    std::optional<platform::RunningApplication> m_frontmost;
    std::optional<platform::RunningApplication> m_previousFrontmost;
    QDateTime m_frontmostSince;
    bool m_started = false;
    QString m_storeProblem;
    QList<SecretKind> m_secretKinds = allCases<SecretKind>();

    // The text skipped as a secret, held in memory only, until it is stored all the same or
    // the clipboard changes.
    struct SkippedSecret {
        QString text;
        Source source;
        qint64 changeCount = 0;
    };
    std::optional<SkippedSecret> m_skippedSecret;

    // The clips this monitor stored from the newest change it recorded, and that change.
    QList<ClipItem> m_newestRecorded;
    qint64 m_newestRecordedChange = -1;

    bool m_paused = false;
    // The latest change, when it was attributed to an application in front, for a clearing
    // by that application that may follow.
    struct AttributedChange {
        qint64 changeCount = -1;
        QString appId;
        QDateTime at;
    };
    AttributedChange m_lastAttributed;
};

} // namespace vantor
