#include "ZeltoApp/Core/AppIdentity.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace zelto::AppIdentity {

void apply() {
  QCoreApplication::setApplicationName(applicationName);
  QCoreApplication::setOrganizationName(QString());
  QCoreApplication::setOrganizationDomain(QString());
}

QString settingsFilePath() {
  const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return config + "/" + applicationName + "/" + applicationName + ".conf";
}

std::unique_ptr<QSettings> makeSettings() {
  return std::make_unique<QSettings>(settingsFilePath(), QSettings::IniFormat);
}

QString dataFolder() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/" + applicationName;
  QDir().mkpath(folder);
  return folder;
}

}  // namespace zelto::AppIdentity
