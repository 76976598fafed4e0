#pragma once

#include "platform/selection/ClipboardContent.h"

#include <QStringList>

namespace vantor::platform::selection {

// Whether a content with these offered types may be recorded at all: not when it is this
// process's own, nor when its owner marked it concealed (a secret) or transient.
bool isRecordable(const QStringList& types, bool own);

// Whether a content as read is kept when its owner goes away: recordable, and holding
// files or other URLs, an image or a text.
bool isKeepable(const ClipboardContent& content);

} // namespace vantor::platform::selection
