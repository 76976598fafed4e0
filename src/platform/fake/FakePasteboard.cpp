/*
 * Every content change runs through setContent, which applies the pause rule and the read limits,
 * then moves the change count and emits changed(). Writes by the code under test go through
 * recordWrite, which logs them and stores the content marked own.
 */
#include "FakePasteboard.h"

namespace vantor::platform {

void FakePasteboard::setContent(const Content& content)
{
    m_content = content;
    // While paused, a foreign content with any types becomes an empty content marked unread; own
    // writes, clears and type-less contents pass as given.
    if (m_paused && !content.own && !content.cleared && !content.types.isEmpty()) {
        m_content = {};
        m_content.unread = true;
    }
    // Limits apply after the pause rule. Example: with imageBytes 1000, a 1500-byte image leaves
    // skipped = Image 1500 and neither image nor text.
    if (m_content.image && m_content.image->data.size() > m_limits.imageBytes) {
        m_content.skipped = SkippedPayload { SkippedPayload::Kind::Image, m_content.image->data.size() };
        m_content.image.reset();
        m_content.text.reset(); // the image was the payload to read: nothing after it is
    } else if (!m_content.image && m_content.text) {
        const qint64 bytes = m_content.text->toUtf8().size();
        if (bytes > m_limits.textBytes) {
            m_content.skipped = SkippedPayload { SkippedPayload::Kind::Text, bytes };
            m_content.text.reset();
        }
    }
    bumpChangeCount();
}

void FakePasteboard::bumpChangeCount()
{
    ++m_changeCount;
    Q_EMIT changed();
}

FakePasteboard::Content FakePasteboard::textContent(const QString& text)
{
    Content content;
    content.types = { QStringLiteral("UTF8_STRING"), QStringLiteral("text/plain;charset=utf-8") };
    content.text = text;
    return content;
}

FakePasteboard::Content FakePasteboard::urlsContent(const QList<QUrl>& urls)
{
    Content content;
    content.types = { QStringLiteral("text/uri-list") };
    content.urls = urls;
    return content;
}

FakePasteboard::Content FakePasteboard::imageContent(const QByteArray& data, bool isPng, const QString& mimeType)
{
    Content content;
    content.types = { mimeType };
    content.image = PasteboardImage { data, isPng, mimeType };
    return content;
}

void FakePasteboard::simulateOwnerVanished()
{
    // Captured before setContent moves the count. Example: at count 4, changed() fires at 5, then
    // ownerVanished(4).
    const qint64 vanished = m_changeCount;
    setContent({});
    Q_EMIT ownerVanished(vanished);
}

void FakePasteboard::simulateCleared()
{
    Content content;
    content.cleared = true;
    setContent(content);
}

std::optional<QString> FakePasteboard::string(const QString& type) const
{
    const auto it = m_content.strings.constFind(type);
    if (it == m_content.strings.constEnd())
        return std::nullopt;
    return it.value();
}

bool FakePasteboard::writeText(const QString& text)
{
    return recordWrite(WriteKind::Text, text, textContent(text));
}

bool FakePasteboard::writeFiles(const QStringList& paths)
{
    Content content;
    content.types = { QStringLiteral("text/uri-list"), QStringLiteral("x-special/gnome-copied-files"),
        QStringLiteral("UTF8_STRING") };
    for (const QString& path : paths)
        content.urls.append(QUrl::fromLocalFile(path));
    content.text = paths.join(QLatin1Char('\n'));
    // One path gives a QString payload; any other count, zero included, gives a QStringList.
    return recordWrite(WriteKind::File, paths.size() == 1 ? QVariant(paths.first()) : QVariant(paths), content);
}

bool FakePasteboard::writePng(const QByteArray& png)
{
    return recordWrite(WriteKind::Png, png, imageContent(png));
}

bool FakePasteboard::recordWrite(WriteKind kind, const QVariant& payload, const Content& content)
{
    // A failing write records nothing and leaves content and change count as they were.
    if (m_writesFail)
        return false;
    m_writes.append({ kind, payload });
    Content own = content;
    // Marked own so setContent's pause rule never blanks the program's own write.
    own.own = true;
    setContent(own);
    return true;
}

} // namespace vantor::platform
