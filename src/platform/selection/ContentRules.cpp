/*
 * Decides whether a clipboard content may be recorded and kept; isKeepable builds on isRecordable.
 */
#include "platform/selection/ContentRules.h"

#include "platform/selection/ContentTypes.h"

namespace vantor::platform::selection {

bool isRecordable(const QStringList& types, bool own)
{
    return !own && !types.contains(QLatin1String(contentTypes::concealed))
        && !types.contains(QLatin1String(contentTypes::transient));
}

bool isKeepable(const ClipboardContent& content)
{
    // Empty URLs with no image or text are never kept.
    return isRecordable(content.types, content.own) && (!content.urls.isEmpty() || content.image || content.text);
}

} // namespace vantor::platform::selection
