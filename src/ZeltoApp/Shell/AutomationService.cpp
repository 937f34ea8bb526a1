#include "ZeltoApp/Shell/AutomationService.hpp"

#include <optional>

#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QFutureWatcher>

#include "ZeltoApp/Core/AppError.hpp"
#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Shell/AutomationIntents.hpp"

namespace zelto {

namespace automationServiceDetail {

std::optional<PartFileFormatEntity> requestedFormat(const QString& format) {
  if (format.isEmpty()) return PartFileFormatEntity::threeMF;
  return partFileFormatEntityFromRawValue(format.toStdString());
}

// Sends the answer to `request` once `result` is ready; a result that will never come (the
// application is closing) is answered with an error rather than left to the caller's time-out.
void replyWhenReady(QObject* context, QFuture<IntentResult> result, QDBusMessage request, QDBusConnection bus) {
  auto* watcher = new QFutureWatcher<IntentResult>(context);
  QObject::connect(watcher, &QFutureWatcher<IntentResult>::finished, watcher, [watcher, request, bus]() mutable {
    watcher->deleteLater();
    QFuture<IntentResult> done = watcher->future();
    QDBusMessage reply;
    try {
      done.waitForFinished();  // rethrows the failure; a future with neither is one that was given up
      if (done.resultCount() == 0) throw AppError::generationFailed();
      const IntentResult answer = done.result();
      reply = request.createReply(QVariantList{answer.file, answer.filename, answer.contentType, answer.dialog});
    } catch (const AppError& error) {
      reply = request.createErrorReply(QString::fromLatin1(AutomationService::failedErrorName), error.description());
    } catch (...) {
      reply = request.createErrorReply(QString::fromLatin1(AutomationService::failedErrorName),
                                       AppError::generationFailed().description());
    }
    bus.send(reply);
  });
  watcher->setFuture(result);
}

}  // namespace automationServiceDetail

using namespace automationServiceDetail;

void AutomationService::refuseFormat(const QString& format) {
  const QString reason = appText("le format « %1 » est inconnu ; choisissez threeMF ou stl.", format.left(100));
  sendErrorReply(QString::fromLatin1(failedErrorName), AppError::invalidInput(reason).description());
}

AutomationService::AutomationService(PartFabricating& fabricator, QObject* parent)
    : QObject(parent), fabricator_(fabricator) {}

QByteArray AutomationService::GenerateObject(const QString& description, const QString& format, QString&, QString&,
                                             QString&) {
  const std::optional<PartFileFormatEntity> chosen = requestedFormat(format);
  if (!chosen) {
    refuseFormat(format);
    return {};
  }
  setDelayedReply(true);
  replyWhenReady(this, performGenerateObject(fabricator_, description, *chosen), message(), connection());
  return {};
}

QByteArray AutomationService::ExportLastObject(const QString& format, QString&, QString&, QString&) {
  const std::optional<PartFileFormatEntity> chosen = requestedFormat(format);
  if (!chosen) {
    refuseFormat(format);
    return {};
  }
  setDelayedReply(true);
  replyWhenReady(this, performExportLastObject(fabricator_, *chosen), message(), connection());
  return {};
}

std::variant<AutomationService*, AutomationRegistrationError> registerAutomationService(PartFabricating& fabricator,
                                                                                        QDBusConnection bus,
                                                                                        QObject* parent) {
  auto* service = new AutomationService(fabricator, parent);
  if (const auto error = registerOnBus(bus, *service, QString::fromLatin1(AutomationService::objectPath),
                                       QString::fromLatin1(AutomationService::serviceName))) {
    delete service;
    return *error;
  }
  return service;
}

}  // namespace zelto
