#include "ZeltoApp/Shell/ZeltoCommands.hpp"

#include <memory>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "ZeltoApp/Controls/WrittenText.hpp"
#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/BuildInfo.hpp"
#include "ZeltoApp/Core/UndoManager.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Core/ZeltoProject.hpp"
#include "ZeltoApp/Main/ZeltoAppDelegate.hpp"
#include "ZeltoApp/Main/ZeltoCommandContext.hpp"
#include "ZeltoApp/Settings/AboutView.hpp"
#include "ZeltoApp/Shell/CommandRouter.hpp"
#include "ZeltoApp/Viewport/Measure/MeasureSession.hpp"
#include "ZeltoApp/Viewport/ViewDirection.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"

namespace zelto {
namespace zeltoCommandsDetail {

// The locale's medium date and short time, as the desktop's other applications write them.
QString dateAndTime(const QDateTime& when, const QLocale& locale) {
  const icu::Locale where(locale.name().toStdString().c_str());
  const std::unique_ptr<icu::DateFormat> format(
      icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMedium, icu::DateFormat::kShort, where));
  if (!format) return QLocale(locale).toString(when, QLocale::ShortFormat);
  icu::UnicodeString text;
  format->format(static_cast<UDate>(when.toMSecsSinceEpoch()), text);
  std::string utf8;
  text.toUTF8String(utf8);
  return QString::fromStdString(utf8);
}

Command orientationCommand(ViewDirection direction) {
  switch (direction) {
    case ViewDirection::front:
      return Command::orientFront;
    case ViewDirection::back:
      return Command::orientBack;
    case ViewDirection::left:
      return Command::orientLeft;
    case ViewDirection::right:
      return Command::orientRight;
    case ViewDirection::top:
      return Command::orientTop;
    case ViewDirection::bottom:
      return Command::orientBottom;
  }
  return Command::orientFront;
}

const char* directionTitle(ViewDirection direction) {
  switch (direction) {
    case ViewDirection::front:
      return "Face";
    case ViewDirection::back:
      return "Arrière";
    case ViewDirection::left:
      return "Gauche";
    case ViewDirection::right:
      return "Droite";
    case ViewDirection::top:
      return "Dessus";
    case ViewDirection::bottom:
      return "Dessous";
  }
  return "";
}

// Asks the widget with the keyboard focus to run one of its editing slots, when it has it.
void sendToFocus(const char* slot) {
  if (QWidget* focus = QApplication::focusWidget()) {
    const QByteArray signature = QByteArray(slot) + "()";
    if (focus->metaObject()->indexOfMethod(signature.constData()) >= 0) {
      QMetaObject::invokeMethod(focus, slot);
    }
  }
}

}  // namespace zeltoCommandsDetail

using namespace zeltoCommandsDetail;

ZeltoCommands::ZeltoCommands(CommandRouter& router, UserDefaults& defaults, Environment environment, QMenuBar* bar)
    : QObject(bar), router_(router), defaults_(defaults), environment_(std::move(environment)) {
  buildApplicationMenu(bar);
  buildFileMenu(bar);
  buildEditMenu(bar);
  buildViewMenu(bar);
  buildPartMenu(bar);
  buildWindowMenu(bar);
  buildHelpMenu(bar);
  connect(&router_, &CommandRouter::changed, this, &ZeltoCommands::refresh);
  connect(&defaults_, &UserDefaults::changed, this, [this](const QString& key) {
    if (key == QLatin1String(showsDrawingKey)) refresh();
  });
  refresh();
}

ZeltoCommands::~ZeltoCommands() = default;

QAction* ZeltoCommands::action(Command command) const { return actions_.at(command); }

QAction* ZeltoCommands::addAction(QMenu* menu, Command command, const QString& title, std::function<void()> run) {
  const KeyBinding& binding = keyBinding(command);
  auto* action = menu->addAction(title);
  action->setObjectName(QString::fromLatin1(binding.objectName));
  action->setShortcuts(binding.keys);
  connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
  actions_[command] = action;
  return action;
}

void ZeltoCommands::withContext(const std::function<void(const ZeltoCommandContext&)>& run) const {
  if (const ZeltoCommandContext* context = router_.context()) run(*context);
}

void ZeltoCommands::withWorkspace(const std::function<void(WorkspaceViewModel&)>& run) const {
  if (WorkspaceViewModel* workspace = router_.workspace()) run(*workspace);
}

