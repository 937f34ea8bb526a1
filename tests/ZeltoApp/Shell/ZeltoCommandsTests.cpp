#include "ZeltoApp/Shell/ZeltoCommands.hpp"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>

#include "ZeltoApp/Core/UndoManager.hpp"
#include "ZeltoApp/Main/ZeltoAppDelegate.hpp"
#include "ZeltoApp/Main/ZeltoCommandContext.hpp"
#include "ZeltoApp/Shell/CommandRouter.hpp"
#include "ZeltoApp/Support/MainWindowFakes.hpp"
#include "ZeltoApp/Viewport/Measure/MeasureSession.hpp"
#include "ZeltoTemplates/Support/FakeTemplates.hpp"

namespace zelto::zeltoCommandsTests {

using mainWindowFakes::finished;
using mainWindowFakes::Window;

std::vector<TemplateDescriptor> catalogue() { return {zelto::descriptor<fakes::Block>()}; }

// A generator that never answers: the part stays without a model.
class SilentGenerator final : public ModelGenerating {
 public:
  QFuture<GeneratedModel> generate(const GenerationRequest&) const override {
    auto promise = std::make_shared<QPromise<GeneratedModel>>();
    promise->start();
    pending.push_back(promise);
    return promise->future();
  }
  mutable std::vector<std::shared_ptr<QPromise<GeneratedModel>>> pending;
  ~SilentGenerator() override {
    for (auto& promise : pending) promise->finish();
  }
};

// A menu bar over a router whose front window publishes a context made of counting actions.
struct Menus {
  MemoryUserDefaults defaults;
  CommandRouter router{false};
  QWidget mainWindow;
  QWidget settingsWindow;
  QMenuBar bar;
  std::vector<QString> openedWindows;
  std::vector<QUrl> openedURLs;
  std::optional<QUrl> helpPage;
  std::map<std::string, int> calls;
  ZeltoCommands* commands;

  Menus() {
    ZeltoCommands::Environment environment;
    environment.openWindow = [this](const QString& scene) { openedWindows.push_back(scene); };
    environment.openURL = [this](const QUrl& url) { openedURLs.push_back(url); };
    environment.helpStartPage = [this] { return helpPage; };
    commands = new ZeltoCommands(router, defaults, environment, &bar);
  }

  ZeltoCommandContext context(MainViewModel& model, bool optionalActions = true) {
    const auto count = [this](std::string name) { return [this, name] { ++calls[name]; }; };
    ZeltoCommandContext made;
    made.viewModel = &model;
    made.open = count("open");
    made.focusAssistant = count("focusAssistant");
    made.measurePhoto = count("measurePhoto");
    made.toggleInspector = count("toggleInspector");
    made.toggleSidebar = count("toggleSidebar");
    made.toggleToolbar = count("toggleToolbar");
    if (optionalActions) {
      made.save = count("save");
      made.exportPart = count("export");
      made.slice = count("slice");
    }
    return made;
  }

  void front(MainViewModel& model, bool optionalActions = true) {
    router.publish(&mainWindow, context(model, optionalActions));
    router.setFrontWindow(&mainWindow);
  }

  QAction* action(Command command) const { return commands->action(command); }

  // The object names of the command entries that can be chosen, after the menus are refreshed.
  std::set<std::string> enabled() const {
    commands->refresh();
    std::set<std::string> names;
    for (const KeyBinding& binding : keyBindings()) {
      if (isApplicationEntry(binding.command)) continue;
      if (commands->action(binding.command)->isEnabled()) names.insert(binding.objectName);
    }
    if (commands->recentMenu()->menuAction()->isEnabled()) names.insert("openRecent");
    if (commands->orientationMenu()->menuAction()->isEnabled()) names.insert("orientMenu");
    return names;
  }

