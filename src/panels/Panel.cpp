/*
 * Routes what a panel's own keyboard reader sees in its window to the panel's handlers and
 * signals, the same way the keyboard tap's input goes.
 */
#include "panels/Panel.h"

#include "panels/PanelKeyboard.h"

namespace vantor {

void Panel::followKeyboard(PanelKeyboard& keyboard)
{
    connect(&keyboard, &PanelKeyboard::changed, this, &Panel::keyboardChanged);
    connect(&keyboard, &PanelKeyboard::escapePressed, this, &Panel::escapePressed);
    connect(&keyboard, &PanelKeyboard::triggerPressed, this, &Panel::triggerPressed);
    // Goes through a lambda because the bool that handleNavigation returns is dropped.
    connect(&keyboard, &PanelKeyboard::navigationKey, this, [this](NavKey key) { handleNavigation(key); });
    connect(&keyboard, &PanelKeyboard::clickedElsewhere, this, &Panel::handleGlobalMouseDown);
    connect(&keyboard, &PanelKeyboard::focusLost, this, &Panel::handleFocusLost);
}

} // namespace vantor
