// The update feed: whatever the server sends, reading it never crashes, a release it
// accepts has a page that is safe to open and texts without direction controls, and
// comparing versions is a strict order.
#include "FuzzSupport.h"

#include "settings/SettingRules.h"
#include "settingswindow/ReleaseFeed.h"

using namespace vantor;

namespace {

bool hasDirectionControl(const QString& text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    if (const std::optional<ReleaseFeed> feed = parseReleaseFeed(bytes)) {
        VANTOR_FUZZ_CHECK(SettingRules::isAllowedFeedUrl(feed->page));
        VANTOR_FUZZ_CHECK(!hasDirectionControl(feed->version) && !hasDirectionControl(feed->notes)
                          && !hasDirectionControl(feed->date));
        VANTOR_FUZZ_CHECK(!isNewerVersion(feed->version, feed->version));
    }
    const auto [first, second] = fuzz::splitAtNul(bytes);
    const QString a = QString::fromUtf8(first);
    const QString b = QString::fromUtf8(second);
    VANTOR_FUZZ_CHECK(!(isNewerVersion(a, b) && isNewerVersion(b, a)));
    return 0;
}
