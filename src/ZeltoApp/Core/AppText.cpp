#include "ZeltoApp/Core/AppText.hpp"

#include <libintl.h>

namespace zelto {

QString appText(const char* french) { return QString::fromUtf8(dgettext("ZeltoApp", french)); }

QString appText(const char* french, const QString& argument) { return appText(french).arg(argument); }

}  // namespace zelto