void ZeltoCommands::buildApplicationMenu(QMenuBar* bar) {
  QMenu* menu = bar->addMenu(appText("Zelto"));
  menu->setObjectName("applicationMenu");
  addAction(menu, Command::about, appText("À propos de %1", applicationName()), [this] {
    if (environment_.openWindow) environment_.openWindow("about");
  });
  menu->addSeparator();
  addAction(menu, Command::settings, appText("Réglages…"), [this] {
    if (environment_.openWindow) environment_.openWindow("settings");
  });
  menu->addSeparator();
  addAction(menu, Command::quit, appText("Quitter %1", applicationName()), [this] {
    if (environment_.quit) environment_.quit();
  });
  actions_.at(Command::about)->setMenuRole(QAction::AboutRole);
  actions_.at(Command::settings)->setMenuRole(QAction::PreferencesRole);
  actions_.at(Command::quit)->setMenuRole(QAction::QuitRole);
}

void ZeltoCommands::buildFileMenu(QMenuBar* bar) {
  QMenu* menu = bar->addMenu(appText("Fichier"));
  menu->setObjectName("fileMenu");
  addAction(menu, Command::newProject, appText("Nouveau projet"),
            [this] { withContext([](const ZeltoCommandContext& context) { context.viewModel->newProject(); }); });
  addAction(menu, Command::newWindow, appText("Nouvelle fenêtre"), [this] {
    if (environment_.openWindow) environment_.openWindow("main");
  });
  addAction(menu, Command::open, appText("Ouvrir…"),
            [this] { withContext([](const ZeltoCommandContext& context) { context.open(); }); });
  recentMenu_ = menu->addMenu(appText("Ouvrir l’élément récent"));
  recentMenu_->setObjectName("openRecent");
  connect(recentMenu_, &QMenu::aboutToShow, this, &ZeltoCommands::rebuildRecentMenu);
  menu->addSeparator();
  addAction(menu, Command::save, appText("Enregistrer en document Zelto…"), [this] {
    withContext([](const ZeltoCommandContext& context) {
      if (context.save) context.save();
    });
  });
  menu->addSeparator();
  const auto open = [this] {
    withContext([](const ZeltoCommandContext& context) {
      if (context.open) context.open();
    });
  };
  addAction(menu, Command::importOutline, appText("Importer un contour DXF ou SVG…"), open);
  addAction(menu, Command::importImage, appText("Détourer une image PNG ou JPEG…"), open);
  addAction(menu, Command::exportPart, appText("Exporter…"), [this] {
    withContext([](const ZeltoCommandContext& context) {
      if (context.exportPart) context.exportPart();
    });
  });
  addAction(menu, Command::slice, appText("Trancher"), [this] {
    withContext([](const ZeltoCommandContext& context) {
      if (context.slice) context.slice();
    });
  });
  menu->addSeparator();
  addAction(menu, Command::closeWindow, appText("Fermer la fenêtre"), [] {
    if (QWidget* window = QApplication::activeWindow()) window->close();
  });
  connect(menu, &QMenu::aboutToShow, this, &ZeltoCommands::refresh);
}

void ZeltoCommands::buildEditMenu(QMenuBar* bar) {
  QMenu* menu = bar->addMenu(appText("Édition"));
  menu->setObjectName("editMenu");
  const auto undoManager = [this]() -> UndoManager* {
    WorkspaceViewModel* workspace = router_.workspace();
    return workspace ? workspace->undoManager() : nullptr;
  };
  addAction(menu, Command::undo, appText("Annuler"), [undoManager] {
    if (UndoManager* manager = undoManager(); manager && manager->canUndo()) manager->undo();
  });
  addAction(menu, Command::redo, appText("Rétablir"), [undoManager] {
    if (UndoManager* manager = undoManager(); manager && manager->canRedo()) manager->redo();
  });
  menu->addSeparator();
  addAction(menu, Command::cut, appText("Couper"), [] { sendToFocus("cut"); });
  addAction(menu, Command::copy, appText("Copier"), [] { sendToFocus("copy"); });
  addAction(menu, Command::paste, appText("Coller"), [] { sendToFocus("paste"); });
  addAction(menu, Command::selectAll, appText("Tout sélectionner"), [] { sendToFocus("selectAll"); });
  connect(menu, &QMenu::aboutToShow, this, &ZeltoCommands::refresh);
}

