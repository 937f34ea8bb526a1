#include "ZeltoApp/Core/CurrentDisplayUnit.hpp"

#include <string>

#include <QLocale>

#include "ZeltoApp/Core/UserDefaults.hpp"

namespace zelto {

DisplayUnit currentDisplayUnit(const UserDefaults& defaults) {
  const std::optional<QString> stored = defaults.string(QString::fromUtf8(displayUnitDefaultsKey));
  const std::string storedText = stored ? stored->toStdString() : std::string();
  const bool usesUSSystem = QLocale().measurementSystem() == QLocale::ImperialUSSystem;
  return currentDisplayUnit(stored ? std::optional<std::string_view>(storedText) : std::nullopt, usesUSSystem);
}

}  // namespace zelto
