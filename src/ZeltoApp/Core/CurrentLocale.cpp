#include "ZeltoApp/Core/CurrentLocale.hpp"

#include <QLocale>

namespace zelto {

std::string currentLocaleIdentifier() { return QLocale().name().toStdString(); }

}  // namespace zelto
