#include "ZeltoApp/Shell/BusRegistration.hpp"

#include <QDBusConnectionInterface>
#include <QDBusReply>

namespace zelto {

std::optional<BusRegistrationError> registerOnBus(QDBusConnection bus, QObject& object, const QString& path,
                                                  const QString& serviceName) {
  if (!bus.isConnected() || bus.interface() == nullptr) return BusRegistrationError::busUnavailable;
  if (!bus.registerObject(path, &object, QDBusConnection::ExportAllSlots)) {
    return BusRegistrationError::objectNotExported;
  }
  const QDBusReply<QDBusConnectionInterface::RegisterServiceReply> owned = bus.interface()->registerService(
      serviceName, QDBusConnectionInterface::DontQueueService, QDBusConnectionInterface::DontAllowReplacement);
  if (!owned.isValid() || owned.value() != QDBusConnectionInterface::ServiceRegistered) {
    bus.unregisterObject(path);
    return owned.isValid() ? BusRegistrationError::nameTaken : BusRegistrationError::busUnavailable;
  }
  return std::nullopt;
}

}  // namespace zelto
