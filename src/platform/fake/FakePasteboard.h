#pragma once

#include "platform/Pasteboard.h"

#include <QHash>
#include <QList>
#include <QVariant>

namespace vantor::platform {

// An in-memory clipboard for unit tests. Tests script what other applications "copied"
// and read back every write the code under test made. It behaves like the X11 clipboard
// where that matters to callers: every change is announced by changed() at once; a write
// is one change and is own content; an owner that
// vanishes empties the clipboard, moves the change count and reports the count of the
// content that vanished.
class FakePasteboard final : public Pasteboard {
    Q_OBJECT
public:
    enum class WriteKind { Text, File, Png };
    struct Write {
        WriteKind kind;
        QVariant payload; // QString for Text and one File (the path), QStringList for more files, QByteArray for Png
        bool operator==(const Write&) const = default;
    };

    // Everything a content can offer.
    struct Content {
        QStringList types;
        QHash<QString, QString> strings;
        QList<QUrl> urls;
        std::optional<PasteboardImage> image;
        std::optional<QString> text;
        std::optional<SkippedPayload> skipped;
        bool own = false;
        bool unread = false;
        bool cleared = false;
    };

    using Pasteboard::Pasteboard;

    // Replaces the content as another application's copy would: the change count moves and
    // changed() is emitted. A text or image above the read limits is left unread, as the X11
    // clipboard leaves it.
    void setContent(const Content& content);
    // Contents with the usual types, to adjust before setContent.
    static Content textContent(const QString& text);
    static Content urlsContent(const QList<QUrl>& urls);
    static Content imageContent(const QByteArray& data, bool isPng = true,
                                const QString& mimeType = QStringLiteral("image/png"));
    // setContent with the contents above.
    void copyText(const QString& text) { setContent(textContent(text)); }
    void copyUrls(const QList<QUrl>& urls) { setContent(urlsContent(urls)); }
    void copyImage(const QByteArray& data, bool isPng = true, const QString& mimeType = QStringLiteral("image/png"))
    {
        setContent(imageContent(data, isPng, mimeType));
    }

    // Edit the current content without a change; bumpChangeCount() makes one.
    void setTypes(const QStringList& types) { m_content.types = types; }
    void setString(const QString& type, const QString& value) { m_content.strings.insert(type, value); }
    void setUrls(const QList<QUrl>& urls) { m_content.urls = urls; }
    void setImage(const std::optional<PasteboardImage>& image) { m_content.image = image; }
    void setPlainText(const std::optional<QString>& text) { m_content.text = text; }
    void setOwnContent(bool own) { m_content.own = own; }
    void bumpChangeCount();

    // The owner quit: the clipboard is empty, the count moves (changed()) and then
    // ownerVanished reports the count the vanished content had.
    void simulateOwnerVanished();

    const ReadLimits& readLimits() const { return m_limits; }
    const QList<Write>& writes() const { return m_writes; }
    void clearWrites() { m_writes.clear(); }

    qint64 changeCount() const override { return m_changeCount; }
    QStringList types() const override { return m_content.types; }
    bool isOwnContent() const override { return m_content.own; }
    std::optional<QString> string(const QString& type) const override;
    QList<QUrl> urls() const override { return m_content.urls; }
    std::optional<PasteboardImage> image() const override { return m_content.image; }
    std::optional<QString> plainText() const override { return m_content.text; }
    void setReadLimits(const ReadLimits& limits) override { m_limits = limits; }
    std::optional<SkippedPayload> skippedPayload() const override { return m_content.skipped; }
    // While paused a content is set unread, as the real clipboards leave it: setContent then
    // keeps none of what it offers.
    void setPaused(bool paused) override { m_paused = paused; }
    bool isPaused() const { return m_paused; }
    bool isUnread() const override { return m_content.unread; }
    bool isCleared() const override { return m_content.cleared; }
    // The owner emptied the clipboard while it runs (a password manager clearing it).
    void simulateCleared();

    bool writeText(const QString& text) override;
    bool writeFiles(const QStringList& paths) override;
    bool writePng(const QByteArray& png) override;

    // From now on writes fail as if the clipboard could not be taken: they return false and
    // change nothing.
    void setWritesFail(bool fail) { m_writesFail = fail; }

private:
    bool recordWrite(WriteKind kind, const QVariant& payload, const Content& content);

    Content m_content;
    ReadLimits m_limits;
    qint64 m_changeCount = 0;
    QList<Write> m_writes;
    bool m_writesFail = false;
    bool m_paused = false;
};

} // namespace vantor::platform
