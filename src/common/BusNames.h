#pragma once

#include <QString>

namespace vantor::bus {

// Where the running Vantor answers on the session bus: the background application owns the
// name, the command line calls it.
inline QString serviceName() { return QStringLiteral("app.vantor.Vantor"); }
inline QString objectPath() { return QStringLiteral("/app/vantor/Vantor"); }
inline QString interfaceName() { return QStringLiteral("app.vantor.Vantor"); }
// The error a call gets while the history cannot be opened; its message says why.
inline QString historyUnavailableError() { return QStringLiteral("app.vantor.Vantor.Error.HistoryUnavailable"); }

} // namespace vantor::bus
