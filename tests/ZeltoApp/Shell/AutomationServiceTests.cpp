#include "ZeltoApp/Shell/AutomationService.hpp"

#include <gtest/gtest.h>

#include <cstring>

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "ZeltoApp/Core/MockProjectRepository.hpp"
#include "ZeltoApp/Shell/CommandLineAutomation.hpp"
#include "ZeltoApp/Support/ScriptedAssistant.hpp"
#include "ZeltoApp/Support/ScriptedFabricator.hpp"
#include "ZeltoApp/Support/TitledBoxFabricator.hpp"
#include "ZeltoFoundation/Support/PartTitleStems.hpp"

namespace zelto::automationServiceTests {

using testing::ScriptedAssistant;
using testing::ScriptedFabricator;
using testing::TitledBoxFabricator;

TEST(AutomationServiceTests, AnUnreachableBusIsReported) {
  ScriptedFabricator fabricator;
  const auto registered = registerAutomationService(fabricator, QDBusConnection(QStringLiteral("zelto-no-bus")));
  ASSERT_TRUE(std::holds_alternative<AutomationRegistrationError>(registered));
  EXPECT_EQ(std::get<AutomationRegistrationError>(registered), AutomationRegistrationError::busUnavailable);
}

// The tests below run on a session bus of their own (ctest's AutomationServiceBus entry starts one).
bool hasOwnBus() { return qEnvironmentVariableIsSet("ZELTO_AUTOMATION_BUS"); }

struct ProcessRun {
  int exitCode = -1;
  QString out;
  QString err;
};

// Runs the programs at once while this thread keeps serving the bus, and waits for all of them.
std::vector<ProcessRun> runTogether(const std::vector<QStringList>& commands) {
  std::vector<std::unique_ptr<QProcess>> processes;
  for (const QStringList& command : commands) {
    auto process = std::make_unique<QProcess>();
    process->start(command.front(), command.mid(1));
    processes.push_back(std::move(process));
  }
  QDeadlineTimer deadline(std::chrono::minutes(1));
  const auto running = [&] {
    return std::any_of(processes.begin(), processes.end(),
                       [](const auto& process) { return process->state() != QProcess::NotRunning; });
  };
  while (running() && !deadline.hasExpired()) {
    QCoreApplication::processEvents();
    QThread::msleep(1);
  }
  std::vector<ProcessRun> runs;
  for (const auto& process : processes) {
    if (process->state() != QProcess::NotRunning) {
      process->kill();
      process->waitForFinished();
      ADD_FAILURE() << "a call never returned";
    }
    runs.push_back({process->exitCode(), QString::fromUtf8(process->readAllStandardOutput()),
                    QString::fromUtf8(process->readAllStandardError())});
  }
  return runs;
}

QStringList gdbusCall(const char* method, QStringList arguments) {
  return QStringList{QStringLiteral("gdbus"),
                     QStringLiteral("call"),
                     QStringLiteral("--session"),
                     QStringLiteral("--dest"),
                     QStringLiteral("io.zelto.Zelto"),
                     QStringLiteral("--object-path"),
                     QStringLiteral("/io/zelto/Zelto/Automation"),
                     QStringLiteral("--method"),
                     QStringLiteral("io.zelto.Zelto.Automation.") + QString::fromLatin1(method)} +
         arguments;
}

class AutomationServiceBusTests : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!hasOwnBus()) GTEST_SKIP() << "needs a session bus of its own";
    const auto registered = registerAutomationService(made.fabricator, bus);
    ASSERT_TRUE(std::holds_alternative<AutomationService*>(registered));
    service = std::get<AutomationService*>(registered);
  }

  void TearDown() override {
    if (service == nullptr) return;
    bus.unregisterService(QString::fromLatin1(AutomationService::serviceName));
    bus.unregisterObject(QString::fromLatin1(AutomationService::objectPath));
    delete service;
  }

  // A call through QtDBus from a connection of its own, as another process makes it.
  QDBusMessage call(const QString& method, const QVariantList& arguments) {
    QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("client"));
    QDBusMessage message = QDBusMessage::createMethodCall(
        QString::fromLatin1(AutomationService::serviceName), QString::fromLatin1(AutomationService::objectPath),
        QString::fromLatin1(AutomationService::interfaceName), method);
    message.setArguments(arguments);
    QDBusPendingCallWatcher watcher(client.asyncCall(message));
    testing::waitFor(QtFuture::connect(&watcher, &QDBusPendingCallWatcher::finished));
    return watcher.reply();
  }

  QDBusConnection bus = QDBusConnection::sessionBus();
  TitledBoxFabricator made;
  std::shared_ptr<MockProjectRepository>& repository = made.repository;
  std::shared_ptr<ScriptedAssistant>& assistant = made.assistant;
  AutomationService* service = nullptr;
};

