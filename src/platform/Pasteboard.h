#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace vantor::platform {

// Image bytes as offered on the clipboard: PNG is used as it is; anything else
// (TIFF, other image/* types) has to be converted to PNG before it is stored.
struct PasteboardImage {
    QByteArray data;
    bool isPng = true;
    QString mimeType;
};

// The most that is fetched of one content's text and image. A bigger payload is not read;
// its size as its owner announced it is reported instead (Pasteboard::skippedPayload).
struct ReadLimits {
    qint64 textBytes = qint64(128) * 1024 * 1024;
    qint64 imageBytes = qint64(128) * 1024 * 1024;
};

// A text or image that was offered but left unread for exceeding the read limits.
struct SkippedPayload {
    enum class Kind { Text, Image };
    Kind kind = Kind::Text;
    qint64 bytes = 0; // as announced by the owner; at least the limit plus one
    bool operator==(const SkippedPayload&) const = default;
};

// The system clipboard (on X11 the CLIPBOARD selection).
//
// Reads never block: the platform layer fetches each new content once, off the main
// thread, and hands the finished snapshot to the main thread. All reads made from one
// main-thread function therefore describe the same change. Content carrying a secret
// hint is reported through types() only; its payload is never fetched.
class Pasteboard : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~Pasteboard() override = default;

    // Moves whenever the content changes (changed() says so). Costs no round trip.
    virtual qint64 changeCount() const = 0;

    // Offered type identifiers (MIME names) of the current content; empty when none.
    // A secret hint ("x-kde-passwordManagerHint" = "secret") shows up here as
    // "org.nspasteboard.ConcealedType".
    virtual QStringList types() const = 0;

    // True when the current content was written by this process.
    virtual bool isOwnContent() const = 0;

    // The text of a small marker type such as "org.nspasteboard.source".
    virtual std::optional<QString> string(const QString& type) const = 0;

    // File and other URLs offered as text/uri-list or x-special/gnome-copied-files.
    virtual QList<QUrl> urls() const = 0;

    // Image data: PNG preferred, else TIFF, else another image type.
    virtual std::optional<PasteboardImage> image() const = 0;

    // Plain UTF-8 text.
    virtual std::optional<QString> plainText() const = 0;

    // Set before reading: texts and images above these sizes are never fetched, so a
    // hostile or huge copy costs neither memory nor time.
    virtual void setReadLimits(const ReadLimits& limits) = 0;
    // The payload of the current content that was not read for its size; when set,
    // image() and plainText() are absent.
    virtual std::optional<SkippedPayload> skippedPayload() const = 0;

    // While paused, other applications' content is not read at all: its owner is not asked
    // for anything, not even its types. Changes still move changeCount() and are announced,
    // with nothing to read; a content that came while paused is not read after the pause.
    virtual void setPaused(bool paused) = 0;
    // Whether the current content is another application's that was left unread (paused).
    virtual bool isUnread() const = 0;
    // Whether the current content is an empty clipboard left by its owner giving it up
    // while it runs (a password manager clearing it), not by its owner quitting.
    virtual bool isCleared() const = 0;

    // Writes replace the content with exactly one representation. True once the clipboard
    // holds it; false when it could not be taken (no display, the connection to it lost, or
    // no answer in time), and then the content is as it was.
    virtual bool writeText(const QString& text) = 0;
    // Several files of one copy are offered together, in order.
    virtual bool writeFiles(const QStringList& paths) = 0;
    bool writeFile(const QString& path) { return writeFiles({ path }); }
    virtual bool writePng(const QByteArray& png) = 0;

Q_SIGNALS:
    // changeCount() moved; the reads already describe the new content. Emitted for every
    // content in turn, so a receiver that reads at once misses none.
    void changed();

    // The owner of the content seen at `changeCount` went away and left the clipboard
    // empty (on X11 the clipboard dies with its owner).
    void ownerVanished(qint64 changeCount);
};

} // namespace vantor::platform
