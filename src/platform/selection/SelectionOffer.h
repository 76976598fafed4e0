#pragma once

#include <QByteArray>
#include <QList>

namespace vantor::platform::selection {

// What this process offers on the clipboard after one write: every type it can be asked for
// (a MIME type or an X11 target name), with the bytes it is answered with.
struct SelectionOffer {
    struct Entry {
        QByteArray target;
        // What the answer is labelled as where the clipboard labels answers (X11 answers the
        // "TEXT" target as UTF8_STRING); the target itself elsewhere.
        QByteArray type;
        QByteArray data;
    };

    quint64 writeId = 0;
    QList<Entry> entries;
};

} // namespace vantor::platform::selection