TEST_F(AutomationServiceBusTests, GenerateObjectAnswersTheFileNameTypeAndDialog) {
  const std::vector<ProcessRun> runs =
      runTogether({gdbusCall("GenerateObject", {QStringLiteral("Support 3/4"), QStringLiteral("stl")})});
  ASSERT_EQ(runs[0].exitCode, 0) << runs[0].err.toStdString();
  EXPECT_TRUE(runs[0].out.contains(
      QStringLiteral("'Support 3-4.stl', 'model/stl', 'Pièce prête : Support 3/4, 40 × 20 × 5 mm.')")))
      << runs[0].out.toStdString();
  // gdbus writes each byte of the file as 0x..: a box in binary STL is 84 + 12 × 50 bytes.
  EXPECT_EQ(runs[0].out.count(QStringLiteral("0x")), 684);

  const QDBusMessage reply = call(QStringLiteral("GenerateObject"), {QStringLiteral("Cale"), QString()});
  ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
  ASSERT_EQ(reply.arguments().size(), 4);
  EXPECT_TRUE(reply.arguments()[0].toByteArray().startsWith("PK")) << "3MF unless asked otherwise";
  EXPECT_EQ(reply.arguments()[1].toString(), QStringLiteral("Cale.3mf"));
  EXPECT_EQ(reply.arguments()[2].toString(), QStringLiteral("model/3mf"));
  EXPECT_EQ(repository->projects.size(), 2u);
}

// The file name the bus answers follows the rule of every part's name, as the tool server's does.
TEST_F(AutomationServiceBusTests, FileNamesFollowTheRuleOfEveryPartName) {
  for (const testing::PartTitleStem& row : testing::partTitleStems()) {
    SCOPED_TRACE(row.title);
    const QDBusMessage reply =
        call(QStringLiteral("GenerateObject"), {QString::fromStdString(row.title), QStringLiteral("stl")});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    ASSERT_EQ(reply.arguments().size(), 4);
    EXPECT_EQ(reply.arguments()[1].toString(), QString::fromStdString(row.stem + ".stl"));
  }
}

TEST_F(AutomationServiceBusTests, FailuresAndUnknownFormatsAreBusErrors) {
  struct Row {
    QStringList command;
    const char* errorName;
    QString message;
  };
  const std::vector<Row> rows = {
      {gdbusCall("GenerateObject", {QStringLiteral("   "), QStringLiteral("stl")}), "io.zelto.Zelto.Error.Failed",
       QStringLiteral("Saisie invalide : la description est vide.")},
      {gdbusCall("GenerateObject", {QStringLiteral("Support"), QStringLiteral("STL")}), "io.zelto.Zelto.Error.Failed",
       QStringLiteral("Saisie invalide : le format « STL » est inconnu ; choisissez threeMF ou stl.")},
      {gdbusCall("ExportLastObject", {QStringLiteral("drawing")}), "io.zelto.Zelto.Error.Failed",
       QStringLiteral("Saisie invalide : le format « drawing » est inconnu ; choisissez threeMF ou stl.")},
      {gdbusCall("ExportLastObject", {QString()}), "io.zelto.Zelto.Error.Failed",
       QStringLiteral("Aucun projet récent à exporter. Créez d’abord une pièce dans Zelto.")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.command.join(u' ').toStdString());
    const ProcessRun run = runTogether({row.command})[0];
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains(QString::fromLatin1(row.errorName))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(row.message)) << run.err.toStdString();
  }
  EXPECT_EQ(assistant->calls, 0);

  const QDBusMessage reply = call(QStringLiteral("ExportLastObject"), {QString()});
  EXPECT_EQ(reply.errorName(), QStringLiteral("io.zelto.Zelto.Error.Failed"));
  EXPECT_EQ(reply.errorMessage(),
            QStringLiteral("Aucun projet récent à exporter. Créez d’abord une pièce dans Zelto."));
}

