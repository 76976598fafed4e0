/*
 * Holds the state of a panel's list during one opening and signals each value only when a setter
 * actually changes it. reset starts a new opening and bumps a generation counter. handleNavigation
 * turns a navigation key into a selection move, a tab switch or the activation of an item. The
 * items come from the caller's itemsOf for the active tab, and activation goes through the
 * caller's callback.
 */
#include "panels/PanelSessionState.h"

#include "panels/PanelTabSource.h"

#include <algorithm>

namespace vantor {

void PanelSessionState::setActiveTab(Tab tab)
{
    if (m_activeTab == tab)
        return;
    m_activeTab = tab;
    Q_EMIT activeTabChanged();
}

void PanelSessionState::setSelectedIndex(std::optional<int> index)
{
    // A negative index is turned into none, so -1 and nullopt compare equal and emit no change.
    if (index && *index < 0)
        index.reset();
    if (m_selectedIndex == index)
        return;
    m_selectedIndex = index;
    Q_EMIT selectedIndexChanged();
}

void PanelSessionState::setSelectedIndexOrNone(int index)
{
    setSelectedIndex(index < 0 ? std::nullopt : std::optional<int>(index));
}

void PanelSessionState::setKeyboardMode(bool on)
{
    if (m_keyboardMode == on)
        return;
    m_keyboardMode = on;
    Q_EMIT keyboardModeChanged();
}

void PanelSessionState::setSearchFocused(bool focused)
{
    if (m_isSearchFocused == focused)
        return;
    m_isSearchFocused = focused;
    Q_EMIT isSearchFocusedChanged();
}

void PanelSessionState::setSearchQuery(const QString& text)
{
    if (m_query.searchText == text)
        return;
    m_query.searchText = text;
    Q_EMIT searchQueryChanged();
}

void PanelSessionState::setCategoryFilter(std::optional<ClipCategory> category)
{
    if (m_query.category == category)
        return;
    m_query.category = category;
    Q_EMIT categoryFilterChanged();
}

void PanelSessionState::reset(bool keyboard)
{
    setActiveTab(Tab::History);
    setKeyboardMode(keyboard);
    setSelectedIndex(keyboard ? std::optional<int>(0) : std::nullopt);
    setSearchFocused(false);
    // The generation is bumped and signalled on every call, even when nothing else changed, so
    // that each opening can be told apart.
    ++m_openGeneration;
    Q_EMIT openGenerationChanged();
}

void PanelSessionState::moveSelection(int step, int count)
{
    // On an empty list nothing changes, and keyboard mode is not switched on.
    if (count < 1)
        return;
    setKeyboardMode(true);
    // With no selection, Down starts from -1 and Up from 1, so a single step lands on row 0 either
    // way. The clamp holds the row at the ends: Up at row 0 stays at 0.
    const int start = m_selectedIndex.value_or(step <= 0 ? 1 : -1);
    setSelectedIndex(std::clamp(start + step, 0, count - 1));
}

PanelSessionState::Tab PanelSessionState::nextTab(Tab tab)
{
    switch (tab) {
    case Tab::History:
        return Tab::Pinned;
    case Tab::Pinned:
        return Tab::Shelf;
    case Tab::Shelf:
        // Shelf wraps round to History.
        break;
    }
    return Tab::History;
}

QList<ClipItem> PanelSessionState::navigationItems(const PanelTabs& tabs, Tab tab) const
{
    return tabs.items(tab, m_query);
}

bool PanelSessionState::handleNavigation(NavKey key, const ItemsOf& itemsOf,
                                         const std::function<void(const ClipItem&)>& activate)
{
    const QList<ClipItem> items = itemsOf(m_activeTab);
    const int count = static_cast<int>(items.size());
    int target = -1;
    switch (key.kind()) {
    case NavKey::Kind::Down:
        moveSelection(1, count);
        return true;
    case NavKey::Kind::Up:
        moveSelection(-1, count);
        return true;
    case NavKey::Kind::SwitchTab: {
        const Tab next = nextTab(m_activeTab);
        setActiveTab(next);
        // The first row is selected only in keyboard mode and only if the new tab has items;
        // otherwise the selection is cleared.
        const bool selectFirst = m_keyboardMode && !itemsOf(next).isEmpty();
        setSelectedIndex(selectFirst ? std::optional<int>(0) : std::nullopt);
        return true;
    }
    case NavKey::Kind::Activate:
        target = m_selectedIndex.value_or(-1);
        break;
    case NavKey::Kind::Digit:
        if (m_isSearchFocused)
            return false;
        // Digit 1 targets row 0 and digit 9 targets row 8.
        target = key.digit() - 1;
        break;
    }
    // An out-of-range target, no selection or an empty callback activates nothing, yet the key
    // still counts as handled.
    if (target >= 0 && target < count && activate)
        activate(items.at(target));
    return true;
}

} // namespace vantor
