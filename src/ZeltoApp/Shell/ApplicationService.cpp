#include "ZeltoApp/Shell/ApplicationService.hpp"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFileInfo>
#include <QTimer>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Shell/LaunchCommandLine.hpp"

namespace zelto {

namespace applicationServiceDetail {

// The running instance only queues the work, so it answers well within this.
constexpr int forwardTimeoutMilliseconds = 5000;

QList<QUrl> localFiles(const QStringList& uris) {
  QList<QUrl> files;
  for (const QString& uri : uris) {
    const QUrl url(uri, QUrl::StrictMode);
    // "file://server/…" names another machine's file, even when this one has the same path.
    if (!url.isValid() || !url.isLocalFile() || !(url.host().isEmpty() || url.host() == QLatin1String("localhost"))) {
      continue;
    }
    // Qt keeps "localhost" as an SMB-style "//localhost/…" path.
    const QFileInfo file(url.host().isEmpty() ? url.toLocalFile() : url.path());
    if (!file.isAbsolute() || !file.isFile()) continue;
    files.append(QUrl::fromLocalFile(file.absoluteFilePath()));
  }
  return files;
}

QString callAndWait(QDBusConnection& bus, const QString& method, const QVariantList& arguments) {
  QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(ApplicationService::serviceName),
                                                     QString::fromLatin1(ApplicationService::objectPath),
                                                     QString::fromLatin1(ApplicationService::interfaceName), method);
  call.setArguments(arguments);
  const QDBusMessage reply = bus.call(call, QDBus::BlockWithGui, forwardTimeoutMilliseconds);
  if (reply.type() == QDBusMessage::ReplyMessage) return {};
  return appText("Zelto ne répond pas : %1", reply.errorMessage());
}

}  // namespace applicationServiceDetail

using namespace applicationServiceDetail;

ApplicationService::ApplicationService(QObject* parent) : QObject(parent) {}

void ApplicationService::setHandlers(Handlers handlers) {
  handlers_ = std::move(handlers);
  hasHandlers_ = true;
  runPending();
}

void ApplicationService::Activate(const QVariantMap&) {
  handle([](const Handlers& handlers) {
    if (handlers.activate) handlers.activate();
  });
}

void ApplicationService::Open(const QStringList& uris, const QVariantMap&) {
  const QList<QUrl> files = localFiles(uris);
  if (files.isEmpty()) return;
  handle([files](const Handlers& handlers) {
    if (handlers.open) handlers.open(files);
  });
}

void ApplicationService::ActivateAction(const QString& actionName, const QVariantList&, const QVariantMap&) {
  if (actionName != QLatin1String(newWindowAction)) {
    if (calledFromDBus()) {
      sendErrorReply(QDBusError::InvalidArgs, QStringLiteral("Unknown action: %1").arg(actionName.left(100)));
    }
    return;
  }
  handle([](const Handlers& handlers) {
    if (handlers.newWindow) handlers.newWindow();
  });
}

void ApplicationService::handle(std::function<void(const Handlers&)> call) {
  pending_.push_back(std::move(call));
  // After the reply has gone out: the caller does not wait for windows to open.
  QTimer::singleShot(0, this, &ApplicationService::runPending);
}

void ApplicationService::runPending() {
  if (!hasHandlers_) return;
  std::vector<std::function<void(const Handlers&)>> calls;
  calls.swap(pending_);
  for (const auto& call : calls) call(handlers_);
}

std::variant<ApplicationService*, ApplicationRegistrationError> registerApplicationService(QDBusConnection bus,
                                                                                           QObject* parent) {
  auto* service = new ApplicationService(parent);
  if (const auto error = registerOnBus(bus, *service, QString::fromLatin1(ApplicationService::objectPath),
                                       QString::fromLatin1(ApplicationService::serviceName))) {
    delete service;
    return *error;
  }
  return service;
}

QString forwardToRunningInstance(const LaunchRequest& request, QDBusConnection bus) {
  if (!bus.isConnected()) return appText("Zelto ne répond pas : %1", bus.lastError().message());
  const QVariantMap platformData;
  if (request.newWindow) {
    const QString failure = callAndWait(
        bus, QStringLiteral("ActivateAction"),
        {QString::fromLatin1(ApplicationService::newWindowAction), QVariant::fromValue(QVariantList{}), platformData});
    if (!failure.isEmpty()) return failure;
  }
  if (!request.files.isEmpty()) {
    QStringList uris;
    for (const QUrl& file : request.files) uris.append(file.toString(QUrl::FullyEncoded));
    return callAndWait(bus, QStringLiteral("Open"), {uris, platformData});
  }
  if (request.newWindow) return {};
  return callAndWait(bus, QStringLiteral("Activate"), {platformData});
}

}  // namespace zelto
