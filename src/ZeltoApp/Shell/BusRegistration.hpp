#pragma once

#include <optional>

#include <QDBusConnection>
#include <QString>

class QObject;

namespace zelto {

// Why an object could not be offered on the bus: the bus is not reachable, another process owns
// the name, or the object could not be exported.
enum class BusRegistrationError { busUnavailable, nameTaken, objectNotExported };

// Exports the slots of `object` at `path` on `bus` and takes `serviceName`, never queueing for it
// nor taking it from another owner (a name this connection already owns is kept). On failure
// nothing stays registered and `object` is left to the caller.
std::optional<BusRegistrationError> registerOnBus(QDBusConnection bus, QObject& object, const QString& path,
                                                  const QString& serviceName);

}  // namespace zelto
