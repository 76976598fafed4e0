#include "clipboard/SearchIndexBuilder.h"

#include "clipboard/ClipStore.h"
#include "common/Log.h"

#include <QLoggingCategory>

#include <chrono>

namespace vantor {

SearchIndexBuilder::SearchIndexBuilder(ClipStore& store)
    : m_store(store)
{
}

SearchIndexBuilder::~SearchIndexBuilder() = default;

void SearchIndexBuilder::start()
{
    if (!m_thread.joinable())
        m_thread = std::jthread([this](const std::stop_token& stop) { run(stop); });
}

void SearchIndexBuilder::run(const std::stop_token& stop)
{
    using namespace std::chrono_literals;
    try {
        while (!stop.stop_requested()) {
            if (!m_store.buildSearchIndex(batchSize)) {
                m_finished = true;
                qCInfo(lcClipboard) << "the search index is complete";
                return;
            }
            // Not a poll: the store's lock is not fair, and without this pause the next batch
            // would take it again before the main thread, which waits for it, wakes up.
            std::this_thread::sleep_for(2ms);
        }
    } catch (const StoreError& error) {
        // Searches go on reading every clip; the next start tries again.
        qCWarning(lcClipboard) << "Cannot build the search index:" << error.message();
    }
}

} // namespace vantor
