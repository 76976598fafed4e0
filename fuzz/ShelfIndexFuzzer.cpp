// The shelf index: whatever the bytes, decoding never crashes; an index that decodes names
// only folders inside the shelf, and is written and read back as the same items.
#include "FuzzSupport.h"

#include "shelf/ShelfIndex.h"

using namespace vantor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QList<ShelfItem>> items = shelfIndex::decode(fuzz::bytesOf(data, size));
    if (!items)
        return 0;
    for (const ShelfItem& item : *items) {
        VANTOR_FUZZ_CHECK(shelfItems::isValidName(item.name));
        VANTOR_FUZZ_CHECK(!item.id.isNull());
    }
    const std::optional<QList<ShelfItem>> again = shelfIndex::decode(shelfIndex::encode(*items));
    VANTOR_FUZZ_CHECK(again && again->size() == items->size());
    for (qsizetype i = 0; i < items->size(); ++i) {
        VANTOR_FUZZ_CHECK(again->at(i).id == items->at(i).id);
        VANTOR_FUZZ_CHECK(again->at(i).name == items->at(i).name);
        VANTOR_FUZZ_CHECK(std::llabs(again->at(i).addedAt.msecsTo(items->at(i).addedAt)) <= 1);
    }
    return 0;
}
