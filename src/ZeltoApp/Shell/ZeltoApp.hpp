#pragma once

#include <memory>
#include <optional>
#include <variant>

#include <QString>

#include "ZeltoApp/Core/AppError.hpp"
#include "ZeltoApp/Core/ProjectDatabase.hpp"
#include "ZeltoApp/Core/ProjectRepository.hpp"
#include "ZeltoApp/Core/SecretStore.hpp"
#include "ZeltoApp/Core/TemplateModelGenerator.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Drawing/DrawingBoard.hpp"
#include "ZeltoApp/Export/DesktopApplications.hpp"
#include "ZeltoApp/Main/PartFabricator.hpp"
#include "ZeltoApp/Main/ZeltoAppDelegate.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Settings/EngineSettings.hpp"
#include "ZeltoApp/Shell/AutomationService.hpp"
#include "ZeltoApp/Viewport/SixAxis/SixAxisReader.hpp"

namespace zelto {

// The objects every window shares, made once, on the main thread, in this order: the drawing board
// and the 3D-mouse reader are only declared (each is made when a window first asks for it), then
// the delegate, the project store (a failure is kept for the main windows to show, and the rest
// starts anyway), the printer profiles, the engine settings with the keychain, and the one part
// fabricator that the automation actions use; last, the application's icon, which every window
// and the About view show.
class ZeltoApp {
 public:
  // `databasePath` is where the projects are stored.
  explicit ZeltoApp(const QString& databasePath = ProjectDatabase::defaultPath());
  ~ZeltoApp();

  ZeltoApp(const ZeltoApp&) = delete;
  ZeltoApp& operator=(const ZeltoApp&) = delete;

  // The project store, or why it could not be opened.
  const ProjectDatabase* database() const { return std::get_if<ProjectDatabase>(&containerResult_); }
  const AppError* startupError() const { return std::get_if<AppError>(&containerResult_); }
  // A repository over the store; none when it failed to open.
  std::shared_ptr<ProjectRepository> repository() const { return repository_; }

  ZeltoAppDelegate& delegate() { return delegate_; }
  UserDefaults& defaults() { return defaults_; }
  PrintProfileStore& profileStore() { return profileStore_; }
  EngineSettings& engines() { return engines_; }
  PartFabricator& fabricator() { return fabricator_; }
  AutomationService& automation() { return automation_; }
  // The desktop's applications, which exports and the slicer hand-off open files with.
  DesktopApplications& desktop() { return desktop_; }

  // Made at the first call: an empty board.
  DrawingBoard& drawingBoard();
  // Made at the first call, not started: each main window starts it (again does nothing).
  SixAxisReader& spaceMouse();
  bool hasDrawingBoard() const { return drawingBoard_.has_value(); }
  bool hasSpaceMouse() const { return spaceMouse_.has_value(); }

 private:
  std::optional<DrawingBoard> drawingBoard_;
  std::optional<SixAxisReader> spaceMouse_;
  ZeltoAppDelegate delegate_;
  std::variant<ProjectDatabase, AppError> containerResult_;
  QSettingsUserDefaults defaults_;
  PrintProfileStore profileStore_;
  KeychainSecretStore secrets_;
  EngineSettings engines_;
  TemplateModelGenerator generator_;
  std::shared_ptr<ProjectRepository> repository_;
  PartFabricator fabricator_;
  AutomationService automation_;
  XdgDesktopApplications desktop_;
};

}  // namespace zelto
