#include <benchmark/benchmark.h>

#include <optional>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "ZeltoApp/Core/PersistentProjectRepository.hpp"

namespace zelto::projectStoreBench {

// Qt Sql needs an application object for its drivers.
void ensureApplication() {
  static int argc = 1;
  static char name[] = "ProjectStoreBench";
  static char* argv[] = {name, nullptr};
  static QCoreApplication application(argc, argv);
}

// A store on disk (beside the program, not in a memory-backed temporary folder) with `rows`
// projects, each with a design of `designBytes`.
struct Store {
  QTemporaryDir folder{QDir::currentPath() + "/project-store-XXXXXX"};
  QString path = folder.filePath("projects.sqlite");
  std::optional<ProjectDatabase> database;

  explicit Store(int rows, int designBytes = 600)
      : database(std::get<ProjectDatabase>(ProjectDatabase::open(path))) {
    QSqlDatabase connection = database->connection();
    // The pages the filling changes stay in memory until it commits.
    QSqlQuery(connection).exec("PRAGMA cache_size=-262144");
    connection.transaction();
    QSqlQuery insert(connection);
    insert.prepare(
        "INSERT INTO projects (id, name, created_at, modified_at, template_id, parameters_data) "
        "VALUES (?, ?, ?, ?, ?, ?)");
    const QByteArray parameters(designBytes, 'p');
    for (int i = 0; i < rows; ++i) {
      insert.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
      insert.addBindValue(QString("Projet %1").arg(i));
      insert.addBindValue(qint64{1'700'000'000'000} + i);
      insert.addBindValue(qint64{1'700'000'000'000} + (i * 7919) % rows);
      insert.addBindValue(QString("gridfinity.bin"));
      insert.addBindValue(parameters);
      insert.exec();
    }
    connection.commit();
    QSqlQuery count(connection);
    count.exec("SELECT COUNT(*) FROM projects");
    rowCount = count.next() ? count.value(0).toInt() : -1;
  }

  int rowCount = 0;
};

void recentOfAHundredThousand(benchmark::State& state) {
  ensureApplication();
  Store store(100'000);
  if (store.rowCount != 100'000) state.SkipWithError("the store was not filled");
  PersistentProjectRepository repository(*store.database);
  for (auto _ : state) {
    const auto projects = repository.recent(20).result();
    benchmark::DoNotOptimize(projects.size());
  }
}
BENCHMARK(recentOfAHundredThousand)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void saveWithLargeData(benchmark::State& state) {
  ensureApplication();
  Store store(1'000);
  PersistentProjectRepository repository(*store.database);
  auto project = std::make_shared<ZeltoProject>("Bac 3 × 3");
  project->setTemplateID(QString("gridfinity.bin"));
  project->setParametersData(QByteArray(40 * 1024, 'v'));
  project->setMessagesData(QByteArray(100 * 1024, 'm'));
  project->setConversationData(QByteArray(60 * 1024, 'c'));
  int round = 0;
  for (auto _ : state) {
    // Each save writes changed data, as an edited project does.
    state.PauseTiming();
    QByteArray messages = *project->messagesData();
    messages[round++ % messages.size()] = 'x';
    project->setMessagesData(messages);
    state.ResumeTiming();
    repository.save(project).waitForFinished();
  }
}
BENCHMARK(saveWithLargeData)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// A start over a store of about 230 MB whose file is in the system's cache: before anything may
// write to it, every page is read.
void openingALargeStore(benchmark::State& state) {
  ensureApplication();
  Store store(56'000, 3'800);
  if (store.rowCount != 56'000) state.SkipWithError("the store was not filled");
  // The file alone, as a start finds it.
  store.database.reset();
  state.counters["megabytes"] = double(QFileInfo(store.path).size()) / 1e6;
  for (auto _ : state) {
    const auto opened = ProjectDatabase::open(store.path);
    if (!std::holds_alternative<ProjectDatabase>(opened)) state.SkipWithError("the store did not open");
  }
}
BENCHMARK(openingALargeStore)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace zelto::projectStoreBench
