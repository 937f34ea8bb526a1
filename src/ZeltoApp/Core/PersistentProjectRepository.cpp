#include "ZeltoApp/Core/PersistentProjectRepository.hpp"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "ZeltoApp/Core/AppError.hpp"
#include "ZeltoApp/Core/FailureCause.hpp"

namespace zelto {

namespace persistentProjectRepositoryDetail {

QVariant optionalText(const std::optional<QString>& text) {
  return text ? QVariant(*text) : QVariant(QMetaType(QMetaType::QString));
}

QVariant optionalBytes(const std::optional<QByteArray>& bytes) {
  if (!bytes) return QVariant(QMetaType(QMetaType::QByteArray));
  // A null byte array would be bound as NULL: an empty one stays an empty blob.
  return bytes->isNull() ? QVariant(QByteArray("")) : QVariant(*bytes);
}

template <class T>
std::optional<T> optionalValue(const QVariant& value) {
  if (value.isNull()) return std::nullopt;
  return value.value<T>();
}

// Qt Sql reads an empty blob as a null byte array; whether the column holds NULL is asked apart.
std::optional<QByteArray> optionalBytes(const QVariant& value, const QVariant& present) {
  if (!present.toBool()) return std::nullopt;
  return value.toByteArray();
}

QDateTime dateFromMilliseconds(qint64 milliseconds) { return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC); }

}  // namespace persistentProjectRepositoryDetail

QFuture<std::vector<std::shared_ptr<ZeltoProject>>> PersistentProjectRepository::recent(int limit) {
  try {
    return QtFuture::makeReadyFuture(fetchRecent(limit));
  } catch (const AppError& error) {
    return QtFuture::makeExceptionalFuture<std::vector<std::shared_ptr<ZeltoProject>>>(error);
  }
}

QFuture<void> PersistentProjectRepository::save(const std::shared_ptr<ZeltoProject>& project) {
  project->setModifiedAt(now_());
  if (damage_) return QtFuture::makeExceptionalFuture<void>(*damage_);
  try {
    write(*project);
  } catch (const AppError& error) {
    return QtFuture::makeExceptionalFuture<void>(error);
  }
  loaded_[project->id()] = project;
  return QtFuture::makeReadyFuture();
}

std::vector<std::shared_ptr<ZeltoProject>> PersistentProjectRepository::fetchRecent(int limit) {
  using namespace persistentProjectRepositoryDetail;
  if (limit <= 0) return {};
  std::erase_if(loaded_, [](const auto& entry) { return entry.second.expired(); });
  QSqlQuery query(database_.connection());
  query.setForwardOnly(true);
  query.prepare(
      "SELECT id, name, created_at, modified_at, template_id, parameters_data, messages_data, conversation_data, "
      "parameters_data IS NOT NULL, messages_data IS NOT NULL, conversation_data IS NOT NULL FROM projects ORDER BY "
      "modified_at DESC, save_sequence DESC LIMIT ?");
  query.addBindValue(limit);
  if (!query.exec()) throw readFailure(query.lastError());
  std::vector<std::shared_ptr<ZeltoProject>> projects;
  while (query.next()) {
    const QUuid id = QUuid::fromString(query.value(0).toString());
    if (const auto found = loaded_.find(id); found != loaded_.end()) {
      if (auto project = found->second.lock()) {
        projects.push_back(std::move(project));
        continue;
      }
    }
    auto project =
        std::make_shared<ZeltoProject>(id, query.value(1).toString(), dateFromMilliseconds(query.value(2).toLongLong()),
                                       dateFromMilliseconds(query.value(3).toLongLong()));
    project->setTemplateID(optionalValue<QString>(query.value(4)));
    project->setParametersData(optionalBytes(query.value(5), query.value(8)));
    project->setMessagesData(optionalBytes(query.value(6), query.value(9)));
    project->setConversationData(optionalBytes(query.value(7), query.value(10)));
    loaded_[id] = project;
    projects.push_back(std::move(project));
  }
  if (query.lastError().isValid()) throw readFailure(query.lastError());
  return projects;
}

AppError PersistentProjectRepository::readFailure(const QSqlError& error) {
  AppError failure = ProjectDatabase::readFailure(database_.path(), error);
  // Writing into a damaged file could spread the damage over what can still be read.
  if (ProjectDatabase::isDamage(error)) damage_ = failure;
  return failure;
}

AppError PersistentProjectRepository::writeFailure(const QSqlError& error) {
  // A write that meets damaged pages has found the file unreadable: it is told and kept as a read.
  if (ProjectDatabase::isDamage(error)) return readFailure(error);
  return AppError::persistenceFailure(projectStoreFailureCause(error, database_.path()));
}

void PersistentProjectRepository::write(const ZeltoProject& project) {
  using namespace persistentProjectRepositoryDetail;
  QSqlDatabase database = database_.connection();
  // The transaction's statements run as queries: Qt's own commit drops SQLite's result code, which
  // tells a full disk from a damaged file.
  QSqlQuery transaction(database);
  if (!transaction.exec("BEGIN")) throw writeFailure(transaction.lastError());
  QSqlQuery query(database);
  query.prepare(
      "INSERT INTO projects (id, name, created_at, modified_at, template_id, parameters_data, messages_data, "
      "conversation_data, save_sequence) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
      "(SELECT COALESCE(MAX(save_sequence), 0) + 1 FROM projects)) "
      "ON CONFLICT(id) DO UPDATE SET name = excluded.name, modified_at = excluded.modified_at, "
      "save_sequence = excluded.save_sequence, "
      "template_id = excluded.template_id, parameters_data = excluded.parameters_data, "
      "messages_data = excluded.messages_data, conversation_data = excluded.conversation_data");
  query.addBindValue(project.id().toString(QUuid::WithoutBraces));
  query.addBindValue(project.name());
  query.addBindValue(project.createdAt().toMSecsSinceEpoch());
  query.addBindValue(project.modifiedAt().toMSecsSinceEpoch());
  query.addBindValue(optionalText(project.templateID()));
  query.addBindValue(optionalBytes(project.parametersData()));
  query.addBindValue(optionalBytes(project.messagesData()));
  query.addBindValue(optionalBytes(project.conversationData()));
  if (!query.exec()) {
    const QSqlError error = query.lastError();
    query.finish();
    transaction.exec("ROLLBACK");
    throw writeFailure(error);
  }
  query.finish();
  if (!transaction.exec("COMMIT")) {
    const QSqlError error = transaction.lastError();
    transaction.exec("ROLLBACK");
    throw writeFailure(error);
  }
}

}  // namespace zelto
