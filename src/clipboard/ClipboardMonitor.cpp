#include "clipboard/ClipboardMonitor.h"

#include "clipboard/Categorizer.h"
#include "clipboard/ClipStore.h"
#include "clipboard/SecretRecognizer.h"
#include "common/Log.h"
#include "platform/FileUrl.h"
#include "platform/Locations.h"
#include "platform/Pasteboard.h"
#include "platform/selection/ContentRules.h"
#include "platform/selection/ContentTypes.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace vantor {

namespace {

std::optional<QString> nonEmpty(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

QString imageIdentity(const QByteArray& png)
{
    const QByteArray digest = QCryptographicHash::hash(png, QCryptographicHash::Sha256);
    return QStringLiteral("img:") + QString::fromLatin1(digest.left(12).toHex());
}

} // namespace

ClipboardMonitor::ClipboardMonitor(ClipStore& store, platform::Pasteboard& pasteboard,
                                   platform::Workspace& workspace, ExcludedApps excludedApps,
                                   PngConverter toPng, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_pasteboard(pasteboard)
    , m_workspace(workspace)
    , m_excludedApps(std::move(excludedApps))
    , m_toPng(std::move(toPng))
    , m_now([] { return QDateTime::currentDateTimeUtc(); })
    , m_lastChangeCount(pasteboard.changeCount())
    , m_frontmost(workspace.frontmostApplication())
    , m_frontmostSince(QDateTime::fromMSecsSinceEpoch(0, Qt::UTC))
{
    m_imageWork.setMaxThreadCount(1);
    // What is over the limits is refused as it is offered, before it takes memory.
    m_pasteboard.setReadLimits({ textLimitBytes, imageLimitBytes });
}

ClipboardMonitor::~ClipboardMonitor()
{
    waitForBackgroundWork();
}

void ClipboardMonitor::start()
{
    if (m_started)
        return;
    m_started = true;
    connect(&m_workspace, &platform::Workspace::applicationActivated, this,
            &ClipboardMonitor::applicationActivated);
    // Direct: the clipboard hands over one content after another, and each is read before
    // the next replaces it.
    connect(&m_pasteboard, &platform::Pasteboard::changed, this, &ClipboardMonitor::processChange);
    processChange();
}

void ClipboardMonitor::waitForBackgroundWork()
{
    m_imageWork.waitForDone();
}

void ClipboardMonitor::applicationActivated(const std::optional<platform::RunningApplication>& app)
{
    if (!app && !m_frontmost)
        return;
    if (app && m_frontmost && app->pid == m_frontmost->pid && app->pid != 0)
        return;
    m_previousFrontmost = m_frontmost;
    m_frontmost = app;
    m_frontmostSince = m_now();
}

QList<platform::RunningApplication> ClipboardMonitor::sourceCandidates() const
{
    const std::optional<platform::RunningApplication> current =
        m_frontmost ? m_frontmost : m_workspace.frontmostApplication();
    QList<platform::RunningApplication> candidates;
    if (m_frontmostSince.msecsTo(m_now()) < attributionWindowMs && m_previousFrontmost)
        candidates.append(*m_previousFrontmost);
    if (current)
        candidates.append(*current);
    return candidates;
}

void ClipboardMonitor::processChange()
{
    const qint64 changeCount = m_pasteboard.changeCount();
    if (changeCount == m_lastChangeCount)
        return;
    m_lastChangeCount = changeCount;
    m_skippedSecret.reset();
    // A clearing takes back only the copy it directly follows.
    const AttributedChange previous = std::exchange(m_lastAttributed, {});
    if (m_paused || m_pasteboard.isUnread())
        return;
    // Neither our own writes nor secrets nor transient content. Our own writes are recognised
    // by their owner, not by their timing: a copy another application makes right after a
    // paste is recorded.
    if (!platform::selection::isRecordable(m_pasteboard.types(), m_pasteboard.isOwnContent()))
        return;
    // The change comes straight from the clipboard's thread: an application switch made
    // before the copy may still wait to be read while the main thread was busy.
    m_workspace.processPendingEvents();

    const QList<platform::RunningApplication> candidates = sourceCandidates();
    if (isClearing()) {
        forgetClearedCopy(previous, candidates);
        return;
    }
    const QStringList excluded = m_excludedApps ? m_excludedApps() : QStringList();
    for (const platform::RunningApplication& candidate : candidates) {
        if (!candidate.appId.isEmpty() && excluded.contains(candidate.appId))
            return;
    }
    Source source = attribute(candidates.isEmpty() ? std::nullopt : std::optional(candidates.first()));
    // The history is ordered by this time. Changes that waited for the main thread are taken
    // in one turn, within the same millisecond; an image is stored later than the text after
    // it: each copy gets a later time than the one before, so the order stays the copies'.
    if (m_lastCapturedAt.isValid() && source.capturedAt <= m_lastCapturedAt)
        source.capturedAt = m_lastCapturedAt.addMSecs(1);
    m_lastCapturedAt = source.capturedAt;
    m_lastAttributed = {changeCount, candidates.isEmpty() ? QString() : candidates.first().appId, source.capturedAt};
    if (storeFiles(m_pasteboard.urls(), source))
        return;
    if (const std::optional<platform::SkippedPayload> skipped = m_pasteboard.skippedPayload()) {
        skipOversized(*skipped);
        return;
    }
    if (const std::optional<platform::PasteboardImage> image = m_pasteboard.image()) {
        storeImageOffMain(image->data, image->mimeType, source);
        return;
    }
    if (const std::optional<QString> text = m_pasteboard.plainText())
        storeText(*text, source);
}

ClipboardMonitor::Source ClipboardMonitor::attribute(const std::optional<platform::RunningApplication>& app) const
{
    Source source;
    if (app) {
        source.bundleID = nonEmpty(app->appId);
        source.appName = nonEmpty(app->name);
    }
    const QString marker
        = m_pasteboard.string(QString::fromLatin1(platform::selection::contentTypes::source)).value_or(QString());
    if (!marker.isEmpty()) {
        const QList<platform::RunningApplication> running = m_workspace.runningApplications(marker);
        if (!running.isEmpty()) {
            source.bundleID = marker;
            source.appName = running.first().name.isEmpty() ? marker : running.first().name;
        } else if (const std::optional<QString> installed = m_workspace.installedApplicationName(marker)) {
            source.bundleID = marker;
            source.appName = installed->isEmpty() ? marker : *installed;
        } else {
            source.bundleID = std::nullopt;
            source.appName = marker;
        }
    }
    source.capturedAt = m_now();
    return source;
}

bool ClipboardMonitor::storeFiles(const QList<QUrl>& urls, const Source& source)
{
    QStringList paths;
    for (const QUrl& url : urls) {
        if (const std::optional<QString> path = platform::localFilePath(url))
            paths.append(*path);
    }
    if (paths.isEmpty())
        return false;
    if (paths.size() > fileLimit) {
        logLine(QStringLiteral("Vantor: %1 Dateien kopiert, nur die ersten %2 im Verlauf")
                    .arg(paths.size())
                    .arg(fileLimit));
        paths.resize(fileLimit);
    }
    QList<ClipItem> items;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        ClipItem item;
        item.category = ClipCategory::File;
        item.text = paths[i];
        item.sourceAppBundleID = source.bundleID;
        item.sourceAppName = source.appName;
        item.createdAt = source.capturedAt.addMSecs(-i);
        items.append(item);
    }
    for (const ClipItem& item : items) {
        try {
            deliver(m_store.insert(item), m_lastChangeCount);
        } catch (const StoreError& error) {
            logLine(QStringLiteral("Vantor: Eintrag konnte nicht gespeichert werden: ") + error.message());
            setStoreProblem(error.message());
        }
    }
    return true;
}

void ClipboardMonitor::storeText(const QString& text, const Source& source)
{
    if (Categorizer::trimmed(text).isEmpty())
        return;
    // The clipboard left bigger texts unread; this one may still be over the limit by a byte
    // or, read as Latin-1, by its characters beyond ASCII.
    const qsizetype utf8Length = text.toUtf8().size();
    if (utf8Length > textLimitBytes) {
        skipOversized({ platform::SkippedPayload::Kind::Text, utf8Length });
        return;
    }
    // Judged before anything is written: a secret leaves no row, no file and no trace in
    // the database's journal.
    if (const std::optional<SecretKind> kind = SecretRecognizer::recognize(text, m_secretKinds)) {
        m_skippedSecret = SkippedSecret{text, source, m_lastChangeCount};
        Q_EMIT secretSkipped(*kind);
        return;
    }
    insertText(text, source, m_lastChangeCount);
}

bool ClipboardMonitor::storeSkippedSecret()
{
    if (!m_skippedSecret)
        return false;
    const SkippedSecret skipped = *std::exchange(m_skippedSecret, std::nullopt);
    insertText(skipped.text, skipped.source, skipped.changeCount);
    return true;
}

void ClipboardMonitor::insertText(const QString& text, const Source& source, qint64 changeCount)
{
    ClipItem item;
    item.category = Categorizer::categorize(text, source.bundleID);
    item.text = text;
    item.sourceAppBundleID = source.bundleID;
    item.sourceAppName = source.appName;
    item.createdAt = source.capturedAt;
    try {
        deliver(m_store.insert(item), changeCount);
    } catch (const StoreError& error) {
        logLine(QStringLiteral("Vantor: Eintrag konnte nicht gespeichert werden: ") + error.message());
        setStoreProblem(error.message());
    }
}

void ClipboardMonitor::skipOversized(const platform::SkippedPayload& skipped)
{
    if (skipped.kind == platform::SkippedPayload::Kind::Text)
        logLine(QStringLiteral("Vantor: Textclip übersprungen (%1 Bytes über Limit)").arg(skipped.bytes));
    else
        qCWarning(lcClipboard) << "image of" << skipped.bytes << "bytes not recorded: more than" << imageLimitBytes
                               << "bytes";
}

void ClipboardMonitor::storeImageOffMain(const QByteArray& data, const QString& mimeType,
                                         const Source& source)
{
    const qint64 changeCount = m_lastChangeCount;
    const QString imagesDirectory = m_store.imagesDirectory();
    QPointer<ClipboardMonitor> self(this);
    ClipStore* store = &m_store;
    PngConverter toPng = m_toPng;
    m_imageWork.start([=] {
        // Nothing is stored unchecked, PNG included: the checker logs what it refuses.
        const std::optional<QByteArray> checked = toPng ? toPng(data, mimeType) : std::nullopt;
        if (!checked)
            return;
        const QByteArray& png = *checked;
        ClipItem item;
        item.category = ClipCategory::Image;
        item.text = imageIdentity(png);
        item.byteCount = png.size();
        item.sourceAppBundleID = source.bundleID;
        item.sourceAppName = source.appName;
        item.createdAt = source.capturedAt;
        const QString fileName = ClipStore::newImageFileName();
        QFile file(imagesDirectory + QLatin1Char('/') + fileName);
        if (!platform::openNewPrivateFile(file) || file.write(png) != png.size()) {
            const QString problem = file.errorString();
            logLine(QStringLiteral("Vantor: Bild konnte nicht abgelegt werden: ") + problem);
            file.remove();
            QMetaObject::invokeMethod(
                self.data(), [self, problem] { if (self) self->setStoreProblem(problem); }, Qt::QueuedConnection);
            return;
        }
        file.close();
        item.imageFileName = fileName;
        try {
            const ClipItem stored = store->insert(item);
            QMetaObject::invokeMethod(
                self.data(),
                [self, stored, changeCount] {
                    if (self)
                        self->deliver(stored, changeCount);
                },
                Qt::QueuedConnection);
        } catch (const StoreError& error) {
            logLine(QStringLiteral("Vantor: Bild konnte nicht abgelegt werden: ") + error.message());
            QMetaObject::invokeMethod(
                self.data(), [self, problem = error.message()] { if (self) self->setStoreProblem(problem); },
                Qt::QueuedConnection);
        }
    });
}

void ClipboardMonitor::setStoreProblem(const QString& problem)
{
    // Announced when writing starts failing and when it works again, not for every copy.
    if (problem.isEmpty() == m_storeProblem.isEmpty())
        return;
    m_storeProblem = problem;
    Q_EMIT storeProblemChanged(problem);
}

void ClipboardMonitor::deliver(const ClipItem& stored, qint64 changeCount)
{
    setStoreProblem({});
    // An image stored after a later change was recorded is not the newest any more.
    if (changeCount > m_newestRecordedChange) {
        m_newestRecorded.clear();
        m_newestRecordedChange = changeCount;
    }
    if (changeCount == m_newestRecordedChange)
        m_newestRecorded.append(stored);
    Q_EMIT recorded(changeCount, stored);
}

void ClipboardMonitor::setPaused(bool paused)
{
    m_paused = paused;
    m_pasteboard.setPaused(paused);
}

// An application that empties the clipboard, or offers an empty text, means its copy to be gone.
bool ClipboardMonitor::isClearing() const
{
    if (m_pasteboard.isCleared())
        return true;
    if (!m_pasteboard.urls().isEmpty() || m_pasteboard.image() || m_pasteboard.skippedPayload())
        return false;
    const std::optional<QString> text = m_pasteboard.plainText();
    return text && Categorizer::trimmed(*text).isEmpty();
}

// The newest copy leaves the history when the application it was copied in, still in front,
// clears the clipboard soon after.
void ClipboardMonitor::forgetClearedCopy(const AttributedChange& copy,
                                         const QList<platform::RunningApplication>& clearedIn)
{
    if (copy.changeCount != m_newestRecordedChange || copy.appId.isEmpty()
        || copy.at.msecsTo(m_now()) > clearWindowMs)
        return;
    const bool sameApplication = std::any_of(clearedIn.cbegin(), clearedIn.cend(),
        [&](const platform::RunningApplication& app) { return app.appId == copy.appId; });
    if (!sameApplication)
        return;
    const QList<ClipItem> clips = std::exchange(m_newestRecorded, {});
    for (const ClipItem& clip : clips) {
        try {
            m_store.erase(clip);
            Q_EMIT forgotten(clip);
        } catch (const StoreError& error) {
            qCWarning(lcClipboard) << "cannot delete the copy its application cleared:" << error.message();
        }
    }
}

QList<ClipItem> ClipboardMonitor::recordedFrom(qint64 changeCount) const
{
    if (changeCount != m_newestRecordedChange)
        return {};
    return m_newestRecorded;
}

} // namespace vantor
