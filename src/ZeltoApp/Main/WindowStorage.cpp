#include "ZeltoApp/Main/WindowStorage.hpp"

#include "ZeltoApp/Core/AppIdentity.hpp"

namespace zelto {

WindowStorage::WindowStorage(QUuid windowID) : windowID_(windowID), settings_(AppIdentity::makeSettings()) {}

QString WindowStorage::key(const char* name) const {
  return QStringLiteral("windows/") + windowID_.toString(QUuid::WithoutBraces).toUpper() + "/" +
         QString::fromLatin1(name);
}

bool WindowStorage::showsInspector() const { return settings_->value(key("zelto.showsInspector"), true).toBool(); }

void WindowStorage::setShowsInspector(bool shows) { settings_->setValue(key("zelto.showsInspector"), shows); }

bool WindowStorage::showsSidebar() const { return settings_->value(key("zelto.showsSidebar"), true).toBool(); }

void WindowStorage::setShowsSidebar(bool shows) { settings_->setValue(key("zelto.showsSidebar"), shows); }

QString WindowStorage::lastProject() const { return settings_->value(key("zelto.lastProject"), QString()).toString(); }

void WindowStorage::setLastProject(const QString& projectID) {
  settings_->setValue(key("zelto.lastProject"), projectID.toUpper());
}

QUuid WindowStorage::lastProjectID() const { return QUuid::fromString(lastProject()); }

}  // namespace zelto
