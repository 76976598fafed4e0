#pragma once

#include "platform/selection/ClipboardContent.h"
#include "platform/selection/SelectionOffer.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace vantor::platform::selection {

// One write of this process in the one representation of a clip: what other programs are
// offered (the usual types of that representation, most specific first), and the content
// this process's own reads show while the write holds the clipboard.
struct OwnWrite {
    SelectionOffer offer;
    ClipboardContent content;

    static OwnWrite text(const QString& text);
    // Several files of one copy, in order; programs that take only text get the paths, one a line.
    static OwnWrite files(const QStringList& paths);
    static OwnWrite png(const QByteArray& png);
};

} // namespace vantor::platform::selection
