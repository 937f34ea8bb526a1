// Opens the printer profiles of the user's settings as the application does at start, then prints
// one line per profile ("profile: <name>") and, when some stored profiles were unreadable, the
// notice shown to the user ("notice: <text>").

#include <cstdio>

#include <QCoreApplication>

#include "ZeltoApp/Core/AppIdentity.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"

int main(int argc, char** argv) {
  const QCoreApplication application(argc, argv);
  zelto::AppIdentity::apply();
  zelto::QSettingsUserDefaults defaults;
  const zelto::PrintProfileStore store(defaults);
  for (const zelto::NamedPrintProfile& profile : store.profiles()) {
    std::printf("profile: %s\n", profile.name.toUtf8().constData());
  }
  if (store.loadNotice()) std::printf("notice: %s\n", store.loadNotice()->toUtf8().constData());
  return 0;
}
