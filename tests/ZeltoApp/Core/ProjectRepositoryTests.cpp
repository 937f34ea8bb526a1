#include <gtest/gtest.h>

#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include "ZeltoApp/Core/AppError.hpp"
#include "ZeltoApp/Core/MockProjectRepository.hpp"
#include "ZeltoApp/Core/PersistentProjectRepository.hpp"

namespace zelto::projectRepositoryTests {

using Projects = std::vector<std::shared_ptr<ZeltoProject>>;

// The SQLite store in a temporary folder. A failure is the database refusing writes.
struct PersistentStore {
  QTemporaryDir folder;
  ProjectDatabase database = std::get<ProjectDatabase>(ProjectDatabase::open(folder.filePath("projects.sqlite")));
  PersistentProjectRepository repository{database};

  static constexpr bool keepsTheNewDateOfAFailedSave = true;

  void failFromNowOn() { QSqlQuery(database.connection()).exec("PRAGMA query_only=ON"); }
  void stopFailing() { QSqlQuery(database.connection()).exec("PRAGMA query_only=OFF"); }
  // A second repository over the same file: it reads what was really stored.
  std::unique_ptr<ProjectRepository> reader() { return std::make_unique<PersistentProjectRepository>(database); }
  int storedCount(const QUuid& id) {
    QSqlQuery query(database.connection());
    query.prepare("SELECT COUNT(*) FROM projects WHERE id = ?");
    query.addBindValue(id.toString(QUuid::WithoutBraces));
    if (!query.exec() || !query.next()) return -1;
    return query.value(0).toInt();
  }
};

struct MockStore {
  MockProjectRepository repository;

  static constexpr bool keepsTheNewDateOfAFailedSave = false;

  void failFromNowOn() { repository.failure = AppError::persistenceFailure("disque plein"); }
  void stopFailing() { repository.failure.reset(); }
  struct Reader : ProjectRepository {
    MockProjectRepository* mock;
    explicit Reader(MockProjectRepository* mock) : mock(mock) {}
    QFuture<Projects> recent(int limit) override { return mock->recent(limit); }
    QFuture<void> save(const std::shared_ptr<ZeltoProject>& project) override { return mock->save(project); }
  };
  std::unique_ptr<ProjectRepository> reader() { return std::make_unique<Reader>(&repository); }
  int storedCount(const QUuid& id) {
    return static_cast<int>(std::count_if(repository.projects.begin(), repository.projects.end(),
                                          [&](const auto& project) { return project->id() == id; }));
  }
};

template <class Store>
class ProjectRepositoryTests : public ::testing::Test {
 protected:
  Store store;

  Projects recent(int limit, ProjectRepository* repository = nullptr) {
    return (repository ? repository : &store.repository)->recent(limit).result();
  }

  // Saves and waits until the next save gets a later time.
  void save(const std::shared_ptr<ZeltoProject>& project) {
    store.repository.save(project).waitForFinished();
    QThread::msleep(2);
  }

  std::optional<AppError> saveFailure(const std::shared_ptr<ZeltoProject>& project) {
    try {
      store.repository.save(project).waitForFinished();
    } catch (const AppError& error) {
      return error;
    }
    return std::nullopt;
  }

  std::shared_ptr<ZeltoProject> saved(const QString& name) {
    auto project = std::make_shared<ZeltoProject>(name);
    save(project);
    return project;
  }
};

using Stores = ::testing::Types<PersistentStore, MockStore>;
TYPED_TEST_SUITE(ProjectRepositoryTests, Stores);

TYPED_TEST(ProjectRepositoryTests, RecentProjectsAreTheNewestFirstAndAtMostTheLimit) {
  EXPECT_TRUE(this->recent(20).empty());
  Projects all;
  for (int i = 0; i < 25; ++i) all.push_back(this->saved(QString("Pièce %1").arg(i)));
  const Projects newest = this->recent(20);
  ASSERT_EQ(newest.size(), 20u);
  for (std::size_t i = 0; i < newest.size(); ++i) EXPECT_EQ(newest[i], all[24 - i]) << i;
  EXPECT_EQ(this->recent(100).size(), 25u);
  EXPECT_TRUE(this->recent(0).empty());
  EXPECT_TRUE(this->recent(-1).empty());
}

TYPED_TEST(ProjectRepositoryTests, ARecordSavedTwiceStaysOneRecord) {
  const auto older = this->saved("Ancienne");
  const auto project = std::make_shared<ZeltoProject>("Nouvelle");
  const QDateTime created = project->createdAt();
  EXPECT_EQ(project->modifiedAt(), created);
  QThread::msleep(2);
  int dateChanges = 0;
  QObject::connect(project.get(), &ZeltoProject::modifiedAtChanged, [&] { ++dateChanges; });
  this->save(project);
  this->save(project);
  EXPECT_EQ(dateChanges, 2);
  EXPECT_EQ(this->store.storedCount(project->id()), 1);
  EXPECT_EQ(project->createdAt(), created);
  EXPECT_GT(project->modifiedAt(), created);

  const auto reader = this->store.reader();
  const Projects stored = this->recent(10, reader.get());
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0]->id(), project->id());
  EXPECT_EQ(stored[0]->createdAt(), created);
  EXPECT_EQ(stored[0]->modifiedAt(), project->modifiedAt());

  // Saving the older project again moves it to the head, as the same object.
  this->save(older);
  const Projects after = this->recent(10);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0], older);
  EXPECT_EQ(after[1], project);
  EXPECT_EQ(this->recent(10, reader.get())[0]->id(), older->id());
  EXPECT_EQ(this->recent(10, reader.get())[0], this->recent(10, reader.get())[0]);
}

