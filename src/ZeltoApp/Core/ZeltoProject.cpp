#include "ZeltoApp/Core/ZeltoProject.hpp"

namespace zelto {

ZeltoProject::ZeltoProject(QString name)
    : id_(QUuid::createUuid()),
      name_(std::move(name)),
      createdAt_(QDateTime::currentDateTimeUtc()),
      modifiedAt_(createdAt_) {}

ZeltoProject::ZeltoProject(QUuid id, QString name, QDateTime createdAt, QDateTime modifiedAt)
    : id_(id), name_(std::move(name)), createdAt_(std::move(createdAt)), modifiedAt_(std::move(modifiedAt)) {}

void ZeltoProject::setName(const QString& name) {
  if (name == name_) return;
  name_ = name;
  emit nameChanged();
}

void ZeltoProject::setModifiedAt(const QDateTime& modifiedAt) {
  if (modifiedAt == modifiedAt_) return;
  modifiedAt_ = modifiedAt;
  emit modifiedAtChanged();
}

}  // namespace zelto
