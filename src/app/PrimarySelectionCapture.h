#pragma once

#include "clipboard/ClipItem.h"

#include <QObject>

#include <functional>
#include <memory>

namespace vantor {

class AppSettings;
class ClipStore;
class ClipboardMonitor;
namespace platform {
class Pasteboard;
class Workspace;
} // namespace platform

// Records what is selected with the mouse (the primary selection) while the user wants it,
// under the same rules as copies: a reader of the selection and a monitor of its own are
// made when the setting turns on and dropped when it turns off, so that no selection is
// read otherwise.
class PrimarySelectionCapture : public QObject {
    Q_OBJECT
public:
    // Makes a reader of the primary selection; may give null (the desktop refused).
    using SelectionFactory = std::function<std::unique_ptr<platform::Pasteboard>()>;

    PrimarySelectionCapture(SelectionFactory makeSelection, ClipStore& store, platform::Workspace& workspace,
                            AppSettings& settings, QObject* parent = nullptr);
    ~PrimarySelectionCapture() override;

    bool isCapturing() const { return m_monitor != nullptr; }

Q_SIGNALS:
    // A selection was stored (as the store returned it).
    void recorded(const vantor::ClipItem& clip);

private:
    void followSetting();

    SelectionFactory m_makeSelection;
    ClipStore& m_store;
    platform::Workspace& m_workspace;
    AppSettings& m_settings;
    std::unique_ptr<platform::Pasteboard> m_selection;
    // Reads m_selection: made after it and dropped before it.
    std::unique_ptr<ClipboardMonitor> m_monitor;
};

} // namespace vantor