TYPED_TEST(ProjectRepositoryTests, AFailedSaveIsReportedAndARetryStoresOneRecord) {
  const auto project = this->saved("Support");
  const QDateTime firstSave = project->modifiedAt();
  project->setName("Support renforcé");
  this->store.failFromNowOn();
  const std::optional<AppError> failure = this->saveFailure(project);
  ASSERT_TRUE(failure.has_value());
  EXPECT_TRUE(failure->is<AppError::PersistenceFailure>());
  EXPECT_TRUE(failure->description().startsWith("L’enregistrement a échoué : "));
  EXPECT_EQ(project->modifiedAt() != firstSave, TypeParam::keepsTheNewDateOfAFailedSave);
  try {
    this->recent(5);
    if (!TypeParam::keepsTheNewDateOfAFailedSave) ADD_FAILURE() << "the failing mock listed its projects";
  } catch (const AppError& error) {
    EXPECT_TRUE(error.is<AppError::PersistenceFailure>());
  }
  const auto reader = this->store.reader();
  this->store.stopFailing();
  EXPECT_EQ(this->recent(5, reader.get())[0]->name(),
            TypeParam::keepsTheNewDateOfAFailedSave ? "Support" : "Support renforcé");

  QThread::msleep(2);
  this->save(project);
  EXPECT_EQ(this->store.storedCount(project->id()), 1);
  EXPECT_EQ(this->recent(5, reader.get())[0]->name(), "Support renforcé");
  EXPECT_GT(project->modifiedAt(), firstSave);
}

TYPED_TEST(ProjectRepositoryTests, NamesAndDataComeBackUnchanged) {
  QByteArray everyByte;
  for (int value = 0; value < 256; ++value) everyByte.append(static_cast<char>(value));
  const auto project = std::make_shared<ZeltoProject>("x'); DROP TABLE projects;--");
  project->setTemplateID(QString("gridfinity.bin"));
  project->setParametersData(everyByte);
  project->setMessagesData(everyByte + everyByte);
  project->setConversationData(QByteArray());
  this->save(project);
  const auto plain = this->saved("Sans données");

  const auto reader = this->store.reader();
  const Projects stored = this->recent(10, reader.get());
  ASSERT_EQ(stored.size(), 2u);
  const ZeltoProject& back = *stored[1];
  EXPECT_EQ(back.name(), "x'); DROP TABLE projects;--");
  EXPECT_EQ(back.templateID(), QString("gridfinity.bin"));
  EXPECT_EQ(back.parametersData(), everyByte);
  EXPECT_EQ(back.messagesData(), everyByte + everyByte);
  ASSERT_TRUE(back.conversationData().has_value());
  EXPECT_TRUE(back.conversationData()->isEmpty());
  EXPECT_FALSE(stored[0]->templateID().has_value());
  EXPECT_FALSE(stored[0]->parametersData().has_value());
  EXPECT_FALSE(stored[0]->conversationData().has_value());
}

// Three saves within one millisecond ("A, B, A"): the store tells them apart by the order of the
// saves, for this window and for any other reader of the file.
TEST(PersistentProjectRepositoryTests, SavesWithinOneMillisecondListTheLastSavedFirst) {
  QTemporaryDir folder;
  ProjectDatabase database = std::get<ProjectDatabase>(ProjectDatabase::open(folder.filePath("projects.sqlite")));
  const QDateTime instant = QDateTime::fromMSecsSinceEpoch(1'780'000'000'000, Qt::UTC);
  PersistentProjectRepository repository(database, [instant] { return instant; });
  const auto a = std::make_shared<ZeltoProject>("A");
  const auto b = std::make_shared<ZeltoProject>("B");
  for (const auto& project : {a, b, a}) repository.save(project).waitForFinished();
  EXPECT_EQ(repository.recent(10).result(), (Projects{a, b}));

  PersistentProjectRepository reader(database);
  const Projects stored = reader.recent(10).result();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0]->name(), "A");
  EXPECT_EQ(stored[1]->name(), "B");
  EXPECT_EQ(stored[0]->modifiedAt(), stored[1]->modifiedAt());

  repository.save(b).waitForFinished();
  EXPECT_EQ(repository.recent(1).result(), (Projects{b}));
}

}  // namespace zelto::projectRepositoryTests
