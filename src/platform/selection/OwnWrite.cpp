/*
 * Builds each OwnWrite from one clip, adding every type to the offer and to the content's types
 * together, so this process's reads see the types others are offered. Text goes out under several
 * text targets. Files go out as two file lists plus their paths as text. A PNG goes out alone.
 * Each content is marked own.
 */
#include "platform/selection/OwnWrite.h"

#include "platform/selection/ContentTypes.h"
#include "platform/selection/UriList.h"

namespace vantor::platform::selection {

namespace {

// Each type answered with bytes labelled as that type.
void add(OwnWrite& write, const QByteArray& type, const QByteArray& data)
{
    // Target and label are the same here; only the TEXT entry in addText differs.
    write.offer.entries.append({ type, type, data });
    write.content.types.append(QString::fromLatin1(type));
}

void addText(OwnWrite& write, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    add(write, "UTF8_STRING", utf8);
    add(write, "text/plain;charset=utf-8", utf8);
    add(write, "text/plain", utf8);
    // Characters outside Latin-1 are lost under this type; the UTF-8 types carry the full text.
    add(write, contentTypes::latin1Text, text.toLatin1());
    // Old X clients ask for "TEXT" and take whichever text encoding comes.
    write.offer.entries.append({ "TEXT", "UTF8_STRING", utf8 });
    write.content.types.append(QStringLiteral("TEXT"));
    write.content.text = text;
}

OwnWrite ownWrite()
{
    OwnWrite write;
    write.content.own = true;
    return write;
}

} // namespace

OwnWrite OwnWrite::text(const QString& text)
{
    OwnWrite write = ownWrite();
    addText(write, text);
    return write;
}

OwnWrite OwnWrite::files(const QStringList& paths)
{
    OwnWrite write = ownWrite();
    add(write, contentTypes::uriList, UriList::forFiles(paths));
    add(write, contentTypes::gnomeCopiedFiles, UriList::gnomeCopiedFilesForFiles(paths));
    for (const QString& path : paths)
        write.content.urls.append(QUrl::fromLocalFile(path));
    addText(write, paths.join(QLatin1Char('\n')));
    return write;
}

OwnWrite OwnWrite::png(const QByteArray& png)
{
    OwnWrite write = ownWrite();
    add(write, contentTypes::png, png);
    write.content.image = PasteboardImage { png, true, QString::fromLatin1(contentTypes::png) };
    return write;
}

} // namespace vantor::platform::selection
