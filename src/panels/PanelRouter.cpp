#include "panels/PanelRouter.h"

#include "common/Log.h"
#include "panels/Panel.h"
#include "panels/PanelSessionState.h"
#include "platform/Workspace.h"
#include "settings/AppSettings.h"

namespace vantor {

PanelRouter::PanelRouter(const AppSettings& settings, const platform::Workspace& workspace, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_workspace(workspace)
{
}

void PanelRouter::setFloatPanel(Panel* panel)
{
    m_float = panel;
    watch(panel);
}

void PanelRouter::setTopPanel(Panel* panel)
{
    m_top = panel;
    watch(panel);
}

void PanelRouter::watch(Panel* panel)
{
    if (panel == nullptr)
        return;
    connect(panel, &Panel::openChanged, this, &PanelRouter::publishState);
    connect(panel, &Panel::keyboardChanged, this, &PanelRouter::publishState);
    connect(&panel->session(), &PanelSessionState::isSearchFocusedChanged, this, &PanelRouter::publishState);
    connect(panel, &Panel::itemActivated, this, [this, panel](const ClipItem& item) { pick(*panel, item); });
    connect(panel, &Panel::settingsRequested, this, &PanelRouter::openSettings);
    connect(panel, &Panel::escapePressed, this, &PanelRouter::handleEscape);
    connect(panel, &Panel::triggerPressed, this, &PanelRouter::handleHotkey);
}

Panel* PanelRouter::openPanel() const
{
    if (m_float && m_float->isOpen())
        return m_float;
    if (m_top && m_top->isOpen())
        return m_top;
    return nullptr;
}

bool PanelRouter::isAnyOpen() const
{
    return openPanel() != nullptr;
}

PanelRouter::PanelState PanelRouter::panelState() const
{
    // A panel whose keys also reach the application in front, or that reads them itself,
    // counts as closed for the keyboard layer: a Return must not paste and send a message.
    Panel* open = openPanel();
    if (open == nullptr || !open->wantsKeysFromTap())
        return {};
    return {true, open->session().isSearchFocused()};
}

void PanelRouter::publishState()
{
    const PanelState state = panelState();
    if (state == m_published)
        return;
    m_published = state;
    Q_EMIT panelStateChanged(state);
}

void PanelRouter::handleHotkey()
{
    if (!m_float && !m_top)
        return;
    if (m_triggerDiverted) {
        Q_EMIT triggerDiverted();
        return;
    }
    if (Panel* open = openPanel()) {
        open->close();
        return;
    }
    openInSelectedMode();
}

void PanelRouter::openInSelectedMode()
{
    const bool top = m_settings.notchActive() && m_settings.panelPosition() == PanelPosition::Top;
    // The floating panel serves the top position too while no top-edge panel exists or its
    // window shows the walkthrough.
    Panel* panel = top && m_top && !m_top->isShowingOtherContent() ? m_top.data() : m_float.data();
    if (panel != nullptr)
        panel->open({m_workspace.pointerPosition(), true});
}

bool PanelRouter::handleEscape()
{
    Panel* open = openPanel();
    if (open == nullptr)
        return false;
    // A search typed without a click is as quickly undone: the first Escape clears it (and
    // gives the digits back to the rows), the next one closes.
    PanelSessionState& session = open->session();
    if (!session.searchQuery().isEmpty()) {
        session.setSearchQuery(QString());
        session.setSearchFocused(false);
    } else {
        open->close();
    }
    return true;
}

void PanelRouter::routeNavigationKey(NavKey key)
{
    if (Panel* open = openPanel())
        open->handleNavigation(key);
}

void PanelRouter::routeMouseDown(int button, QPoint globalPosition)
{
    if (Panel* open = openPanel())
        open->handleGlobalMouseDown(button, globalPosition);
    // The top-edge panel opens on a click at the top edge.
    else if (m_top)
        m_top->handleGlobalMouseDown(button, globalPosition);
}

void PanelRouter::closePanels()
{
    if (m_top)
        m_top->close();
    if (m_float)
        m_float->close();
}

void PanelRouter::pick(const Panel& panel, const ClipItem& item)
{
    const bool copyOnly = panel.readsOwnKeys() && !m_pastesAfterOwnFocus;
    closePanels();
    if (copyOnly)
        Q_EMIT copyRequested(item);
    else
        Q_EMIT pasteRequested(item);
}

void PanelRouter::openSettings()
{
    qCInfo(lcPanels) << "settings requested";
    closePanels();
    Q_EMIT settingsRequested();
}

} // namespace vantor