  // The application menu, closing a window and the text editing entries work in every window.
  static bool isApplicationEntry(Command command) {
    switch (command) {
      case Command::about:
      case Command::settings:
      case Command::quit:
      case Command::closeWindow:
      case Command::cut:
      case Command::copy:
      case Command::paste:
      case Command::selectAll:
        return true;
      default:
        return false;
    }
  }
};

const std::set<std::string> withoutWindow = {"newWindow", "help"};
const std::set<std::string> withoutPart = {"newWindow",      "help",          "newProject",   "open",  "importOutline",
                                           "importImage",    "export",        "save",         "slice", "measurePhoto",
                                           "focusAssistant", "toggleSidebar", "toggleToolbar"};
const std::set<std::string> partEntries = {"toggleInspector", "viewPerspective",  "viewTop",       "viewSection",
                                           "orientMenu",      "orientFront",      "orientBack",    "orientLeft",
                                           "orientRight",     "orientTop",        "orientBottom",  "resetCamera",
                                           "toggleGrid",      "toggleDimensions", "toggleDrawing", "openDrawingWindow"};

std::set<std::string> joined(std::set<std::string> first, const std::set<std::string>& second) {
  first.insert(second.begin(), second.end());
  return first;
}

void openPart(Window& window) {
  window.model->browseTemplate(zelto::descriptor<fakes::Block>());
  window.settle();
}

TEST(ZeltoCommandsTests, EntriesFollowTheFrontWindow) {
  struct Row {
    const char* name;
    std::function<void(Menus&, Window&, MeasureSession&)> arrange;
    std::set<std::string> enabled;
  };
  const std::vector<Row> rows = {
      {"no window", [](Menus&, Window&, MeasureSession&) {}, withoutWindow},
      {"only the settings window",
       [](Menus& menus, Window& window, MeasureSession&) {
         menus.router.publish(&menus.mainWindow, menus.context(*window.model));
         menus.router.setFrontWindow(&menus.settingsWindow);
       },
       withoutWindow},
      {"a window whose view model is gone",
       [](Menus& menus, Window& window, MeasureSession&) {
         menus.front(*window.model);
         window.model.reset();
       },
       withoutWindow},
      {"a window without a part", [](Menus& menus, Window& window, MeasureSession&) { menus.front(*window.model); },
       withoutPart},
      {"a window without save, export or slice",
       [](Menus& menus, Window& window, MeasureSession&) { menus.front(*window.model, false); },
       {"newWindow", "help", "newProject", "open", "importOutline", "importImage", "measurePhoto", "focusAssistant",
        "toggleSidebar", "toggleToolbar"}},
      {"a part with a model but no measure session",
       [](Menus& menus, Window& window, MeasureSession&) {
         openPart(window);
         menus.front(*window.model);
       },
       joined(withoutPart, partEntries)},
      {"a part with a model and a measure session",
       [](Menus& menus, Window& window, MeasureSession& session) {
         openPart(window);
         menus.front(*window.model);
         menus.router.publishMeasureSession(&menus.mainWindow, &session);
       },
       joined(joined(withoutPart, partEntries), {"measure"})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Menus menus;
    Window window(catalogue());
    MeasureSession session;
    row.arrange(menus, window, session);
    EXPECT_EQ(menus.enabled(), row.enabled);
  }
}

TEST(ZeltoCommandsTests, MeasureStaysOffWhileThePartHasNoModel) {
  Menus menus;
  Window window(catalogue());
  auto silent = std::make_shared<SilentGenerator>();
  MainViewModel model(window.repository, window.store, window.engines, window.defaults, catalogue(), window.sheets,
                      silent);
  model.browseTemplate(zelto::descriptor<fakes::Block>());
  ASSERT_TRUE(model.workspace());
  MeasureSession session;
  menus.front(model);
  menus.router.publishMeasureSession(&menus.mainWindow, &session);
  const std::set<std::string> enabled = menus.enabled();
  EXPECT_FALSE(enabled.contains("measure"));
  EXPECT_TRUE(enabled.contains("viewTop"));
}

TEST(ZeltoCommandsTests, TitlesFollowTheStateTheyToggle) {
  Menus menus;
  Window window(catalogue());
  menus.commands->refresh();
  EXPECT_EQ(menus.action(Command::toggleInspector)->text(), "Afficher les paramètres");
  EXPECT_EQ(menus.action(Command::toggleGrid)->text(), "Afficher la grille");
  EXPECT_EQ(menus.action(Command::toggleDimensions)->text(), "Afficher les cotes");
  EXPECT_EQ(menus.action(Command::toggleDrawing)->text(), "Masquer le schéma");
  menus.defaults.setString(ZeltoCommands::showsDrawingKey, "false");
  EXPECT_EQ(menus.action(Command::toggleDrawing)->text(), "Afficher le schéma");

  openPart(window);
  ZeltoCommandContext context = menus.context(*window.model);
  context.inspectorShown = true;
  context.sidebarShown = false;
  menus.router.publish(&menus.mainWindow, context);
  menus.router.setFrontWindow(&menus.mainWindow);
  window.model->workspace()->setShowsGrid(true);
  window.model->workspace()->setShowsDimensions(true);
  menus.commands->refresh();
  EXPECT_EQ(menus.action(Command::toggleInspector)->text(), "Masquer les paramètres");
  EXPECT_EQ(menus.action(Command::toggleSidebar)->text(), "Afficher la barre latérale");
  EXPECT_EQ(menus.action(Command::toggleToolbar)->text(), "Masquer la barre d’outils");
  EXPECT_EQ(menus.action(Command::toggleGrid)->text(), "Masquer la grille");
  EXPECT_EQ(menus.action(Command::toggleDimensions)->text(), "Masquer les cotes");

  menus.action(Command::toggleGrid)->trigger();
  menus.action(Command::toggleDrawing)->trigger();
  EXPECT_FALSE(window.model->workspace()->showsGrid());
  EXPECT_TRUE(menus.commands->showsDrawing());
  EXPECT_EQ(menus.defaults.string(ZeltoCommands::showsDrawingKey), "true");
  menus.commands->refresh();
  EXPECT_EQ(menus.action(Command::toggleGrid)->text(), "Afficher la grille");
}

TEST(ZeltoCommandsTests, ActionsReachTheFrontWindowAndNothingOnceItIsGone) {
  Menus menus;
  Window window(catalogue());
  menus.front(*window.model);
  const std::vector<std::pair<Command, std::string>> rows = {{Command::open, "open"},
                                                             {Command::importOutline, "open"},
                                                             {Command::importImage, "open"},
                                                             {Command::save, "save"},
                                                             {Command::exportPart, "export"},
                                                             {Command::slice, "slice"},
                                                             {Command::measurePhoto, "measurePhoto"},
                                                             {Command::focusAssistant, "focusAssistant"},
                                                             {Command::toggleSidebar, "toggleSidebar"},
                                                             {Command::toggleToolbar, "toggleToolbar"}};
  std::map<std::string, int> expected;
  for (const auto& [command, name] : rows) {
    menus.action(command)->trigger();
    ++expected[name];
  }
  EXPECT_EQ(menus.calls, expected);

  // The window closes while its menu is still open: nothing runs.
  menus.router.withdraw(&menus.mainWindow);
  for (const auto& [command, name] : rows) menus.action(command)->trigger();
  EXPECT_EQ(menus.calls, expected);
}

TEST(ZeltoCommandsTests, ViewEntriesChangeTheWorkspace) {
  Menus menus;
  Window window(catalogue());
  openPart(window);
  menus.front(*window.model);
  WorkspaceViewModel& workspace = *window.model->workspace();

  menus.action(Command::viewTop)->trigger();
  EXPECT_EQ(workspace.viewMode(), ViewMode::top);
  menus.action(Command::viewSection)->trigger();
  EXPECT_EQ(workspace.viewMode(), ViewMode::section);
  menus.action(Command::viewPerspective)->trigger();
  EXPECT_EQ(workspace.viewMode(), ViewMode::perspective);

  workspace.setOrientationRequest(OrientationRequest{ViewDirection::left, 41});
  menus.action(Command::orientFront)->trigger();
  EXPECT_EQ(workspace.orientationRequest(), (OrientationRequest{ViewDirection::front, 42}));
  menus.action(Command::orientFront)->trigger();
  EXPECT_EQ(workspace.orientationRequest(), (OrientationRequest{ViewDirection::front, 43}));

  const int token = workspace.cameraResetToken();
  menus.action(Command::resetCamera)->trigger();
  EXPECT_EQ(workspace.cameraResetToken(), token + 1);
}

TEST(ZeltoCommandsTests, FirstOrientationHasSerialOneAndTheSubmenuFollowsTheMenuOrder) {
  Menus menus;
  Window window(catalogue());
  openPart(window);
  menus.front(*window.model);
  menus.action(Command::orientTop)->trigger();
  EXPECT_EQ(window.model->workspace()->orientationRequest(), (OrientationRequest{ViewDirection::top, 1}));

  QStringList titles;
  for (QAction* entry : menus.commands->orientationMenu()->actions()) titles << entry->text();
  EXPECT_EQ(titles, QStringList({"Face", "Arrière", "Gauche", "Droite", "Dessus", "Dessous"}));
  // Two entries titled "Dessus": the view from above and the top view mode, on different keys.
  EXPECT_EQ(menus.action(Command::viewTop)->text(), "Dessus");
  EXPECT_NE(menus.action(Command::viewTop), menus.action(Command::orientTop));
  EXPECT_EQ(menus.action(Command::viewTop)->shortcut(), QKeySequence("Ctrl+2"));
  EXPECT_EQ(menus.action(Command::orientTop)->shortcut(), QKeySequence("Ctrl+Alt+5"));
}

TEST(ZeltoCommandsTests, MeasureSwitchFollowsTheSession) {
  Menus menus;
  Window window(catalogue());
  openPart(window);
  MeasureSession session;
  menus.front(*window.model);
  menus.router.publishMeasureSession(&menus.mainWindow, &session);
  menus.commands->refresh();
  QAction* measure = menus.action(Command::measure);
  EXPECT_FALSE(measure->isChecked());
  measure->trigger();
  EXPECT_TRUE(session.isActive());
  session.setActive(false);
  menus.commands->refresh();
  EXPECT_FALSE(measure->isChecked());
}

std::vector<std::shared_ptr<ZeltoProject>> projects(const std::vector<QString>& names) {
  std::vector<std::shared_ptr<ZeltoProject>> made;
  const QDateTime start(QDate(2026, 3, 14), QTime(9, 30));
  for (std::size_t index = 0; index < names.size(); ++index) {
    made.push_back(
        std::make_shared<ZeltoProject>(QUuid::createUuid(), names[index], start, start.addSecs(qint64(index) * 3600)));
  }
  return made;
}

TEST(ZeltoCommandsTests, RecentTitlesListTenAndDateTheNamesRepeatedAmongThem) {
  const auto list = projects({"Bac", "Crochet", "Bac", "A", "B", "C", "D", "E", "F", "G", "Crochet", "H"});
  const QStringList titles = ZeltoCommands::recentTitles(list, QLocale(QLocale::French, QLocale::France));
  ASSERT_EQ(titles.size(), 10);
  // The second "Crochet" is the eleventh: neither listed nor counted.
  EXPECT_EQ(titles[1], "Crochet");
  EXPECT_EQ(titles[3], "A");
  EXPECT_TRUE(titles[0].startsWith("Bac (")) << titles[0].toStdString();
  EXPECT_TRUE(titles[0].endsWith(")"));
  EXPECT_TRUE(titles[0].contains("14 mars 2026")) << titles[0].toStdString();
  EXPECT_TRUE(titles[0].contains("09:30")) << titles[0].toStdString();
  EXPECT_TRUE(titles[2].contains("11:30")) << titles[2].toStdString();
  EXPECT_NE(titles[0], titles[2]);
  EXPECT_TRUE(ZeltoCommands::recentTitles({}).isEmpty());
}

TEST(ZeltoCommandsTests, OnlyNamesRepeatedAmongTheTenListedAreDated) {
  struct Row {
    const char* name;
    std::vector<QString> names;
    std::vector<bool> dated;  // per listed entry
  };
  const std::vector<Row> rows = {
      {"a third Bac beyond the tenth",
       {"Bac", "A", "Bac", "B", "C", "D", "E", "F", "G", "H", "Bac", "I"},
       {true, false, true, false, false, false, false, false, false, false}},
      {"a second Bac only beyond the tenth",
       {"Bac", "A", "B", "C", "D", "E", "F", "G", "H", "I", "Bac", "J"},
       {false, false, false, false, false, false, false, false, false, false}},
      {"three Bac among the ten", {"Bac", "Bac", "A", "Bac"}, {true, true, false, true}},
      {"no repeated name", {"Bac", "Crochet"}, {false, false}},
  };
  const QLocale french(QLocale::French, QLocale::France);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto list = projects(row.names);
    const QStringList titles = ZeltoCommands::recentTitles(list, french);
    ASSERT_EQ(std::size_t(titles.size()), row.dated.size());
    for (std::size_t index = 0; index < row.dated.size(); ++index) {
      SCOPED_TRACE(titles[qsizetype(index)].toStdString());
      const QString& title = titles[qsizetype(index)];
      if (row.dated[index]) {
        EXPECT_TRUE(title.startsWith(row.names[index] + " (") && title.endsWith(")"));
        // Each dated entry carries its own time: the projects were saved an hour apart.
        EXPECT_TRUE(title.contains(QString("%1:30").arg(9 + index, 2, 10, QChar('0'))));
      } else {
        EXPECT_EQ(title, row.names[index]);
      }
    }
  }
}

TEST(ZeltoCommandsTests, RecentMenuOpensTheChosenProjectInTheFrontWindow) {
  Menus menus;
  Window window(catalogue());
  menus.front(*window.model);
  EXPECT_FALSE(menus.enabled().contains("openRecent"));

  for (const char* name :
       {"Un", "Deux", "Trois", "Quatre", "Cinq", "Six", "Sept", "Huit", "Neuf", "Dix", "Onze", "Douze"}) {
    auto project = std::make_shared<ZeltoProject>(QString::fromUtf8(name));
    project->setTemplateID(QString::fromStdString(zelto::descriptor<fakes::Block>().id().rawValue));
    ASSERT_TRUE(finished(window.repository->save(project)));
  }
  ASSERT_TRUE(finished(window.model->refreshRecents()));
  ASSERT_EQ(window.model->recentProjects().size(), 12u);
  EXPECT_TRUE(menus.enabled().contains("openRecent"));
  menus.commands->rebuildRecentMenu();
  const QList<QAction*> entries = menus.commands->recentMenu()->actions();
  ASSERT_EQ(entries.size(), 10);
  EXPECT_EQ(entries[2]->text(), window.model->recentProjects()[2]->name());
  entries[2]->trigger();
  EXPECT_EQ(window.model->project(), window.model->recentProjects()[2]);
}

TEST(ZeltoCommandsTests, HelpOpensTheBookletOrElseTheSupportPage) {
  Menus menus;
  menus.helpPage = QUrl("file:///livret/fr/index.html");
  menus.action(Command::help)->trigger();
  EXPECT_EQ(menus.openedWindows, std::vector<QString>{"help"});
  EXPECT_TRUE(menus.openedURLs.empty());

  menus.helpPage.reset();
  menus.action(Command::help)->trigger();
  ASSERT_EQ(menus.openedURLs.size(), 1u);
  EXPECT_EQ(menus.openedURLs[0], ZeltoCommands::supportPage());

  EXPECT_EQ(ZeltoCommands::supportPage(QLocale(QLocale::English, QLocale::UnitedStates)),
            QUrl("https://zelto.io/en/zelto/support.html"));
  EXPECT_EQ(ZeltoCommands::supportPage(QLocale(QLocale::French, QLocale::France)),
            QUrl("https://zelto.io/zelto/support.html"));
}

TEST(ZeltoCommandsTests, WindowEntriesOpenTheirScenes) {
  Menus menus;
  Window window(catalogue());
  openPart(window);
  menus.front(*window.model);
  for (Command command : {Command::about, Command::settings, Command::newWindow, Command::openDrawingWindow}) {
    menus.action(command)->trigger();
  }
  EXPECT_EQ(menus.openedWindows, (std::vector<QString>{"about", "settings", "main", "drawing"}));
  EXPECT_EQ(menus.action(Command::about)->text(), "À propos de Zelto");
  EXPECT_EQ(menus.action(Command::quit)->text(), "Quitter Zelto");
}

TEST(ZeltoCommandsTests, WindowMenuListsTheDelegatesRecents) {
  MemoryUserDefaults defaults;
  CommandRouter router(false);
  ZeltoAppDelegate delegate;
  std::vector<std::optional<WindowRequest>> requests;
  delegate.setOpenWindow([&](const std::optional<WindowRequest>& request) { requests.push_back(request); });
  std::vector<ZeltoAppDelegate::Recent> recents;
  for (int index = 0; index < 7; ++index) recents.push_back({QString("Projet %1").arg(index), QUuid::createUuid()});
  delegate.setRecents(recents);
  QMenuBar bar;
  ZeltoCommands::Environment environment;
  environment.delegate = &delegate;
  auto* commands = new ZeltoCommands(router, defaults, environment, &bar);
  commands->rebuildWindowMenu();
  QStringList titles;
  for (QAction* entry : commands->windowMenu()->actions()) titles << entry->text();
  EXPECT_EQ(titles, QStringList({"Nouvelle fenêtre", "", "Projet 0", "Projet 1", "Projet 2", "Projet 3", "Projet 4"}));
  commands->windowMenu()->actions().at(3)->trigger();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0], WindowRequest::forProject(recents[1].id));
}