void ZeltoCommands::buildViewMenu(QMenuBar* bar) {
  QMenu* menu = bar->addMenu(appText("Présentation"));
  menu->setObjectName("viewMenu");
  menu->addSeparator();
  addAction(menu, Command::toggleSidebar, appText("Masquer la barre latérale"), [this] {
    withContext([](const ZeltoCommandContext& context) {
      if (context.toggleSidebar) context.toggleSidebar();
    });
  });
  addAction(menu, Command::toggleToolbar, appText("Masquer la barre d’outils"), [this] {
    withContext([](const ZeltoCommandContext& context) {
      if (context.toggleToolbar) context.toggleToolbar();
    });
  });
  addAction(menu, Command::toggleInspector, appText("Afficher les paramètres"), [this] {
    withContext([](const ZeltoCommandContext& context) {
      if (context.toggleInspector) context.toggleInspector();
    });
  });
  connect(menu, &QMenu::aboutToShow, this, &ZeltoCommands::refresh);
}

void ZeltoCommands::buildPartMenu(QMenuBar* bar) {
  QMenu* menu = bar->addMenu(appText("Pièce"));
  menu->setObjectName("partMenu");
  addAction(menu, Command::measurePhoto, appText("Mesurer un objet par photo…"), [this] {
    withContext([](const ZeltoCommandContext& context) {
      if (context.measurePhoto) context.measurePhoto();
    });
  });
  menu->addSeparator();
  const auto viewMode = [this](ViewMode mode) {
    return [this, mode] { withWorkspace([mode](WorkspaceViewModel& workspace) { workspace.setViewMode(mode); }); };
  };
  addAction(menu, Command::viewPerspective, appText("Perspective"), viewMode(ViewMode::perspective));
  addAction(menu, Command::viewTop, appText("Dessus"), viewMode(ViewMode::top));
  addAction(menu, Command::viewSection, appText("Coupe"), viewMode(ViewMode::section));
  orientationMenu_ = menu->addMenu(appText("Orienter la vue"));
  orientationMenu_->setObjectName("orientMenu");
  for (ViewDirection direction : menuOrder) {
    addAction(orientationMenu_, orientationCommand(direction), appText(directionTitle(direction)), [this, direction] {
      withWorkspace([direction](WorkspaceViewModel& workspace) {
        workspace.setOrientationRequest(OrientationRequest::following(workspace.orientationRequest(), direction));
      });
    });
  }
  menu->addSeparator();
  addAction(menu, Command::resetCamera, appText("Recentrer la vue"), [this] {
    withWorkspace(
        [](WorkspaceViewModel& workspace) { workspace.setCameraResetToken(workspace.cameraResetToken() + 1); });
  });
  addAction(menu, Command::toggleGrid, appText("Afficher la grille"), [this] {
    withWorkspace([](WorkspaceViewModel& workspace) { workspace.setShowsGrid(!workspace.showsGrid()); });
  });
  addAction(menu, Command::toggleDimensions, appText("Afficher les cotes"), [this] {
    withWorkspace([](WorkspaceViewModel& workspace) { workspace.setShowsDimensions(!workspace.showsDimensions()); });
  });
  addAction(menu, Command::toggleDrawing, appText("Masquer le schéma"), [this] {
    if (router_.workspace()) setShowsDrawing(!showsDrawing());
  });
  addAction(menu, Command::openDrawingWindow, appText("Ouvrir le schéma dans une fenêtre"), [this] {
    if (router_.workspace() && environment_.openWindow) environment_.openWindow("drawing");
  });
  QAction* measure = addAction(menu, Command::measure, appText("Mesurer"), [] {});
  measure->setCheckable(true);
  connect(measure, &QAction::toggled, this, [this](bool on) {
    MeasureSession* session = router_.measureSession();
    WorkspaceViewModel* workspace = router_.workspace();
    if (session && workspace && workspace->model() && session->isActive() != on) session->setActive(on);
  });
  menu->addSeparator();
  addAction(menu, Command::focusAssistant, appText("Écrire à l’assistant"), [this] {
    withContext([](const ZeltoCommandContext& context) {
      if (context.focusAssistant) context.focusAssistant();
    });
  });
  connect(menu, &QMenu::aboutToShow, this, &ZeltoCommands::refresh);
}

