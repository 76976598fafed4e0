#pragma once

#include "clipboard/ClipItem.h"
#include "clipboard/ClipQuery.h"
#include "keyboard/NavKey.h"
#include "panels/PanelTypes.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

namespace vantor {

class PanelTabs;

// What one opening of a panel is doing: the tab shown, the selected row, whether the keys
// drive the selection, whether the search field has focus, and what the panel's search text
// and category chip narrow its lists to. The panel's views bind to
// it, so the keyboard and the mouse act on one selection. Main thread only.
class PanelSessionState : public QObject {
    Q_OBJECT
    Q_PROPERTY(vantor::PanelTypes::Tab activeTab READ activeTab WRITE setActiveTab NOTIFY activeTabChanged)
    // -1 for no selection (QML has no optional).
    Q_PROPERTY(int selectedIndex READ selectedIndexOrNone WRITE setSelectedIndexOrNone NOTIFY selectedIndexChanged)
    Q_PROPERTY(bool keyboardMode READ keyboardMode WRITE setKeyboardMode NOTIFY keyboardModeChanged)
    Q_PROPERTY(bool isSearchFocused READ isSearchFocused WRITE setSearchFocused NOTIFY isSearchFocusedChanged)
    Q_PROPERTY(int openGeneration READ openGeneration NOTIFY openGenerationChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
public:
    using Tab = PanelTypes::Tab;

    using QObject::QObject;

    Tab activeTab() const { return m_activeTab; }
    void setActiveTab(Tab tab);

    std::optional<int> selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(std::optional<int> index);
    int selectedIndexOrNone() const { return m_selectedIndex.value_or(-1); }
    // Any negative index clears the selection.
    void setSelectedIndexOrNone(int index);

    bool keyboardMode() const { return m_keyboardMode; }
    void setKeyboardMode(bool on);

    bool isSearchFocused() const { return m_isSearchFocused; }
    void setSearchFocused(bool focused);

    int openGeneration() const { return m_openGeneration; }

    QString searchQuery() const { return m_query.searchText; }
    void setSearchQuery(const QString& text);
    std::optional<ClipCategory> categoryFilter() const { return m_query.category; }
    void setCategoryFilter(std::optional<ClipCategory> category);
    const ClipQuery& query() const { return m_query; }

    // Prepares the state for a new opening of the panel.
    Q_INVOKABLE void reset(bool keyboard);

    // Moves the selection by `step` within `count` rows, without wrapping around; from no
    // selection a step of one either way lands on the first row. Nothing at all happens
    // for an empty list.
    void moveSelection(int step, int count);

    // The tab after `tab` in the cycle History → Pinned → Shelf → History.
    static Tab nextTab(Tab tab);

    // The clips of a tab in the order its rows are shown, narrowed by this session's query:
    // what selectedIndex indexes.
    QList<ClipItem> navigationItems(const PanelTabs& tabs, Tab tab) const;

    // A panel's reaction to a navigation key while it is open: moves the selection,
    // switches the tab, or activates a row through `activate`. False only for a digit
    // while the search field has focus (the digit belongs to the field).
    // `itemsOf` gives the navigation items of a tab.
    using ItemsOf = std::function<QList<ClipItem>(Tab)>;
    bool handleNavigation(NavKey key, const ItemsOf& itemsOf, const std::function<void(const ClipItem&)>& activate);

Q_SIGNALS:
    void activeTabChanged();
    void selectedIndexChanged();
    void keyboardModeChanged();
    void isSearchFocusedChanged();
    void openGenerationChanged();
    void searchQueryChanged();
    void categoryFilterChanged();

private:
    Tab m_activeTab = Tab::History;
    std::optional<int> m_selectedIndex;
    bool m_keyboardMode = false;
    bool m_isSearchFocused = false;
    int m_openGeneration = 0;
    ClipQuery m_query;
};

} // namespace vantor
