#include "platform/selection/PayloadPlan.h"

#include "platform/selection/ContentTypes.h"
#include "platform/selection/UriList.h"

#include <QStringDecoder>

namespace vantor::platform::selection {

namespace {

// A list of files is not limited by the settings; this is far more than any copy names.
constexpr qsizetype fileListBytes = qsizetype(16) * 1024 * 1024;

const QList<QByteArray> fileTypes = { contentTypes::uriList, contentTypes::gnomeCopiedFiles };
constexpr char utf16Text[] = "text/plain;charset=utf-16";
const QList<QByteArray> textTypes = { "UTF8_STRING", "text/plain;charset=utf-8", "text/plain", utf16Text,
    contentTypes::latin1Text };
const QList<QByteArray> rasterImageTypes = { contentTypes::png, "image/tiff", "image/bmp", "image/jpeg", "image/webp",
    "image/gif" };

// The known raster types first, then any other image type offered, except vector images,
// which are not decoded into a bitmap here.
QList<QByteArray> imagePreference(const QList<QByteArray>& offered)
{
    QList<QByteArray> preference = rasterImageTypes;
    for (const QByteArray& type : offered) {
        if (type.startsWith("image/") && !type.startsWith("image/svg") && !preference.contains(type))
            preference.append(type);
    }
    return preference;
}

QByteArray withoutTrailingNul(QByteArray bytes)
{
    while (bytes.endsWith('\0'))
        bytes.chop(1);
    return bytes;
}

QString withoutTrailingNul(QString text)
{
    while (text.endsWith(QChar(0)))
        text.chop(1);
    return text;
}

// Text as its owner meant it. UTF-16 shows by its byte-order mark (which is no valid UTF-8),
// whatever the type says; without one, only the UTF-16 type is read as UTF-16, in this
// machine's order. A UTF-8 byte-order mark is part of the text: it stays, so that the clip
// gives back the bytes that were copied.
QString decodeText(const QByteArray& type, const QByteArray& bytes)
{
    if (type == contentTypes::latin1Text)
        return QString::fromLatin1(withoutTrailingNul(bytes));
    const bool littleMark = bytes.startsWith("\xFF\xFE");
    const bool bigMark = bytes.startsWith("\xFE\xFF");
    if (littleMark || bigMark || type == utf16Text) {
        QStringDecoder decoder(littleMark ? QStringConverter::Utf16LE
                                          : bigMark ? QStringConverter::Utf16BE : QStringConverter::Utf16);
        return withoutTrailingNul(QString(decoder(bytes)));
    }
    const QByteArray text = withoutTrailingNul(bytes);
    static const QByteArray utf8Mark("\xEF\xBB\xBF");
    // QString::fromUtf8 drops a leading mark.
    if (text.startsWith(utf8Mark))
        return QChar(0xFEFF) + QString::fromUtf8(text.mid(utf8Mark.size()));
    return QString::fromUtf8(text);
}

} // namespace

PayloadPlan::PayloadPlan(const QList<QByteArray>& offeredTypes, const ReadLimits& limits)
    : m_limits(limits)
{
    for (const QByteArray& type : offeredTypes) {
        if (!type.isEmpty() && !m_content.types.contains(QLatin1String(type)))
            m_content.types.append(QString::fromLatin1(type));
    }
    if (offeredTypes.contains(contentTypes::ownMarker))
        m_content.own = true;
    if (m_content.own || offeredTypes.contains(contentTypes::concealed) || offeredTypes.contains(contentTypes::transient))
        return; // nothing is read
    add(Step::Hint, { contentTypes::secretHint }, offeredTypes);
    add(Step::Source, { contentTypes::source }, offeredTypes);
    add(Step::Files, fileTypes, offeredTypes);
    add(Step::Image, imagePreference(offeredTypes), offeredTypes);
    add(Step::Text, textTypes, offeredTypes);
}

void PayloadPlan::add(Step step, const QList<QByteArray>& preferred, const QList<QByteArray>& offered)
{
    Fetch fetch { step, {} };
    for (const QByteArray& type : preferred) {
        if (offered.contains(type))
            fetch.candidates.append(type);
    }
    if (!fetch.candidates.isEmpty())
        m_steps.append(fetch);
}

qsizetype PayloadPlan::limit() const
{
    switch (m_steps.constFirst().step) {
    case Step::Text:
        return qsizetype(m_limits.textBytes) + 1; // room for a terminating NUL, which is not text
    case Step::Image:
        return qsizetype(m_limits.imageBytes);
    case Step::Files:
        return fileListBytes;
    case Step::Hint:
    case Step::Source:
        break;
    }
    return smallReadBytes;
}

void PayloadPlan::received(const std::optional<QByteArray>& bytes)
{
    const Fetch& current = m_steps.constFirst();
    advance(use(current.step, current.candidates.constFirst(), bytes));
}

void PayloadPlan::tooLarge(qint64 bytes)
{
    const Step step = m_steps.constFirst().step;
    if (step != Step::Text && step != Step::Image) {
        received(std::nullopt); // counts as not offered
        return;
    }
    m_content.skipped = SkippedPayload { step == Step::Text ? SkippedPayload::Kind::Text : SkippedPayload::Kind::Image,
        bytes };
    finish();
}

void PayloadPlan::giveUp()
{
    if (!isDone() && m_steps.constFirst().step == Step::Hint)
        m_concealed = true; // an unknown hint is taken for a secret
    finish();
}

PayloadPlan::Outcome PayloadPlan::use(Step step, const QByteArray& type, const std::optional<QByteArray>& bytes)
{
    switch (step) {
    case Step::Hint:
        // A hint that cannot be read is taken for a secret: nothing is fetched.
        m_concealed = !bytes || withoutTrailingNul(*bytes).trimmed() == "secret";
        return m_concealed ? Outcome::Finish : Outcome::Continue;
    case Step::Source:
        if (bytes)
            m_content.source = QString::fromUtf8(withoutTrailingNul(*bytes)).trimmed();
        return Outcome::Continue;
    case Step::Files:
        return bytes ? useFiles(type, *bytes) : Outcome::NextCandidate;
    case Step::Image:
        if (!bytes || bytes->isEmpty())
            return Outcome::NextCandidate;
        m_content.image = PasteboardImage { *bytes, type == contentTypes::png, QString::fromLatin1(type) };
        return Outcome::Finish;
    case Step::Text:
        if (!bytes)
            return Outcome::NextCandidate;
        m_content.text = decodeText(type, *bytes);
        return Outcome::Finish;
    }
    return Outcome::Continue;
}

PayloadPlan::Outcome PayloadPlan::useFiles(const QByteArray& type, const QByteArray& bytes)
{
    const QList<QUrl> urls
        = type == contentTypes::gnomeCopiedFiles ? UriList::parseGnomeCopiedFiles(bytes) : UriList::parse(bytes);
    if (urls.isEmpty())
        return Outcome::NextCandidate;
    m_content.urls = urls;
    // Files win over images and text; other URLs leave the rest to be read.
    return UriList::containsLocalFile(urls) ? Outcome::Finish : Outcome::Continue;
}

void PayloadPlan::advance(Outcome outcome)
{
    if (outcome == Outcome::Finish) {
        finish();
        return;
    }
    if (outcome == Outcome::NextCandidate && m_steps.constFirst().candidates.size() > 1)
        m_steps.first().candidates.removeFirst();
    else
        m_steps.removeFirst();
    if (isDone())
        finish();
}

void PayloadPlan::finish()
{
    m_steps.clear();
    if (m_concealed && !m_content.types.contains(QLatin1String(contentTypes::concealed)))
        m_content.types.append(QString::fromLatin1(contentTypes::concealed));
}

} // namespace vantor::platform::selection
