#include "FakePasteboard.h"

namespace vantor::platform {

void FakePasteboard::setContent(const Content& content)
{
    m_content = content;
    ++m_changeCount;
}

void FakePasteboard::copyText(const QString& text)
{
    Content content;
    content.types = { QStringLiteral("UTF8_STRING"), QStringLiteral("text/plain;charset=utf-8") };
    content.text = text;
    setContent(content);
}

void FakePasteboard::copyUrls(const QList<QUrl>& urls)
{
    Content content;
    content.types = { QStringLiteral("text/uri-list") };
    content.urls = urls;
    setContent(content);
}

void FakePasteboard::copyImage(const QByteArray& data, bool isPng, const QString& mimeType)
{
    Content content;
    content.types = { mimeType };
    content.image = PasteboardImage { data, isPng, mimeType };
    setContent(content);
}

void FakePasteboard::simulateOwnerVanished()
{
    const qint64 vanished = m_changeCount;
    m_content = {};
    ++m_changeCount;
    Q_EMIT ownerVanished(vanished);
}

std::optional<QString> FakePasteboard::string(const QString& type) const
{
    const auto it = m_content.strings.constFind(type);
    if (it == m_content.strings.constEnd())
        return std::nullopt;
    return it.value();
}

void FakePasteboard::writeText(const QString& text)
{
    Content content;
    content.types = { QStringLiteral("UTF8_STRING"), QStringLiteral("text/plain;charset=utf-8") };
    content.text = text;
    recordWrite(WriteKind::Text, text, content);
}

void FakePasteboard::writeFile(const QString& path)
{
    Content content;
    content.types = { QStringLiteral("text/uri-list"), QStringLiteral("x-special/gnome-copied-files"),
        QStringLiteral("UTF8_STRING") };
    content.urls = { QUrl::fromLocalFile(path) };
    content.text = path;
    recordWrite(WriteKind::File, path, content);
}

void FakePasteboard::writePng(const QByteArray& png)
{
    Content content;
    content.types = { QStringLiteral("image/png") };
    content.image = PasteboardImage { png, true, QStringLiteral("image/png") };
    recordWrite(WriteKind::Png, png, content);
}

void FakePasteboard::recordWrite(WriteKind kind, const QVariant& payload, const Content& content)
{
    m_writes.append({ kind, payload });
    m_content = content;
    m_content.own = true;
    ++m_changeCount;
}

} // namespace vantor::platform
