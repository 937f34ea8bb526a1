#pragma once

#include <QString>

namespace zelto::testApplication {

// Every Qt test program runs its tests inside one QApplication, made before the first test with a
// home folder of its own (a temporary folder removed at exit), so that no test reads or writes
// the user's settings, keyring or data. The locale is French, as users see the application.
QString homeFolder();

}  // namespace zelto::testApplication
