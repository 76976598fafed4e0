#pragma once

#include <atomic>
#include <thread>

namespace vantor {

class ClipStore;

// Indexes the clips of a history stored before the search index existed, on a thread of its
// own, a short batch at a time: every other caller of the store waits for one batch at most.
// Stopped where it is when destroyed; the next start goes on from there.
class SearchIndexBuilder {
public:
    // Clips per batch; each batch is one write transaction.
    // Small enough that a batch holds the store for a few milliseconds, less than a frame.
    static constexpr int batchSize = 50;

    explicit SearchIndexBuilder(ClipStore& store);
    ~SearchIndexBuilder();
    SearchIndexBuilder(const SearchIndexBuilder&) = delete;
    SearchIndexBuilder& operator=(const SearchIndexBuilder&) = delete;

    void start();
    // Whether the index was complete when the thread ended (false while it runs).
    bool finished() const { return m_finished; }

private:
    void run(const std::stop_token& stop);

    ClipStore& m_store;
    std::atomic<bool> m_finished = false;
    std::jthread m_thread;
};

} // namespace vantor
