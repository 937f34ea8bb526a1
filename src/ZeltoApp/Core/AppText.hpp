#pragma once

#include <QString>

namespace zelto {

// A French text of the application, looked up by its French form in the "ZeltoApp" catalogue of
// the current locale; without a translation the French text itself is shown.
QString appText(const char* french);
// The same, with `%1` in the looked-up text replaced by `argument`, which is not looked up.
QString appText(const char* french, const QString& argument);

}  // namespace zelto
