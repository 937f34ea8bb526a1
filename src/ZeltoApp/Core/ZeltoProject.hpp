#pragma once

#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUuid>

namespace zelto {

// What the application keeps of a part between uses: its design, the conversation that led to it,
// a name and two dates. Every holder shares one object (held by std::shared_ptr), so a change made
// through one is seen by all; `nameChanged` and `modifiedAtChanged` tell the views that show them.
// The three data fields are opaque here: the main view model writes and reads their JSON.
class ZeltoProject : public QObject {
  Q_OBJECT

 public:
  // A new record with a fresh id, created and modified now; not stored until a repository saves it.
  explicit ZeltoProject(QString name);
  // A record read back from the store.
  ZeltoProject(QUuid id, QString name, QDateTime createdAt, QDateTime modifiedAt);

  const QUuid& id() const { return id_; }
  const QString& name() const { return name_; }
  const QDateTime& createdAt() const { return createdAt_; }
  const QDateTime& modifiedAt() const { return modifiedAt_; }
  const std::optional<QString>& templateID() const { return templateID_; }
  const std::optional<QByteArray>& parametersData() const { return parametersData_; }
  const std::optional<QByteArray>& messagesData() const { return messagesData_; }
  const std::optional<QByteArray>& conversationData() const { return conversationData_; }

  void setName(const QString& name);
  void setModifiedAt(const QDateTime& modifiedAt);
  void setTemplateID(std::optional<QString> templateID) { templateID_ = std::move(templateID); }
  void setParametersData(std::optional<QByteArray> data) { parametersData_ = std::move(data); }
  void setMessagesData(std::optional<QByteArray> data) { messagesData_ = std::move(data); }
  void setConversationData(std::optional<QByteArray> data) { conversationData_ = std::move(data); }

 signals:
  void nameChanged();
  void modifiedAtChanged();

 private:
  QUuid id_;
  QString name_;
  QDateTime createdAt_;
  QDateTime modifiedAt_;
  std::optional<QString> templateID_;
  std::optional<QByteArray> parametersData_;
  std::optional<QByteArray> messagesData_;
  std::optional<QByteArray> conversationData_;
};

}  // namespace zelto