void ZeltoCommands::buildWindowMenu(QMenuBar* bar) {
  windowMenu_ = bar->addMenu(appText("Fenêtre"));
  windowMenu_->setObjectName("windowMenu");
  connect(windowMenu_, &QMenu::aboutToShow, this, &ZeltoCommands::rebuildWindowMenu);
  rebuildWindowMenu();
}

void ZeltoCommands::buildHelpMenu(QMenuBar* bar) {
  QMenu* menu = bar->addMenu(appText("Aide"));
  menu->setObjectName("helpMenu");
  addAction(menu, Command::help, appText("Aide de Zelto"), [this] { showHelp(); });
}

void ZeltoCommands::refresh() {
  const ZeltoCommandContext* context = router_.context();
  WorkspaceViewModel* workspace = router_.workspace();
  MeasureSession* session = router_.measureSession();
  const bool hasContext = context != nullptr;
  const bool hasWorkspace = workspace != nullptr;

  for (Command command : {Command::newProject, Command::open, Command::importOutline, Command::importImage,
                          Command::measurePhoto, Command::focusAssistant}) {
    actions_.at(command)->setEnabled(hasContext);
  }
  actions_.at(Command::save)->setEnabled(hasContext && bool(context->save));
  actions_.at(Command::exportPart)->setEnabled(hasContext && bool(context->exportPart));
  actions_.at(Command::slice)->setEnabled(hasContext && bool(context->slice));
  recentMenu_->setEnabled(hasContext && !context->viewModel->recentProjects().empty());
  recentMenu_->menuAction()->setEnabled(recentMenu_->isEnabled());

  refreshUndo();

  QAction* sidebar = actions_.at(Command::toggleSidebar);
  sidebar->setEnabled(hasContext && bool(context->toggleSidebar));
  sidebar->setText(hasContext && !context->sidebarShown ? appText("Afficher la barre latérale")
                                                        : appText("Masquer la barre latérale"));
  QAction* toolbar = actions_.at(Command::toggleToolbar);
  toolbar->setEnabled(hasContext && bool(context->toggleToolbar));
  toolbar->setText(hasContext && !context->toolbarShown ? appText("Afficher la barre d’outils")
                                                        : appText("Masquer la barre d’outils"));
  QAction* inspector = actions_.at(Command::toggleInspector);
  inspector->setEnabled(hasWorkspace);
  inspector->setText(hasContext && context->inspectorShown ? appText("Masquer les paramètres")
                                                           : appText("Afficher les paramètres"));

  for (Command command :
       {Command::viewPerspective, Command::viewTop, Command::viewSection, Command::orientFront, Command::orientBack,
        Command::orientLeft, Command::orientRight, Command::orientTop, Command::orientBottom, Command::resetCamera,
        Command::toggleGrid, Command::toggleDimensions, Command::toggleDrawing, Command::openDrawingWindow}) {
    actions_.at(command)->setEnabled(hasWorkspace);
  }
  orientationMenu_->menuAction()->setEnabled(hasWorkspace);
  actions_.at(Command::toggleGrid)
      ->setText(hasWorkspace && workspace->showsGrid() ? appText("Masquer la grille") : appText("Afficher la grille"));
  actions_.at(Command::toggleDimensions)
      ->setText(hasWorkspace && workspace->showsDimensions() ? appText("Masquer les cotes")
                                                             : appText("Afficher les cotes"));
  actions_.at(Command::toggleDrawing)
      ->setText(showsDrawing() ? appText("Masquer le schéma") : appText("Afficher le schéma"));

  QAction* measure = actions_.at(Command::measure);
  const QSignalBlocker quiet(measure);
  measure->setEnabled(session && hasWorkspace && workspace->model().has_value());
  measure->setChecked(session && session->isActive());
}

void ZeltoCommands::refreshUndo() {
  WorkspaceViewModel* workspace = router_.workspace();
  UndoManager* manager = workspace ? workspace->undoManager() : nullptr;
  // The entries follow the front workspace's steps as they are made, not only when the menu opens,
  // so their shortcuts are enabled as soon as there is something to undo.
  if (workspace != followedWorkspace_) {
    disconnect(workspaceFollow_);
    followedWorkspace_ = workspace;
    if (workspace) {
      workspaceFollow_ = connect(workspace, &WorkspaceViewModel::undoManagerChanged, this, &ZeltoCommands::refreshUndo);
    }
  }
  if (manager != followedUndoManager_) {
    disconnect(undoManagerFollow_);
    followedUndoManager_ = manager;
    if (manager) undoManagerFollow_ = connect(manager, &UndoManager::changed, this, &ZeltoCommands::refreshUndo);
  }
  QAction* undo = actions_.at(Command::undo);
  QAction* redo = actions_.at(Command::redo);
  const QString undoName = manager ? manager->undoActionName() : QString();
  const QString redoName = manager ? manager->redoActionName() : QString();
  undo->setEnabled(manager && manager->canUndo());
  undo->setText(undoName.isEmpty() ? appText("Annuler") : appText("Annuler %1", undoName));
  redo->setEnabled(manager && manager->canRedo());
  redo->setText(redoName.isEmpty() ? appText("Rétablir") : appText("Rétablir %1", redoName));
}

