// The desktop application: one instance per user session. A later launch hands its files or its
// new-window request to the running one over the session bus and ends; an automation command line
// runs without any window.

#include <cstdio>
#include <optional>

#include <QApplication>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>

#include "ZeltoApp/Core/AppIdentity.hpp"
#include "ZeltoApp/Core/AppResources.hpp"
#include "ZeltoApp/Core/FreedMemory.hpp"
#include "ZeltoApp/Shell/ApplicationService.hpp"
#include "ZeltoApp/Shell/AutomationService.hpp"
#include "ZeltoApp/Shell/CommandLineAutomation.hpp"
#include "ZeltoApp/Shell/CommandRouter.hpp"
#include "ZeltoApp/Shell/LaunchCommandLine.hpp"
#include "ZeltoApp/Shell/LivretView.hpp"
#include "ZeltoApp/Shell/MainWindow.hpp"
#include "ZeltoApp/Shell/SceneManager.hpp"
#include "ZeltoApp/Shell/TerminationSignals.hpp"
#include "ZeltoApp/Shell/ZeltoApp.hpp"

namespace {

QStringList rawArguments(int argc, char** argv) {
  QStringList arguments;
  for (int index = 0; index < argc; ++index) arguments.append(QString::fromLocal8Bit(argv[index]));
  return arguments;
}

void nameTheApplication() {
  zelto::AppIdentity::apply();
  QCoreApplication::setApplicationVersion(QStringLiteral(ZELTO_VERSION));
}

// Every window speaks French, Qt's own texts included (shortcut names read "Ctrl+Maj+T").
void installQtTranslation(QTranslator& translator) {
  if (translator.load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(&translator);
  }
}

int runApplication(QApplication& application, const zelto::LaunchRequest& request) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  zelto::ApplicationService* service = nullptr;
  const auto registered = zelto::registerApplicationService(bus, &application);
  if (const auto* error = std::get_if<zelto::ApplicationRegistrationError>(&registered)) {
    if (*error == zelto::ApplicationRegistrationError::nameTaken) {
      const QString failure = zelto::forwardToRunningInstance(request, bus);
      if (failure.isEmpty()) return 0;
      QTextStream(stderr) << "zelto : " << failure << '\n';
      return 1;
    }
    // Without a session bus the process runs on its own.
  } else {
    service = std::get<zelto::ApplicationService*>(registered);
  }

  int status = 0;
  {
    zelto::ZeltoApp app;
    if (service) zelto::registerAutomationService(app.fabricator(), bus, &application);
    zelto::CommandRouter router;
    const QString resources = zelto::AppResources::root();
    zelto::SceneManager scenes(
        app, router, [resources] { return zelto::LivretView::pageAccueil(QLocale(), resources); },
        [](const QUrl& url) { QDesktopServices::openUrl(url); }, [] { QCoreApplication::quit(); });
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &scenes,
                     [&scenes] { scenes.saveOpenMainWindows(); });
    const zelto::TerminationSignals quitOnSignals([](int) { QCoreApplication::quit(); });
    if (service) {
      service->setHandlers({[&scenes] { scenes.activate(); },
                            [&scenes](const QList<QUrl>& files) {
                              for (const QUrl& file : files) scenes.openExternal(file);
                            },
                            [&scenes] { scenes.openMain(); }});
    }

    scenes.restoreMainWindows();
    if (request.newWindow) scenes.openMain();
    for (const QUrl& file : request.files) scenes.openExternal(file);
    status = QApplication::exec();
    // Work that the windows posted while closing runs while they still exist.
    QCoreApplication::sendPostedEvents(nullptr, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  // View models' continuations take the application object as their context: left queued, they
  // would be run by the application's destructor after everything they reach is gone.
  QCoreApplication::sendPostedEvents(nullptr, 0);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  zelto::FreedMemory::keepOneHeap();
  if (zelto::isAutomationCommandLine(rawArguments(argc, argv))) {
    const QCoreApplication application(argc, argv);
    nameTheApplication();
    return zelto::runAutomationCommandLine(QCoreApplication::arguments()).value_or(1);
  }

  QApplication application(argc, argv);
  nameTheApplication();
  QGuiApplication::setDesktopFileName(QString::fromLatin1(zelto::AppIdentity::applicationID));
  QTranslator qtTranslation;
  installQtTranslation(qtTranslation);

  QTextStream err(stderr);
  const auto parsed = zelto::parseLaunchCommandLine(QCoreApplication::arguments(), QDir::currentPath(), err);
  if (const auto* exit = std::get_if<zelto::LaunchExit>(&parsed)) {
    QTextStream(exit->status == 0 ? stdout : stderr) << exit->text << (exit->text.endsWith('\n') ? "" : "\n");
    return exit->status;
  }
  return runApplication(application, std::get<zelto::LaunchRequest>(parsed));
}
