#pragma once

#include <variant>

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>

#include "ZeltoApp/Shell/BusRegistration.hpp"

namespace zelto {

class PartFabricating;

// The desktop's automation of the running application: the two actions as methods of a D-Bus
// object on the user's own session bus. Replies are sent when the part is ready, so the bus is
// never blocked while it is built and several calls may run at once. Lives on the main thread.
class AutomationService : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "io.zelto.Zelto.Automation")

 public:
  static constexpr const char* serviceName = "io.zelto.Zelto";
  static constexpr const char* objectPath = "/io/zelto/Zelto/Automation";
  static constexpr const char* interfaceName = "io.zelto.Zelto.Automation";
  // The error of a failed action; its message is the French text the user reads.
  static constexpr const char* failedErrorName = "io.zelto.Zelto.Error.Failed";

  explicit AutomationService(PartFabricating& fabricator, QObject* parent = nullptr);

 public slots:
  // Both answer (ay file, s filename, s contentType, s dialog). `format` is "threeMF", "stl" or
  // empty for 3MF; any other text is refused with the Failed error and a French text.
  QByteArray GenerateObject(const QString& description, const QString& format, QString& filename, QString& contentType,
                            QString& dialog);
  QByteArray ExportLastObject(const QString& format, QString& filename, QString& contentType, QString& dialog);

 private:
  void refuseFormat(const QString& format);

  PartFabricating& fabricator_;
};

// Why the service could not be offered: the bus is not reachable, another process owns the name,
// or the object could not be exported.
using AutomationRegistrationError = BusRegistrationError;

// Exports a new service over `fabricator` at its object path on `bus` and takes the service name,
// never queueing for it nor taking it from another owner. The service is owned by `parent`; on
// failure nothing stays registered.
std::variant<AutomationService*, AutomationRegistrationError> registerAutomationService(PartFabricating& fabricator,
                                                                                        QDBusConnection bus,
                                                                                        QObject* parent = nullptr);

}  // namespace zelto
