#include "ZeltoApp/Shell/ApplicationService.hpp"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "ZeltoApp/Shell/AutomationService.hpp"
#include "ZeltoApp/Shell/LaunchCommandLine.hpp"
#include "ZeltoApp/Support/ScriptedFabricator.hpp"

namespace zelto::applicationServiceTests {

TEST(ApplicationServiceTests, WithoutABusTheProgramRunsAlone) {
  const auto registered = registerApplicationService(QDBusConnection(QStringLiteral("zelto-no-bus")));
  ASSERT_TRUE(std::holds_alternative<ApplicationRegistrationError>(registered));
  EXPECT_EQ(std::get<ApplicationRegistrationError>(registered), ApplicationRegistrationError::busUnavailable);
}

// What the handlers were asked, in order.
struct Calls {
  std::vector<QString> log;
  std::vector<QList<QUrl>> opened;

  ApplicationService::Handlers handlers() {
    return {[this] { log.push_back("activate"); },
            [this](const QList<QUrl>& files) {
              log.push_back("open");
              opened.push_back(files);
            },
            [this] { log.push_back("new-window"); }};
  }
};

void processEventsUntil(const std::function<bool()>& done) {
  QDeadlineTimer deadline(std::chrono::seconds(10));
  while (!done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents();
    QThread::msleep(1);
  }
}

// The tests below run on a session bus of their own (ctest's ApplicationServiceBus entry starts one).
class ApplicationServiceBusTests : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!qEnvironmentVariableIsSet("ZELTO_APPLICATION_BUS")) GTEST_SKIP() << "needs a session bus of its own";
    ASSERT_TRUE(folder.isValid());
    const auto registered = registerApplicationService(bus);
    ASSERT_TRUE(std::holds_alternative<ApplicationService*>(registered));
    service.reset(std::get<ApplicationService*>(registered));
  }

  void TearDown() override {
    if (!service) return;
    bus.unregisterService(QString::fromLatin1(ApplicationService::serviceName));
    bus.unregisterObject(QString::fromLatin1(ApplicationService::objectPath));
  }

  QString makeFile(const QString& name) {
    QFile file(folder.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    return folder.filePath(name);
  }

  QTemporaryDir folder;
  QDBusConnection bus = QDBusConnection::sessionBus();
  std::unique_ptr<ApplicationService> service;
};

TEST_F(ApplicationServiceBusTests, ASecondProcessFindsTheNameTakenAndTheAutomationSharesIt) {
  // Another process: a connection of its own.
  QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "zelto-second-instance");
  const auto second = registerApplicationService(other);
  ASSERT_TRUE(std::holds_alternative<ApplicationRegistrationError>(second));
  EXPECT_EQ(std::get<ApplicationRegistrationError>(second), ApplicationRegistrationError::nameTaken);
  QDBusConnection::disconnectFromBus("zelto-second-instance");

  // The first process then offers its automation under the same name.
  testing::ScriptedFabricator fabricator;
  const auto automation = registerAutomationService(fabricator, bus);
  ASSERT_TRUE(std::holds_alternative<AutomationService*>(automation));
  delete std::get<AutomationService*>(automation);
  bus.unregisterObject(QString::fromLatin1(AutomationService::objectPath));
}

TEST_F(ApplicationServiceBusTests, ForwardedRequestsReachTheHandlersEvenBeforeTheyAreGiven) {
  const QUrl plate = QUrl::fromLocalFile(makeFile("plate.svg"));
  const QUrl bin = QUrl::fromLocalFile(makeFile("bin é.zelto"));
  struct Row {
    const char* what;
    LaunchRequest request;
    std::vector<QString> log;
    std::vector<QList<QUrl>> opened;
  };
  const std::vector<Row> rows{
      {"nothing: activate", {}, {"activate"}, {}},
      {"files", {{plate, bin}, false}, {"open"}, {{plate, bin}}},
      {"new window", {{}, true}, {"new-window"}, {}},
      {"new window with a file", {{plate}, true}, {"new-window", "open"}, {{plate}}},
  };
  QDBusConnection caller = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "zelto-forwarder");
  bool first = true;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Calls calls;
    if (!first) service->setHandlers(calls.handlers());
    EXPECT_EQ(forwardToRunningInstance(row.request, caller), QString());
    if (first) {
      // The application was not ready yet: the call waits for it.
      QCoreApplication::processEvents();
      EXPECT_TRUE(calls.log.empty());
      service->setHandlers(calls.handlers());
      first = false;
    }
    processEventsUntil([&] { return calls.log.size() >= row.log.size(); });
    EXPECT_EQ(calls.log, row.log);
    EXPECT_EQ(calls.opened, row.opened);
  }
  QDBusConnection::disconnectFromBus("zelto-forwarder");
}

TEST_F(ApplicationServiceBusTests, OnlyExistingLocalFilesAreOpenedAndUnknownActionsAreRefused) {
  Calls calls;
  service->setHandlers(calls.handlers());
  const QUrl plate = QUrl::fromLocalFile(makeFile("plate.svg"));
  const QString uris =
      QStringLiteral(
          "['%1', 'file:///nowhere/missing.svg', 'https://example.org/plate.svg', "
          "'plate.svg', 'file://%2', '%3', 'file://server%4', 'file://localhost%4']")
          .arg(plate.toString(QUrl::FullyEncoded), folder.path(), "ftp://host/x.svg", plate.path(QUrl::FullyEncoded));
  const auto gdbus = [](QStringList arguments) {
    auto process = std::make_unique<QProcess>();
    process->start("gdbus", QStringList{"call", "--session", "--dest", "io.zelto.Zelto", "--object-path",
                                        "/io/zelto/Zelto", "--method"} +
                                arguments);
    return process;
  };
  struct Row {
    QStringList arguments;
    bool succeeds;
  };
  const std::vector<Row> rows{
      {{"org.freedesktop.Application.Open", uris, "{}"}, true},
      {{"org.freedesktop.Application.Open", "['https://example.org/a.svg']", "{}"}, true},
      {{"org.freedesktop.Application.ActivateAction", "rm -rf", "[]", "{}"}, false},
      {{"org.freedesktop.Application.ActivateAction", "new-window", "[]", "{}"}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.arguments.join(' ').toStdString());
    auto process = gdbus(row.arguments);
    processEventsUntil([&] { return process->state() == QProcess::NotRunning; });
    EXPECT_EQ(process->exitCode() == 0, row.succeeds) << process->readAllStandardError().toStdString();
  }
  processEventsUntil([&] { return calls.log.size() >= 2; });
  QCoreApplication::processEvents();
  EXPECT_EQ(calls.log, (std::vector<QString>{"open", "new-window"}));
  EXPECT_EQ(calls.opened, (std::vector<QList<QUrl>>{{plate, plate}}));
}

}  // namespace zelto::applicationServiceTests
