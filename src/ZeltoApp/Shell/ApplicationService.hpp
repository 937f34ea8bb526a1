#pragma once

#include <functional>
#include <variant>

#include <QDBusConnection>
#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include "ZeltoApp/Shell/BusRegistration.hpp"

namespace zelto {

struct LaunchRequest;

// The desktop's way into the running application (org.freedesktop.Application on the session
// bus): being brought to the front, opening files, and the desktop entry's "new-window" action.
// Only local files are taken, and nothing received is ever run. Every call is answered at once and
// handled afterwards on the main thread, so a caller is never held up by the opening.
class ApplicationService : public QObject, protected QDBusContext {
  Q_OBJECT
  Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

 public:
  static constexpr const char* serviceName = "io.zelto.Zelto";
  static constexpr const char* objectPath = "/io/zelto/Zelto";
  static constexpr const char* interfaceName = "org.freedesktop.Application";
  static constexpr const char* newWindowAction = "new-window";

  // What the application does for each call. Given once the application's windows can be made;
  // calls received before are handled then.
  struct Handlers {
    std::function<void()> activate;
    std::function<void(const QList<QUrl>& files)> open;
    std::function<void()> newWindow;
  };

  explicit ApplicationService(QObject* parent = nullptr);

  void setHandlers(Handlers handlers);

 public slots:
  void Activate(const QVariantMap& platformData);
  // URIs that are not existing local files are left out.
  void Open(const QStringList& uris, const QVariantMap& platformData);
  // "new-window" only; any other action is refused with InvalidArgs.
  void ActivateAction(const QString& actionName, const QVariantList& parameter, const QVariantMap& platformData);

 private:
  void handle(std::function<void(const Handlers&)> call);
  void runPending();

  Handlers handlers_;
  bool hasHandlers_ = false;
  std::vector<std::function<void(const Handlers&)>> pending_;
};

// Why this process is not the application's one instance: no session bus (it then runs on its
// own), another process owns the name (it hands its request over), or the object could not be
// exported.
using ApplicationRegistrationError = BusRegistrationError;

// Exports a new service at its object path on `bus` and takes the application's name, never
// queueing for it nor taking it from another owner. Owned by `parent`; on failure nothing stays
// registered.
std::variant<ApplicationService*, ApplicationRegistrationError> registerApplicationService(QDBusConnection bus,
                                                                                           QObject* parent = nullptr);

// Hands `request` to the instance that owns the name on `bus`: "new-window" when asked, the files
// with Open, or else Activate. Gives the French text of the failure, or an empty text when every
// call was answered.
QString forwardToRunningInstance(const LaunchRequest& request, QDBusConnection bus);

}  // namespace zelto
