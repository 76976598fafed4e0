#pragma once

#include "platform/selection/ClipboardContent.h"

#include <QtGlobal>

namespace vantor::platform::selection {

// One clipboard change as a backend's worker thread reports it to the main thread.
struct SelectionChange {
    enum class Kind {
        Content, // another client's content (or another pasteboard's of this process, marked own)
        OwnWrite, // one of our writes took the clipboard
        Empty, // no owner any more
    };
    Kind kind = Kind::Content;
    ClipboardContent content;
    quint64 writeId = 0; // OwnWrite: which write
    quint64 writesSeen = 0; // how many of our writes the worker had taken on when the change happened
    bool vanished = false; // Empty: the owner quit (or its window was destroyed)
    bool unreadBefore = false; // Empty: a change just before could not be read any more
};

} // namespace vantor::platform::selection
