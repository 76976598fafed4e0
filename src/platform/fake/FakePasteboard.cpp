#include "FakePasteboard.h"

namespace vantor::platform {

void FakePasteboard::setContent(const Content& content)
{
    m_content = content;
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
    const qint64 vanished = m_changeCount;
    setContent({});
    Q_EMIT ownerVanished(vanished);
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

bool FakePasteboard::writeFile(const QString& path)
{
    Content content;
    content.types = { QStringLiteral("text/uri-list"), QStringLiteral("x-special/gnome-copied-files"),
        QStringLiteral("UTF8_STRING") };
    content.urls = { QUrl::fromLocalFile(path) };
    content.text = path;
    return recordWrite(WriteKind::File, path, content);
}

bool FakePasteboard::writePng(const QByteArray& png)
{
    return recordWrite(WriteKind::Png, png, imageContent(png));
}

bool FakePasteboard::recordWrite(WriteKind kind, const QVariant& payload, const Content& content)
{
    if (m_writesFail)
        return false;
    m_writes.append({ kind, payload });
    Content own = content;
    own.own = true;
    setContent(own);
    return true;
}

} // namespace vantor::platform
