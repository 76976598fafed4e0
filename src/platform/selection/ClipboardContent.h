#pragma once

#include "platform/Pasteboard.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace vantor::platform::selection {

// One clipboard content as far as it was read: the offered types always, and at most the
// one payload the clipboard monitor will use. Handed from a backend's reading thread to the
// main thread by value.
struct ClipboardContent {
    QStringList types;
    bool own = false;
    std::optional<QString> source; // "org.nspasteboard.source"
    QList<QUrl> urls;
    std::optional<PasteboardImage> image;
    std::optional<QString> text;
    std::optional<SkippedPayload> skipped;
    bool unread = false; // another client's content left unread: recording is paused

    bool operator==(const ClipboardContent& other) const
    {
        const auto sameImage = [](const std::optional<PasteboardImage>& a, const std::optional<PasteboardImage>& b) {
            if (!a || !b)
                return a.has_value() == b.has_value();
            return a->data == b->data && a->isPng == b->isPng && a->mimeType == b->mimeType;
        };
        return types == other.types && own == other.own && source == other.source && urls == other.urls
            && sameImage(image, other.image) && text == other.text && skipped == other.skipped
            && unread == other.unread;
    }
};

} // namespace vantor::platform::selection
