#include "ZeltoApp/Shell/ZeltoApp.hpp"

#include "ZeltoApp/Core/AppIdentity.hpp"
#include "ZeltoApp/Core/PersistentProjectRepository.hpp"
#include "ZeltoApp/Shell/ApplicationIcon.hpp"

namespace zelto {
ZeltoApp::ZeltoApp(const QString& databasePath)
    : containerResult_(ProjectDatabase::open(databasePath)),
      profileStore_(defaults_),
      secrets_(AppIdentity::applicationID),
      engines_(defaults_, secrets_),
      repository_(database() ? std::make_shared<PersistentProjectRepository>(*database()) : nullptr),
      fabricator_(engines_, profileStore_, generator_, repository_, defaults_),
      automation_(fabricator_) {
  installApplicationIcon();
}

ZeltoApp::~ZeltoApp() = default;

DrawingBoard& ZeltoApp::drawingBoard() {
  if (!drawingBoard_) drawingBoard_.emplace();
  return *drawingBoard_;
}

SixAxisReader& ZeltoApp::spaceMouse() {
  if (!spaceMouse_) spaceMouse_.emplace();
  return *spaceMouse_;
}

}  // namespace zelto
