#pragma once

#include "app/PasteService.h"

#include <chrono>
#include <optional>

namespace vantor {

class ShelfViewModel;

// What the running application does for a later start of Vantor and for the command line,
// as the single-instance service passes their calls on. Main thread only.
class InstanceRequests {
public:
    virtual ~InstanceRequests() = default;

    // Vantor was started again; false means it handled nothing on its own behalf, as the
    // desktop expects.
    virtual bool handleReopen() = 0;
    // `vantor paste ID`: what became of the paste, std::nullopt when there is no clip with
    // that id.
    virtual std::optional<PasteService::Outcome> pasteClip(qint64 id) = 0;
    // `vantor toggle`: what the keyboard trigger does.
    virtual void togglePanel() = 0;
    // `vantor settings`.
    virtual void openSettings() = 0;
    // `vantor pause [--for DURATION]` (std::nullopt: until resumed) and `vantor resume`;
    // false when the pause could not be stored in the settings.
    virtual bool pauseRecording(std::optional<std::chrono::milliseconds> duration) = 0;
    virtual bool resumeRecording() = 0;
    // The shelf that `vantor shelf add/remove/clear` change; none while there is no shelf.
    virtual ShelfViewModel* shelf() const = 0;
};

} // namespace vantor
