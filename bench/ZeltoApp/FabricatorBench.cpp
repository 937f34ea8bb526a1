#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QEventLoop>

#include "ZeltoApp/Core/DesignAssisting.hpp"
#include "ZeltoApp/Core/MockProjectRepository.hpp"
#include "ZeltoApp/Core/TemplateModelGenerator.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Main/PartFabricator.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Shell/AutomationIntents.hpp"
#include "ZeltoApp/Shell/AutomationService.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

// A part made on request: the fabricator's own share (threads, main-thread hops, the stored
// project) beside the bare pipeline it runs, and what the bus adds to one request. The assistant
// answers at once with the default box, so what is left is the generation, the export and the rest.
// Compare the medians: fabricate against pipelineOnOneThread, bus against inProcess. The bus
// benchmarks need a session bus (run under dbus-run-session).
namespace zelto::fabricatorBench {

QCoreApplication& application() {
  static int argc = 1;
  static char name[] = "FabricatorBench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication instance(argc, argv);
  return instance;
}

class InstantAssistant final : public DesignAssisting {
 public:
  AssistantAvailability availability() const override { return AssistantAvailability::available; }
  AssistantReply respond(const std::string&, const DesignContext&, const ConversationState&,
                         std::stop_token) const override {
    return AssistantReply{DesignProposal::templated(TemplateID("shape.box"), {}, {}), "Voici un bloc.", {}, {}};
  }
};

struct Setup {
  Setup() { application(); }
  MemoryUserDefaults defaults;
  PrintProfileStore profiles{defaults};
  TemplateModelGenerator generator;
  std::shared_ptr<MockProjectRepository> repository = std::make_shared<MockProjectRepository>();
  SingleAssistantEngine engines{std::make_shared<InstantAssistant>(), AssistantEngine::onDevice};
  PartFabricator fabricator{engines, profiles, generator, repository, defaults};
};

template <class T>
T await(QFuture<T> future) {
  QEventLoop loop;
  future.then(&loop, [&loop](QFuture<T>) { loop.quit(); });
  if (!future.isFinished()) loop.exec();
  return future.result();
}

void fabricate(benchmark::State& state) {
  Setup setup;
  for (auto _ : state) {
    benchmark::DoNotOptimize(await(setup.fabricator.fabricate(QStringLiteral("un bloc"), ExportFormat::threeMF)));
    setup.repository->projects.clear();
  }
}

// The same work without the fabricator: the assistant, the generator and the export called in turn.
void pipelineOnOneThread(benchmark::State& state) {
  Setup setup;
  InstantAssistant assistant;
  for (auto _ : state) {
    const AssistantReply reply = assistant.respond("un bloc", {}, ConversationState::empty(), {});
    const TemplateDescriptor box = *TemplateRegistry::descriptor(reply.proposal.asTemplate()->templateID);
    const ParameterValues values = box.schema().completed(reply.proposal.asTemplate()->values);
    const PrintProfile profile = setup.profiles.active().settings;
    const GeneratedModel model =
        TemplateModelGenerator::generateNow(GenerationRequest{Design::makeTemplate(box, values), profile, false});
    const ExportSource source = ExportSource::make(box.shortDescription(values).string(), box, values, std::nullopt,
                                                   model, profile, DisplayUnit::millimeters);
    benchmark::DoNotOptimize(source.data({}));
  }
}

void inProcess(benchmark::State& state) {
  Setup setup;
  for (auto _ : state) {
    benchmark::DoNotOptimize(await(performGenerateObject(setup.fabricator, QStringLiteral("un bloc"))));
    setup.repository->projects.clear();
  }
}

void overTheBus(benchmark::State& state) {
  Setup setup;
  QDBusConnection bus = QDBusConnection::sessionBus();
  const auto registered = registerAutomationService(setup.fabricator, bus);
  if (!std::holds_alternative<AutomationService*>(registered)) {
    state.SkipWithError("no session bus, or the name is taken");
    return;
  }
  QDBusConnection client = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("bench-client"));
  QDBusMessage call = QDBusMessage::createMethodCall(
      QString::fromLatin1(AutomationService::serviceName), QString::fromLatin1(AutomationService::objectPath),
      QString::fromLatin1(AutomationService::interfaceName), QStringLiteral("GenerateObject"));
  call.setArguments({QStringLiteral("un bloc"), QStringLiteral("threeMF")});
  for (auto _ : state) {
    QDBusPendingCallWatcher watcher(client.asyncCall(call));
    QEventLoop loop;
    QObject::connect(&watcher, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
    if (!watcher.isFinished()) loop.exec();
    if (watcher.isError()) {
      state.SkipWithError(watcher.error().message().toStdString().c_str());
      break;
    }
    setup.repository->projects.clear();
  }
  bus.unregisterService(QString::fromLatin1(AutomationService::serviceName));
  bus.unregisterObject(QString::fromLatin1(AutomationService::objectPath));
  delete std::get<AutomationService*>(registered);
}

BENCHMARK(fabricate)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(pipelineOnOneThread)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(inProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(overTheBus)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace zelto::fabricatorBench
