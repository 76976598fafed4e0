// The clipboard read plan, driven by a made-up owner: whatever types it offers and however
// it answers (bytes, refusals, announcements too large, silence), the plan asks only for
// offered types, never for more than its limit, ends after a bounded number of requests,
// and never reads a payload of content marked secret or as our own.
#include "FuzzSupport.h"

#include "platform/selection/ContentTypes.h"
#include "platform/selection/PayloadPlan.h"

#include <fuzzer/FuzzedDataProvider.h>

using namespace vantor;
using namespace vantor::platform;
using namespace vantor::platform::selection;

namespace {

const QList<QByteArray> knownTypes = {
    "UTF8_STRING", "text/plain;charset=utf-8", "text/plain", "text/plain;charset=utf-16", "STRING",
    contentTypes::uriList, contentTypes::gnomeCopiedFiles, contentTypes::png, "image/tiff", "image/jpeg",
    "image/svg+xml", "image/x-other", contentTypes::secretHint, contentTypes::concealed, contentTypes::transient,
    contentTypes::source, contentTypes::ownMarker,
};

QByteArray someType(FuzzedDataProvider& in)
{
    if (in.ConsumeBool())
        return knownTypes.at(in.ConsumeIntegralInRange<qsizetype>(0, knownTypes.size() - 1));
    return QByteArray::fromStdString(in.ConsumeRandomLengthString(40));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider in(data, size);
    QList<QByteArray> offered;
    for (int count = in.ConsumeIntegralInRange(0, 12); count > 0; --count)
        offered.append(someType(in));
    ReadLimits limits;
    limits.textBytes = in.ConsumeIntegralInRange<qint64>(0, 4096);
    limits.imageBytes = in.ConsumeIntegralInRange<qint64>(0, 4096);
    PayloadPlan plan(offered, limits);

    // Each request either moves to the next candidate or ends a step; far fewer than this.
    int requests = 0;
    while (!plan.isDone()) {
        VANTOR_FUZZ_CHECK(++requests <= 2 * offered.size() + 2);
        VANTOR_FUZZ_CHECK(offered.contains(plan.nextType()));
        VANTOR_FUZZ_CHECK(plan.limit() >= 0);
        switch (in.ConsumeIntegralInRange(0, 3)) {
        case 0:
            plan.received(std::nullopt);
            break;
        case 1: {
            const QByteArray bytes = QByteArray::fromStdString(in.ConsumeRandomLengthString(8192));
            if (bytes.size() > plan.limit())
                plan.tooLarge(bytes.size());
            else
                plan.received(bytes);
            break;
        }
        case 2:
            plan.tooLarge(in.ConsumeIntegral<qint64>());
            break;
        default:
            plan.giveUp();
            break;
        }
    }
    const ClipboardContent& content = plan.content();
    const bool keptBack = offered.contains(contentTypes::ownMarker) || offered.contains(contentTypes::concealed)
                       || offered.contains(contentTypes::transient);
    if (keptBack || content.types.contains(QLatin1String(contentTypes::concealed)))
        VANTOR_FUZZ_CHECK(!content.text && !content.image && content.urls.isEmpty());
    if (content.text)
        VANTOR_FUZZ_CHECK(!content.text->endsWith(QChar(0)));
    return 0;
}
