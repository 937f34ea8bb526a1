// Starts as the application's program starts for an automation action: the command line alone,
// with the application's own settings, keyring and project store, and no window.

#include <QCoreApplication>

#include "ZeltoApp/Core/AppIdentity.hpp"
#include "ZeltoApp/Shell/CommandLineAutomation.hpp"

int main(int argc, char** argv) {
  const QCoreApplication application(argc, argv);
  zelto::AppIdentity::apply();
  return zelto::runAutomationCommandLine(QCoreApplication::arguments()).value_or(2);
}
