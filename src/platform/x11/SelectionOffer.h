#pragma once

#include <QByteArray>
#include <QList>

namespace vantor::platform::x11 {

// What this process offers on the clipboard after one write: every target with the
// property type and bytes it is answered with.
struct SelectionOffer {
    struct Entry {
        QByteArray target;
        QByteArray type;
        QByteArray data;
    };

    quint64 writeId = 0;
    QList<Entry> entries;
};

} // namespace vantor::platform::x11
