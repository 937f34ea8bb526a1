#include "ZeltoApp/Core/AppResources.hpp"

#include <QCoreApplication>
#include <QDir>

#include "ZeltoApp/Core/BuildInfo.hpp"

namespace zelto::AppResources {

QString root() {
  const QString installed = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/zelto");
  if (QDir(installed + "/Livret").exists()) {
    return installed;
  }
  return QString::fromUtf8(BuildInfo::sourceResources);
}

}  // namespace zelto::AppResources
