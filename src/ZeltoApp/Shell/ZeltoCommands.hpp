#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include "ZeltoApp/Core/WindowRequest.hpp"
#include "ZeltoApp/Shell/KeyBindings.hpp"

class QAction;
class QMenu;
class QMenuBar;

namespace zelto {

class CommandRouter;
class UndoManager;
class UserDefaults;
class WorkspaceViewModel;
struct ZeltoCommandContext;
class ZeltoAppDelegate;
class ZeltoProject;

// The menus of a window: "Zelto", "Fichier", "Édition", "Présentation", "Pièce", "Fenêtre" and
// "Aide". Every main window and the settings window build the same menus; they act on the main
// window in front through the router, read its state when a menu is about to show and again when
// an action runs, and do nothing when the window is gone by then.
class ZeltoCommands : public QObject {
  Q_OBJECT

 public:
  // The setting shared with the workspace view: whether workspaces show the drawing inset.
  static constexpr const char* showsDrawingKey = "zelto.showsDrawing";
  // How many recent projects "Ouvrir l’élément récent" lists.
  static constexpr int recentMenuLimit = 10;

  struct Environment {
    // Opens the window of a scene: "main" (a new main window), "drawing", "help", "about" or
    // "settings".
    std::function<void(const QString& scene)> openWindow;
    // Opens a new main window for a template or a project; the windows' own catalogue and menu of
    // windows use it. None falls back to openWindow("main"), without the request.
    std::function<void(const std::optional<WindowRequest>&)> openMainWindow;
    std::function<void(const QUrl&)> openURL;
    // The help booklet's start page for the current locale, when the booklet has one.
    std::function<std::optional<QUrl>()> helpStartPage;
    std::function<void()> quit;
    // The application's menu of windows, which "Fenêtre" shows; none leaves only "Nouvelle fenêtre".
    QPointer<ZeltoAppDelegate> delegate;
  };

  // Fills `bar` and lives as its child.
  ZeltoCommands(CommandRouter& router, UserDefaults& defaults, Environment environment, QMenuBar* bar);
  ~ZeltoCommands() override;

  QAction* action(Command command) const;
  QMenu* recentMenu() const { return recentMenu_; }
  QMenu* orientationMenu() const { return orientationMenu_; }
  QMenu* windowMenu() const { return windowMenu_; }

  // Brings every entry's state and title up to the front window's.
  void refresh();
  // "Annuler" and "Rétablir" with the name of the front workspace's step, when there is one.
  void refreshUndo();
  // Lists the front window's recent projects.
  void rebuildRecentMenu();
  void rebuildWindowMenu();

  bool showsDrawing() const;
  void setShowsDrawing(bool shows);

  // Opens the booklet's window when there is a booklet, else the support page on the site.
  void showHelp();

  // The titles of the first ten projects: each name as it is, or, when the name occurs more than
  // once among those ten, followed by its modification date and time in parentheses.
  static QStringList recentTitles(const std::vector<std::shared_ptr<ZeltoProject>>& projects,
                                  const QLocale& locale = QLocale());
  // The support page on the maker's site for the locale's language.
  static QUrl supportPage(const QLocale& locale = QLocale());

 private:
  QAction* addAction(QMenu* menu, Command command, const QString& title, std::function<void()> run);
  void buildApplicationMenu(QMenuBar* bar);
  void buildFileMenu(QMenuBar* bar);
  void buildEditMenu(QMenuBar* bar);
  void buildViewMenu(QMenuBar* bar);
  void buildPartMenu(QMenuBar* bar);
  void buildWindowMenu(QMenuBar* bar);
  void buildHelpMenu(QMenuBar* bar);
  // Runs `run` with the front window's context when there is one.
  void withContext(const std::function<void(const ZeltoCommandContext&)>& run) const;
  void withWorkspace(const std::function<void(WorkspaceViewModel&)>& run) const;

  CommandRouter& router_;
  UserDefaults& defaults_;
  Environment environment_;
  std::map<Command, QAction*> actions_;
  QMenu* recentMenu_ = nullptr;
  QMenu* orientationMenu_ = nullptr;
  QMenu* windowMenu_ = nullptr;
  QPointer<WorkspaceViewModel> followedWorkspace_;
  QPointer<UndoManager> followedUndoManager_;
  QMetaObject::Connection workspaceFollow_;
  QMetaObject::Connection undoManagerFollow_;
};

}  // namespace zelto