TEST_F(AutomationServiceBusTests, CallsAtOnceAllComplete) {
  const std::vector<ProcessRun> runs =
      runTogether({gdbusCall("GenerateObject", {QStringLiteral("Premier"), QStringLiteral("stl")}),
                   gdbusCall("GenerateObject", {QStringLiteral("Second"), QStringLiteral("threeMF")}),
                   gdbusCall("ExportLastObject", {QStringLiteral("stl")})});
  EXPECT_EQ(runs[0].exitCode, 0) << runs[0].err.toStdString();
  EXPECT_TRUE(runs[0].out.contains(QStringLiteral("'Premier.stl'")));
  EXPECT_EQ(runs[1].exitCode, 0) << runs[1].err.toStdString();
  EXPECT_TRUE(runs[1].out.contains(QStringLiteral("'Second.3mf'")));
  // The export of the last part ran beside them: it either found one of them or none yet.
  EXPECT_TRUE(runs[2].exitCode == 0 || runs[2].err.contains(QStringLiteral("Aucun projet récent")))
      << runs[2].err.toStdString();
  EXPECT_EQ(repository->projects.size(), 2u);
}

TEST_F(AutomationServiceBusTests, OnlyTheTwoActionsAreOffered) {
  for (const char* method : {"deleteLater", "destroyed", "objectNameChanged"}) {
    SCOPED_TRACE(method);
    const QDBusMessage reply = call(QString::fromLatin1(method), {});
    EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage);
    EXPECT_EQ(reply.errorName(), QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"));
  }
  const QDBusMessage stillThere = call(QStringLiteral("ExportLastObject"), {QStringLiteral("stl")});
  EXPECT_EQ(stillThere.errorName(), QStringLiteral("io.zelto.Zelto.Error.Failed"));
}

TEST_F(AutomationServiceBusTests, TheNameHasOneOwner) {
  ScriptedFabricator other;
  QDBusConnection second = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("second"));
  const auto registered = registerAutomationService(other, second);
  ASSERT_TRUE(std::holds_alternative<AutomationRegistrationError>(registered));
  EXPECT_EQ(std::get<AutomationRegistrationError>(registered), AutomationRegistrationError::nameTaken);
  EXPECT_EQ(bus.interface()->serviceOwner(QString::fromLatin1(AutomationService::serviceName)).value(),
            bus.baseService());
}

TEST_F(AutomationServiceBusTests, TheCommandLineAsksTheRunningInstance) {
  QTemporaryDir folder;
  bool localUsed = false;
  const LocalFabricatorFactory local = [&localUsed] {
    localUsed = true;
    return std::make_shared<ScriptedFabricator>();
  };
  QString input;
  QString out;
  QString err;
  QTextStream inStream(&input);
  QTextStream outStream(&out);
  QTextStream errStream(&err);
  const AutomationCommand command{AutomationCommand::Action::generate, QStringLiteral("x"), PartFileFormatEntity::stl,
                                  folder.path()};
  QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("command-line"));
  EXPECT_EQ(runAutomationCommand(command, client, local, inStream, false, outStream, errStream), 0)
      << err.toStdString();
  EXPECT_EQ(runAutomationCommand(command, client, local, inStream, false, outStream, errStream), 0)
      << err.toStdString();
  EXPECT_FALSE(localUsed);
  EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("x.stl"))));
  EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("x 2.stl"))));
  EXPECT_EQ(QFileInfo(folder.filePath(QStringLiteral("x.stl"))).size(), 684);
  EXPECT_EQ(out, QStringLiteral("Pièce prête : x, 40 × 20 × 5 mm.\nPièce prête : x, 40 × 20 × 5 mm.\n"));

  const AutomationCommand blank{AutomationCommand::Action::generate, QStringLiteral(" "), PartFileFormatEntity::stl,
                                folder.path()};
  EXPECT_EQ(runAutomationCommand(blank, client, local, inStream, false, outStream, errStream), 1);
  EXPECT_EQ(err, QStringLiteral("Saisie invalide : la description est vide.\n"));
}

}  // namespace zelto::automationServiceTests
