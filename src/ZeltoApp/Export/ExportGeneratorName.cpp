#include "ZeltoApp/Export/ExportGeneratorName.hpp"

#include <QCoreApplication>

namespace zelto {

std::string exportGeneratorName() {
  const QString version = QCoreApplication::applicationVersion();
  return "Zelto " + (version.isEmpty() ? std::string("?") : version.toStdString());
}

}  // namespace zelto
