#include "ZeltoApp/Core/ProjectDatabase.hpp"

#include <algorithm>
#include <iterator>
#include <optional>
#include <type_traits>

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <QtEndian>

#include "ZeltoApp/Core/AppIdentity.hpp"
#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/FailureCause.hpp"

namespace zelto {

namespace projectDatabaseDetail {

constexpr const char* projectsTable =
    "CREATE TABLE IF NOT EXISTS projects ("
    "id TEXT PRIMARY KEY, name TEXT NOT NULL, created_at INTEGER NOT NULL, modified_at INTEGER NOT NULL, "
    "template_id TEXT, parameters_data BLOB, messages_data BLOB, conversation_data BLOB, "
    "save_sequence INTEGER NOT NULL DEFAULT 0)";

// Saves made within one millisecond are told apart by `save_sequence`, which grows with each save.
// A store made before it had the column keeps its projects; they all count as saved before any
// new save of the same millisecond.
constexpr const char* sequenceColumn = "ALTER TABLE projects ADD COLUMN save_sequence INTEGER NOT NULL DEFAULT 0";

// The previous layout listed the recent projects through `projects_modified_at`.
constexpr const char* previousIndex = "projects_modified_at";
constexpr const char* currentIndexes[] = {"projects_recent", "projects_save_sequence"};
constexpr const char* indexes[] = {
    "DROP INDEX IF EXISTS projects_modified_at",
    "CREATE INDEX IF NOT EXISTS projects_recent ON projects(modified_at, save_sequence)",
    "CREATE INDEX IF NOT EXISTS projects_save_sequence ON projects(save_sequence)",
};

// The columns the application reads and writes; a table without one of them is not its own.
constexpr const char* requiredColumns[] = {"id",          "name",          "created_at",    "modified_at",
                                           "template_id", "parameters_data", "messages_data", "conversation_data"};

// What the file at the store's path holds, once found sound.
enum class Layout {
  none,      // no store yet: it is made
  previous,  // projects kept in an older layout, brought to the current one
  current,
};

// What a user reads when the file cannot be read as their projects: the cause, and for a damaged
// or foreign file, that it stays as it is.
AppError unreadable(const QString& path, ProjectStoreDamage damage) {
  return AppError::unreadableDocument(
      appText("Impossible de lire vos projets : %1", projectStoreDamageCause(damage, path) + u' ' +
                                                          appText("Il est gardé tel quel et Zelto n’y écrit rien.")));
}

AppError unreadable(const QString& path, const QSqlError& error) {
  if (const std::optional<ProjectStoreDamage> damage = projectStoreDamage(error)) return unreadable(path, *damage);
  return AppError::unreadableDocument(
      appText("Impossible de lire vos projets : %1", projectStoreFailureCause(error, path)));
}

// A failure of the connection that writes: one that found damage is told as a read, the file being
// left as it was; any other (a full disk, a busy file, …) as a failed save.
AppError writingFailure(const QString& path, const QSqlError& error) {
  if (projectStoreDamage(error)) return unreadable(path, error);
  return AppError::persistenceFailure(projectStoreFailureCause(error, path));
}

// Runs `use` over a connection of its own to `databaseName`, opened with `options`, and removes the
// connection again.
template <class Use>
std::invoke_result_t<Use, QSqlDatabase&> withConnection(const QString& databaseName, const QString& options,
                                                        Use&& use) {
  const QString name = "zelto.projects.check." + QUuid::createUuid().toString(QUuid::WithoutBraces);
  std::optional<std::invoke_result_t<Use, QSqlDatabase&>> result;
  {
    QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", name);
    database.setDatabaseName(databaseName);
    database.setConnectOptions(options);
    result.emplace(use(database));
    database.close();
  }
  QSqlDatabase::removeDatabase(name);
  return std::move(*result);
}

// A change cut off in rollback mode (the migration, when the program stopped during it) leaves
// its journal beside a half-changed file. A connection that cannot write refuses to read such a
// file; the first read of one that may write puts the file back as it was before that change.
void putBackAnInterruptedChange(const QString& path) {
  if (!QFileInfo::exists(path + "-journal")) return;
  withConnection(path, {}, [](QSqlDatabase& database) {
    if (!database.open()) return false;
    QSqlQuery query(database);
    return query.exec("SELECT COUNT(*) FROM sqlite_master");
  });
}

// What the first 100 bytes of the file tell before SQLite reads it.
struct Header {
  // Fields out of the ranges SQLite writes (a text encoding beyond 3, …): SQLite reads past
  // them, but a later change of the schema fails over them once it has written.
  bool damaged = false;
  bool writeAheadLog = false;
};

Header readHeader(const QString& path) {
  QFile file(path);
  const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.read(100) : QByteArray();
  // Bytes that do not name a SQLite file are SQLite's to refuse.
  if (bytes.size() < 100 || !bytes.startsWith(QByteArrayLiteral("SQLite format 3\0"))) return {};
  const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
  const auto isVersion = [](uchar version) { return version == 1 || version == 2; };
  const quint32 schemaFormat = qFromBigEndian<quint32>(data + 44);
  const quint32 textEncoding = qFromBigEndian<quint32>(data + 56);
  const bool reservedAreZero = std::all_of(data + 72, data + 92, [](uchar byte) { return byte == 0; });
  Header header;
  header.damaged =
      !isVersion(data[18]) || !isVersion(data[19]) || schemaFormat > 4 || textEncoding > 3 || !reservedAreZero;
  header.writeAheadLog = data[18] == 2 || data[19] == 2;
  return header;
}

// The first column of every row of `statement`, or the failure.
std::optional<QSqlError> firstColumn(QSqlQuery& query, const char* statement, QStringList& values) {
  if (!query.exec(statement)) return query.lastError();
  while (query.next()) values.append(query.value(0).toString());
  if (query.lastError().isValid()) return query.lastError();
  return std::nullopt;
}

// Runs a check of SQLite's: nothing when it finds the file sound.
std::optional<AppError> check(QSqlQuery& query, const char* pragma, const QString& path) {
  if (!query.exec(pragma) || !query.next()) return unreadable(path, query.lastError());
  if (query.value(0).toString() != QLatin1String("ok")) return unreadable(path, ProjectStoreDamage::damaged);
  return std::nullopt;
}

// Reads the store through `database`, which cannot write: its schema and every page, and, when it
// is to be migrated, every index against its table (a missing entry breaks the migration midway).
std::variant<Layout, AppError> readLayout(QSqlDatabase& database, const QString& path) {
  if (!database.open()) return unreadable(path, database.lastError());
  QSqlQuery query(database);
  query.setForwardOnly(true);
  QStringList columns;
  QStringList indexNames;
  if (auto error = firstColumn(query, "SELECT name FROM pragma_table_info('projects')", columns)) {
    return unreadable(path, *error);
  }
  if (auto error = firstColumn(query, "SELECT name FROM sqlite_master WHERE type = 'index'", indexNames)) {
    return unreadable(path, *error);
  }
  // Reads every page, so that a damaged one is found before it is written over. A file whose
  // schema page was lost reads as one without tables: this finds the pages nothing refers to.
  if (std::optional<AppError> damage = check(query, "PRAGMA quick_check(1)", path)) return *damage;
  for (const char* column : requiredColumns) {
    if (!columns.contains(QLatin1String(column))) return unreadable(path, ProjectStoreDamage::foreign);
  }
  const bool current = columns.contains(QLatin1String("save_sequence")) &&
                       !indexNames.contains(QLatin1String(previousIndex)) &&
                       std::all_of(std::begin(currentIndexes), std::end(currentIndexes),
                                   [&](const char* index) { return indexNames.contains(QLatin1String(index)); });
  if (current) return Layout::current;
  if (std::optional<AppError> damage = check(query, "PRAGMA integrity_check(1)", path)) return *damage;
  return Layout::previous;
}

// Reads an existing file through a connection that cannot write, before anything may write to it:
// a file that is damaged or holds another program's data is left exactly as it is.
std::variant<Layout, AppError> checkBeforeWriting(const QString& path) {
  const QFileInfo file(path);
  // Only a missing or empty file is a new store; anything but a file fails to open as such.
  if (!file.exists() || !file.isFile() || file.size() == 0) return Layout::none;
  putBackAnInterruptedChange(path);
  const Header header = readHeader(path);
  if (header.damaged) return unreadable(path, ProjectStoreDamage::damaged);
  // A file in write-ahead mode whose log is gone holds every page itself. Even to read it, SQLite
  // would make the log and its index beside it and leave them there: it is read as a file nobody
  // changes, which it reads alone.
  const bool alone = header.writeAheadLog && !QFileInfo::exists(path + "-wal");
  const QString name = alone ? "file:" + QUrl::fromLocalFile(path).path(QUrl::FullyEncoded) + "?immutable=1" : path;
  const QString options = alone ? "QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI" : "QSQLITE_OPEN_READONLY";
  return withConnection(name, options, [&path](QSqlDatabase& database) { return readLayout(database, path); });
}

std::optional<QSqlError> exec(QSqlDatabase& database, const char* statement) {
  QSqlQuery query(database);
  if (!query.exec(statement)) return query.lastError();
  return std::nullopt;
}

// Whether the projects table has the sequence column; nothing when it cannot be told.
std::optional<bool> hasSequenceColumn(QSqlDatabase& database, QSqlError& error) {
  QSqlQuery query(database);
  if (!query.exec("SELECT COUNT(*) FROM pragma_table_info('projects') WHERE name = 'save_sequence'") || !query.next()) {
    error = query.lastError();
    return std::nullopt;
  }
  return query.value(0).toInt() > 0;
}

// The schema changes of a new store or of one of the previous layout.
std::optional<QSqlError> changeLayout(QSqlDatabase& database) {
  if (auto error = exec(database, projectsTable)) return error;
  QSqlError error;
  const std::optional<bool> sequenced = hasSequenceColumn(database, error);
  if (!sequenced) return error;
  if (!*sequenced) {
    if (auto failure = exec(database, sequenceColumn)) return failure;
  }
  for (const char* statement : indexes) {
    if (auto failure = exec(database, statement)) return failure;
  }
  return std::nullopt;
}

// Makes a new store, or brings one of the previous layout to the current one, in one transaction:
// a failure leaves the file as it was. The file keeps its journal mode meanwhile, so a store in
// rollback mode changes to the write-ahead log only once this has committed. Another launch may
// be migrating the same file: the look at the layout and the change run under the write lock.
std::optional<QSqlError> migrate(QSqlDatabase& database) {
  if (auto error = exec(database, "BEGIN IMMEDIATE")) return error;
  std::optional<QSqlError> error = changeLayout(database);
  if (!error) error = exec(database, "COMMIT");
  if (error) exec(database, "ROLLBACK");
  return error;
}

}  // namespace projectDatabaseDetail

ProjectDatabase::State::~State() {
  {
    QSqlDatabase database = QSqlDatabase::database(connectionName, false);
    database.close();
  }
  QSqlDatabase::removeDatabase(connectionName);
}

AppError ProjectDatabase::readFailure(const QString& path, const QSqlError& error) {
  return projectDatabaseDetail::unreadable(path, error);
}

bool ProjectDatabase::isDamage(const QSqlError& error) { return projectStoreDamage(error).has_value(); }

QString ProjectDatabase::defaultPath() { return AppIdentity::dataFolder() + "/projects.sqlite"; }

std::variant<ProjectDatabase, AppError> ProjectDatabase::open(const QString& path) {
  using namespace projectDatabaseDetail;
  const std::variant<Layout, AppError> checked = checkBeforeWriting(path);
  if (const AppError* failure = std::get_if<AppError>(&checked)) return *failure;
  auto state = std::make_shared<State>();
  state->connectionName = "zelto.projects." + QUuid::createUuid().toString(QUuid::WithoutBraces);
  state->path = path;
  QSqlDatabase database = QSqlDatabase::addDatabase("QSQLITE", state->connectionName);
  database.setDatabaseName(path);
  if (!database.open()) return writingFailure(path, database.lastError());
  // Its first read makes the files of the write-ahead log, which a full disk refuses: then the
  // projects could not even be read, and nothing was written.
  if (const std::optional<QSqlError> error = exec(database, "SELECT COUNT(*) FROM sqlite_master")) {
    return unreadable(path, *error);
  }
  if (std::get<Layout>(checked) != Layout::current) {
    if (const std::optional<QSqlError> error = migrate(database)) return writingFailure(path, *error);
  }
  // Relaxed syncing is safe in the write-ahead log only.
  for (const char* statement : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}) {
    if (const std::optional<QSqlError> error = exec(database, statement)) return writingFailure(path, *error);
  }
  return ProjectDatabase(std::move(state));
}

}  // namespace zelto