TEST(ZeltoCommandsTests, EditingEntriesActOnTheFocusWidgetAndTheWorkspaceUndoStack) {
  Menus menus;
  Window window(catalogue());
  openPart(window);
  UndoManager undo;
  window.model->workspace()->setUndoManager(&undo);
  menus.front(*window.model);
  EXPECT_FALSE(menus.enabled().contains("undo"));
  int undone = 0;
  undo.registerUndo(&menus.mainWindow, [&] { ++undone; });
  EXPECT_TRUE(menus.enabled().contains("undo"));
  menus.action(Command::undo)->trigger();
  EXPECT_EQ(undone, 1);

  QLineEdit field("texte");
  field.show();
  field.setFocus();
  QApplication::setActiveWindow(&field);
  if (QApplication::focusWidget() != &field) GTEST_SKIP() << "no keyboard focus on this platform";
  menus.action(Command::selectAll)->trigger();
  EXPECT_EQ(field.selectedText(), "texte");
}

TEST(ZeltoCommandsTests, UndoEntriesNameTheirStepAsSoonAsItIsMade) {
  Menus menus;
  Window window(catalogue());
  openPart(window);
  UndoManager first;
  window.model->workspace()->setUndoManager(&first);
  menus.front(*window.model);
  QAction* undo = menus.action(Command::undo);
  QAction* redo = menus.action(Command::redo);
  // Each entry's title and whether it is enabled.
  using Entries = std::vector<std::pair<std::string, bool>>;
  const auto entries = [&] {
    return Entries{{undo->text().toStdString(), undo->isEnabled()}, {redo->text().toStdString(), redo->isEnabled()}};
  };
  EXPECT_EQ(entries(), (Entries{{"Annuler", false}, {"Rétablir", false}}));

  // Nothing asks the menus to refresh: they follow the steps as they are made and undone.
  // A step whose undoing files its redo step under the same name, as the workspace's steps do.
  const auto nameStep = [&] { first.setActionName("Modifier « Largeur »"); };
  first.registerUndo(&menus.mainWindow, [&] {
    first.registerUndo(&menus.mainWindow, [] {});
    nameStep();
  });
  nameStep();
  EXPECT_EQ(entries(), (Entries{{"Annuler Modifier « Largeur »", true}, {"Rétablir", false}}));
  undo->trigger();
  EXPECT_EQ(entries(), (Entries{{"Annuler", false}, {"Rétablir Modifier « Largeur »", true}}));

  // The workspace handed another window's manager: the entries follow that one.
  UndoManager second;
  window.model->workspace()->setUndoManager(&second);
  EXPECT_EQ(entries(), (Entries{{"Annuler", false}, {"Rétablir", false}}));
  second.registerUndo(&menus.mainWindow, [] {});
  second.setActionName("Modification par l’assistant");
  EXPECT_EQ(entries(), (Entries{{"Annuler Modification par l’assistant", true}, {"Rétablir", false}}));
}

}  // namespace zelto::zeltoCommandsTests