void ZeltoCommands::rebuildRecentMenu() {
  recentMenu_->clear();
  const ZeltoCommandContext* context = router_.context();
  if (!context) return;
  const std::vector<std::shared_ptr<ZeltoProject>>& projects = context->viewModel->recentProjects();
  const QStringList titles = recentTitles(projects);
  for (qsizetype index = 0; index < titles.size(); ++index) {
    std::shared_ptr<ZeltoProject> project = projects[std::size_t(index)];
    QAction* entry = recentMenu_->addAction(entryText(titles[index]));
    connect(entry, &QAction::triggered, this, [this, project] {
      withContext([&project](const ZeltoCommandContext& now) { now.viewModel->open(project); });
    });
  }
}

void ZeltoCommands::rebuildWindowMenu() {
  windowMenu_->clear();
  QAction* newWindow = windowMenu_->addAction(appText("Nouvelle fenêtre"));
  newWindow->setObjectName("windowMenuNewWindow");
  connect(newWindow, &QAction::triggered, this, [this] {
    if (environment_.openWindow) environment_.openWindow("main");
  });
  ZeltoAppDelegate* delegate = environment_.delegate;
  if (!delegate || delegate->recents().empty()) return;
  windowMenu_->addSeparator();
  const auto& recents = delegate->recents();
  const int count = std::min<int>(int(recents.size()), ZeltoAppDelegate::maximumRecentItems);
  for (int tag = 0; tag < count; ++tag) {
    QAction* entry = windowMenu_->addAction(entryText(recents[std::size_t(tag)].name));
    const QPointer<ZeltoAppDelegate> guarded = delegate;
    const QUuid id = recents[std::size_t(tag)].id;
    connect(entry, &QAction::triggered, this, [guarded, id] {
      if (guarded) guarded->openProject(id);
    });
  }
}

bool ZeltoCommands::showsDrawing() const {
  const std::optional<QString> text = defaults_.string(QLatin1String(showsDrawingKey));
  return text != QStringLiteral("false");
}

void ZeltoCommands::setShowsDrawing(bool shows) {
  defaults_.setString(QLatin1String(showsDrawingKey), shows ? QStringLiteral("true") : QStringLiteral("false"));
}

void ZeltoCommands::showHelp() {
  const std::optional<QUrl> start = environment_.helpStartPage ? environment_.helpStartPage() : std::nullopt;
  if (start) {
    if (environment_.openWindow) environment_.openWindow("help");
    return;
  }
  const QUrl page = supportPage();
  if (page.isValid() && !page.scheme().isEmpty() && environment_.openURL) environment_.openURL(page);
}

QStringList ZeltoCommands::recentTitles(const std::vector<std::shared_ptr<ZeltoProject>>& projects,
                                        const QLocale& locale) {
  const std::size_t count = std::min<std::size_t>(projects.size(), recentMenuLimit);
  QHash<QString, int> occurrences;
  for (std::size_t index = 0; index < count; ++index) ++occurrences[projects[index]->name()];
  QStringList titles;
  for (std::size_t index = 0; index < count; ++index) {
    const ZeltoProject& project = *projects[index];
    titles << (occurrences.value(project.name()) > 1
                   ? project.name() + " (" + dateAndTime(project.modifiedAt(), locale) + ")"
                   : project.name());
  }
  return titles;
}

QUrl ZeltoCommands::supportPage(const QLocale& locale) {
  return QUrl(QString::fromUtf8(BuildInfo::siteAddress) + siteLanguagePath(locale) + "/" +
                  siteProductComponent(QString::fromUtf8(BuildInfo::bundleIdentifier)) + "/support.html",
              QUrl::StrictMode);
}

}  // namespace zelto
