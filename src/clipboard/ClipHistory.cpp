#include "clipboard/ClipHistory.h"

#include "clipboard/ClipQuery.h"
#include "clipboard/ClipStore.h"
#include "common/Log.h"

#include <algorithm>

namespace vantor {

ClipHistory::ClipHistory(ClipStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
{
    reload();
}

std::optional<ClipItem> ClipHistory::find(qint64 id) const
{
    const auto it = std::find_if(m_items.cbegin(), m_items.cend(), [id](const ClipItem& item) { return item.id == id; });
    return it == m_items.cend() ? std::nullopt : std::optional<ClipItem>(*it);
}

void ClipHistory::reload()
{
    try {
        m_items = m_store.fetchAll(fetchLimit);
        m_loadProblem.clear();
    } catch (const StoreError& error) {
        logLine(QStringLiteral("Vantor: Verlauf konnte nicht geladen werden: ") + error.message());
        m_items.clear();
        m_loadProblem = error.message();
    }
    Q_EMIT changed();
}

void ClipHistory::setWriteProblem(const QString& problem)
{
    if (problem == m_writeProblem)
        return;
    m_writeProblem = problem;
    Q_EMIT changed();
}

template <typename Change>
void ClipHistory::changeAndReload(const char* failure, Change&& change)
{
    // Actions of the panels: a failure leaves the store as it was and is only worth a debug
    // line; the list shows what the store holds either way.
    try {
        change();
    } catch (const StoreError& error) {
        qCDebug(lcClipboard) << failure << ":" << error.message();
    }
    reload();
}

void ClipHistory::togglePin(const ClipItem& item)
{
    changeAndReload("pin not changed", [&] { m_store.setPinned(!item.isPinned, item); });
}

void ClipHistory::deleteItem(const ClipItem& item)
{
    changeAndReload("clip not deleted", [&] { m_store.remove(item); });
}

void ClipHistory::unpinAll()
{
    changeAndReload("clips not unpinned", [&] { m_store.unpinAll(); });
}

void ClipHistory::clearHistory()
{
    changeAndReload("history not cleared", [&] { m_store.clearHistory(); });
}

void ClipHistory::movePin(const ClipItem& item, const ClipItem& target)
{
    if (item.id == target.id)
        return;
    const QList<ClipItem> order = clipLists::pinnedWithMove(m_items, item, target);
    if (order.isEmpty())
        return;
    changeAndReload("pin order not saved", [&] { m_store.savePinOrder(order); });
}

} // namespace vantor
