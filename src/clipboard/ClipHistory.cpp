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

void ClipHistory::togglePin(const ClipItem& item)
{
    try {
        m_store.setPinned(!item.isPinned, item);
    } catch (const StoreError& error) {
        qCDebug(lcClipboard) << "pin not changed:" << error.message();
    }
    reload();
}

void ClipHistory::deleteItem(const ClipItem& item)
{
    try {
        m_store.remove(item);
    } catch (const StoreError& error) {
        qCDebug(lcClipboard) << "clip not deleted:" << error.message();
    }
    reload();
}

void ClipHistory::unpinAll()
{
    try {
        m_store.unpinAll();
    } catch (const StoreError& error) {
        qCDebug(lcClipboard) << "clips not unpinned:" << error.message();
    }
    reload();
}

void ClipHistory::clearHistory()
{
    try {
        m_store.clearHistory();
    } catch (const StoreError& error) {
        qCDebug(lcClipboard) << "history not cleared:" << error.message();
    }
    reload();
}

void ClipHistory::movePin(const ClipItem& item, const ClipItem& target)
{
    if (item.id == target.id)
        return;
    const QList<ClipItem> order = clipLists::pinnedWithMove(m_items, item, target);
    if (order.isEmpty())
        return;
    try {
        m_store.savePinOrder(order);
    } catch (const StoreError& error) {
        qCDebug(lcClipboard) << "pin order not saved:" << error.message();
    }
    reload();
}

} // namespace vantor
