#include "ZeltoApp/Main/MainView.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>

#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>
#include <QWheelEvent>

#include "QtSupport/TestApplication.hpp"
#include "ZeltoApp/Core/ZeltoFile.hpp"
#include "ZeltoApp/Main/CatalogSidebar.hpp"
#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Main/ZeltoAppDelegate.hpp"
#include "ZeltoApp/Settings/EmptyStateView.hpp"
#include "ZeltoApp/Support/MainWindowFakes.hpp"
#include "ZeltoApp/Viewport/ViewportCamera.hpp"
#include "ZeltoApp/Workspace/WorkspaceView.hpp"
#include "ZeltoMCP/Sharing/SharedFolder.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::mainViewTests {

namespace fs = std::filesystem;
using mainWindowFakes::Window;

WorkspaceView::Viewport plainViewport(ViewportOrientation&) {
  return {new QWidget, [](ViewportInputs) {}, [] {}, {}, {}};
}

// One main view over the fake view model; the open part goes to `published` unless the test uses
// the real shared folder.
struct View {
  explicit View(std::optional<WindowRequest> request = std::nullopt, WindowStorage windowStorage = WindowStorage(),
                bool realSharedFolder = false, WorkspaceView::ViewportMaker makeViewport = plainViewport)
      : storageID(windowStorage.windowID()) {
    MainView::Dependencies dependencies{
        .defaults = window.defaults,
        .desktop = nullptr,
        .delegate = &delegate,
        .openWindow = [this](const std::optional<WindowRequest>& asked) { opened.push_back(asked); },
        .sixAxis = nullptr,
        .drawingBoard = nullptr,
        .openDrawing = {},
        .makeViewport = std::move(makeViewport),
        .presentCalibration = {},
        .slice = {},
        .publishOpenPart = {}};
    if (!realSharedFolder) {
      dependencies.publishOpenPart = [this](const std::optional<ZeltoDocument>& document, bool sharing) {
        published.push_back({document, sharing});
      };
    }
    view = std::make_unique<MainView>(*window.model, std::move(windowStorage), std::move(request),
                                      std::move(dependencies));
    view->resize(1200, 700);
  }

  bool start() {
    view->show();
    const bool started = QTest::qWaitFor([&] { return view->hasStarted(); }, 5000);
    window.settle();
    return started;
  }

  std::shared_ptr<ZeltoProject> addProject(const QString& name) {
    auto project = std::make_shared<ZeltoProject>(name);
    project->setTemplateID(QStringLiteral("gridfinity.bin"));
    window.repository->projects.push_back(project);
    return project;
  }

  void openTemplate(const char* id) {
    window.model->browseTemplate(*window.model->descriptor(id));
    window.settle();
  }

  WindowStorage stored() const { return WindowStorage(storageID); }

  QUuid storageID;
  Window window{MainViewModel::catalogue()};
  ZeltoAppDelegate delegate;
  std::vector<std::optional<WindowRequest>> opened;
  std::vector<std::pair<std::optional<ZeltoDocument>, bool>> published;
  std::unique_ptr<MainView> view;
};

std::string openTemplateID(const MainViewModel& model) {
  const auto& workspace = model.workspace();
  return workspace && workspace->templateDescriptor() ? workspace->templateDescriptor()->id().rawValue : "";
}

TEST(MainViewTests, ANewWindowShowsTheCatalogueTheStartScreenAndNoTitle) {
  View fixture;
  ASSERT_TRUE(fixture.start());
  EXPECT_TRUE(fixture.view->sidebar().isVisible());
  EXPECT_TRUE(fixture.view->showsSidebar());
  ASSERT_NE(fixture.view->emptyState(), nullptr);
  EXPECT_TRUE(fixture.view->emptyState()->isVisible());
  EXPECT_EQ(fixture.view->workspaceView(), nullptr);
  EXPECT_EQ(fixture.view->title(), "Sans titre");
  EXPECT_EQ(fixture.view->subtitle(), "");
  EXPECT_EQ(fixture.view->windowTitle(), "Sans titre");
  EXPECT_EQ(fixture.view->sidebar().width(), 250);
  EXPECT_EQ(fixture.view->sidebar().minimumWidth(), 200);
  EXPECT_EQ(fixture.view->sidebar().maximumWidth(), 400);
}

TEST(MainViewTests, TheWindowOpensItsRequestElseItsLastProject) {
  enum class Request { none, secondProject, bin };
  enum class Opens { nothing, firstProject, secondProject, bin };
  struct Row {
    const char* name;
    Request request;
    const char* lastProject;  // "first" for the first project's id
    Opens opens;
  };
  const Row rows[] = {
      {"last project", Request::none, "first", Opens::firstProject},
      {"project request over the last project", Request::secondProject, "first", Opens::secondProject},
      {"template request opens its defaults", Request::bin, "first", Opens::bin},
      {"last project text that is no id", Request::none, "pas un identifiant", Opens::nothing},
      {"last project no longer stored", Request::none, "6F1C2A4B-0000-4000-8000-000000000001", Opens::nothing},
      {"nothing at all", Request::none, "", Opens::nothing},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto first = std::make_shared<ZeltoProject>(QStringLiteral("Premier"));
    auto second = std::make_shared<ZeltoProject>(QStringLiteral("Second"));
    for (const auto& project : {first, second}) project->setTemplateID(QStringLiteral("storage.batteries"));
    WindowStorage storage;
    storage.setLastProject(std::string_view(row.lastProject) == "first" ? first->id().toString(QUuid::WithoutBraces)
                                                                        : QString::fromUtf8(row.lastProject));
    std::optional<WindowRequest> request;
    if (row.request == Request::secondProject) request = WindowRequest::forProject(second->id());
    if (row.request == Request::bin) request = WindowRequest::forTemplate("gridfinity.bin");
    View fixture(request, std::move(storage));
    fixture.window.repository->projects = {first, second};
    ASSERT_TRUE(fixture.start());

    const MainViewModel& model = *fixture.window.model;
    switch (row.opens) {
      case Opens::nothing:
        EXPECT_EQ(model.workspace(), nullptr);
        EXPECT_NE(fixture.view->emptyState(), nullptr);
        break;
      case Opens::firstProject:
      case Opens::secondProject:
        ASSERT_NE(model.project(), nullptr);
        EXPECT_EQ(model.project(), row.opens == Opens::firstProject ? first : second);
        EXPECT_NE(fixture.view->workspaceView(), nullptr);
        break;
      case Opens::bin:
        EXPECT_EQ(openTemplateID(model), "gridfinity.bin");
        EXPECT_EQ(model.project(), nullptr);
        EXPECT_EQ(model.workspace()->values(), model.workspace()->templateDescriptor()->schema().defaults());
        EXPECT_EQ(fixture.view->subtitle(), "Rangement");
        EXPECT_EQ(fixture.view->windowTitle(), fixture.view->title() + " — Rangement");
        break;
    }
  }
}

TEST(MainViewTests, TheWindowStorageFollowsTheSidebarTheInspectorAndTheProject) {
  View fixture;
  fixture.addProject(QStringLiteral("Bac"));
  ASSERT_TRUE(fixture.start());

  fixture.view->commandContext().toggleSidebar();
  EXPECT_FALSE(fixture.view->sidebar().isVisible());
  EXPECT_FALSE(fixture.stored().showsSidebar());
  EXPECT_FALSE(fixture.view->commandContext().sidebarShown);
  ASSERT_NE(fixture.view->emptyState(), nullptr);
  emit fixture.view->emptyState()->browseRequested();
  EXPECT_TRUE(fixture.view->sidebar().isVisible());
  EXPECT_GT(fixture.view->sidebar().width(), 0);
  EXPECT_TRUE(fixture.stored().showsSidebar());

  fixture.view->commandContext().toggleInspector();
  EXPECT_FALSE(fixture.stored().showsInspector());
  EXPECT_FALSE(fixture.view->commandContext().inspectorShown);

  const auto project = fixture.window.model->recentProjects().front();
  fixture.window.model->open(project);
  EXPECT_EQ(fixture.stored().lastProject(), project->id().toString(QUuid::WithoutBraces).toUpper());
  fixture.window.model->newProject();
  EXPECT_EQ(fixture.stored().lastProject(), "");

  // A restored window starts as it was left.
  fixture.view->commandContext().toggleSidebar();
  View restored(std::nullopt, fixture.stored());
  ASSERT_TRUE(restored.start());
  EXPECT_FALSE(restored.view->sidebar().isVisible());
  EXPECT_FALSE(restored.view->showsInspector());
}

TEST(MainViewTests, TheCommandContextOffersWhatThePartAllows) {
  struct Row {
    const char* name;
    std::function<void(View&)> open;
    bool save;
    bool build;  // export and slice
  };
  const Row rows[] = {
      {"start screen", [](View&) {}, false, false},
      {"part whose generation failed",
       [](View& fixture) {
         fixture.window.model->openImportedRecipe(
             Recipe{"Cassée", {RecipeStep{.operation = RecipeOperation::box, .width = 1, .depth = 1, .height = 1}}});
         fixture.window.settle();
       },
       true, false},
      {"built part", [](View& fixture) { fixture.openTemplate("gridfinity.bin"); }, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    View fixture;
    ASSERT_TRUE(fixture.start());
    row.open(fixture);
    const ZeltoCommandContext& context = fixture.view->commandContext();
    EXPECT_EQ(context.viewModel, fixture.window.model.get());
    EXPECT_TRUE(context.open && context.focusAssistant && context.measurePhoto && context.toggleInspector);
    EXPECT_EQ(bool(context.save), row.save);
    EXPECT_EQ(bool(context.exportPart), row.build);
    EXPECT_EQ(bool(context.slice), row.build);
  }
}

TEST(MainViewTests, FocusingTheAssistantShowsTheInspectorAndAsksForTheField) {
  View fixture(WindowRequest::forTemplate("gridfinity.bin"));
  fixture.view->setShowsInspector(false);
  QSignalSpy changes(fixture.view.get(), &MainView::commandContextChanged);
  fixture.view->commandContext().focusAssistant();
  EXPECT_TRUE(fixture.view->showsInspector());
  EXPECT_TRUE(fixture.view->commandContext().inspectorShown);
  EXPECT_GE(changes.count(), 1);
  EXPECT_TRUE(fixture.window.model->assistantFocusPending());
  // Once on screen, the start screen's field takes the request.
  ASSERT_TRUE(fixture.start());
  EXPECT_FALSE(fixture.window.model->assistantFocusPending());
}

TEST(MainViewTests, TheDetailFollowsThePartAndItsConversation) {
  View fixture(WindowRequest::forTemplate("gridfinity.bin"));
  fixture.addProject(QStringLiteral("Bac"));
  ASSERT_TRUE(fixture.start());
  ASSERT_NE(fixture.view->workspaceView(), nullptr);

  // A project brings its part and its conversation: one new view for both.
  QSignalSpy rebuilt(fixture.view.get(), &MainView::workspaceViewChanged);
  fixture.window.model->open(fixture.window.model->recentProjects().front());
  fixture.window.settle();
  EXPECT_EQ(rebuilt.count(), 1);
  ASSERT_NE(fixture.view->workspaceView(), nullptr);
  EXPECT_EQ(&fixture.view->workspaceView()->workspace(), fixture.window.model->workspace().get());

  // Back to the start screen with a fresh conversation, whose empty draft the field shows.
  fixture.window.model->conversation()->setDraft(QStringLiteral("un crochet"));
  fixture.window.model->newProject();
  fixture.window.settle();
  ASSERT_NE(fixture.view->emptyState(), nullptr);
  EXPECT_EQ(fixture.view->emptyState()->field().text(), "");
  fixture.window.model->conversation()->setDraft(QStringLiteral("une équerre"));
  EXPECT_EQ(fixture.view->emptyState()->field().text(), "une équerre");
}

// What a viewport was last told, as the OpenGL one keeps it.
struct ViewportRecord {
  int made = 0;
  int resets = 0;
  std::optional<ViewportInputs> inputs;
  ViewportOrientation* orientation = nullptr;
};

TEST(MainViewTests, TheNextPartGoesOnInTheSameViewportStartedAfresh) {
  auto record = std::make_shared<ViewportRecord>();
  View fixture(WindowRequest::forTemplate("gridfinity.bin"), WindowStorage(), false,
               [record](ViewportOrientation& orientation) {
                 ++record->made;
                 record->orientation = &orientation;
                 return WorkspaceView::Viewport{
                     new QWidget, [record](ViewportInputs inputs) { record->inputs = std::move(inputs); },
                     [record] { ++record->resets; }, {},
                     [record](ViewportOrientation* shown) { record->orientation = shown; }};
               });
  ASSERT_TRUE(fixture.start());
  QPointer<WorkspaceView> first = fixture.view->workspaceView();
  ASSERT_NE(first, nullptr);
  QPointer<QWidget> viewport = first->viewportWidget();
  const int resetsBefore = record->resets;

  fixture.openTemplate("storage.tray");
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  WorkspaceView* second = fixture.view->workspaceView();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first, nullptr) << "the first part's view is gone";
  EXPECT_EQ(record->made, 1);
  ASSERT_NE(viewport, nullptr) << "the viewport outlives the view it came from";
  EXPECT_EQ(second->viewportWidget(), viewport.data());
  EXPECT_TRUE(second->isAncestorOf(viewport));
  EXPECT_GT(record->resets, resetsBefore);
  EXPECT_EQ(record->orientation, &second->orientation());
  // It shows the new part, and its input moves the new view's camera.
  const auto& workspace = fixture.window.model->workspace();
  ASSERT_TRUE(workspace && workspace->model());
  ASSERT_TRUE(record->inputs && record->inputs->model);
  EXPECT_EQ(record->inputs->model->id, workspace->model()->id);
  const float zoom = second->camera().zoom();
  QWheelEvent wheel(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(viewport, &wheel);
  EXPECT_NE(second->camera().zoom(), zoom);

  // The start screen has no viewport; the next part gets a new one.
  fixture.window.model->newProject();
  fixture.window.settle();
  fixture.openTemplate("storage.tray");
  EXPECT_EQ(record->made, 2);
}

TEST(MainViewTests, TheDockMenuListsTheRecentProjectsAndOpensWindowsThroughTheView) {
  View fixture;
  const auto first = fixture.addProject(QStringLiteral("Bac"));
  const auto second = fixture.addProject(QStringLiteral("Tiroir"));
  ASSERT_TRUE(fixture.start());
  std::vector<QString> names;
  for (const auto& recent : fixture.delegate.recents()) names.push_back(recent.name);
  EXPECT_EQ(names.size(), 2U);
  fixture.delegate.openProject(first->id());
  ASSERT_EQ(fixture.opened.size(), 1U);
  EXPECT_EQ(fixture.opened.front(), WindowRequest::forProject(first->id()));
}

// The shared folder's copy of the open part, under the test's own home folder.
struct SharedPart {
  fs::path file = SharedFolder::group()->currentPart();

  bool exists() const { return fs::exists(file); }
  ZeltoDocument read() const { return ZeltoFile::read(file).document; }
  fs::file_time_type modified() const { return fs::last_write_time(file); }
  void plant() const {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "ancienne pièce";
  }
};

void setSharing(View& fixture, bool shares) {
  fixture.window.defaults.setString(MainView::sharesOpenPartKey, shares ? "true" : "false");
}

// Lets the debounce of design changes pass.
void afterDebounce() { QTest::qWait(3 * MainView::publishDebounce.count()); }

// The template of the part in the shared file once it holds `id`, or of what it holds after a long
// wait: a loaded machine runs the publishing timer late, so a fixed pause can read it too early.
std::string sharedTemplateOnceItIs(const SharedPart& shared, const std::string& id) {
  const auto held = [&]() -> std::string {
    if (!shared.exists()) return {};
    const ZeltoDocument document = shared.read();
    const auto* design = std::get_if<ZeltoDocument::TemplateDesign>(&document.design);
    return design ? design->id : std::string();
  };
  if (QTest::qWaitFor([&] { return held() == id; }, 10000)) return id;
  return held();
}

TEST(MainViewTests, TheOpenPartIsSharedOnlyWhileTheUserAllowsIt) {
  ASSERT_TRUE(SharedFolder::group());
  SharedPart shared;
  View fixture(std::nullopt, WindowStorage(), true);
  ASSERT_TRUE(fixture.start());

  // Sharing off: every design change withdraws the file.
  shared.plant();
  fixture.openTemplate("gridfinity.bin");
  EXPECT_TRUE(QTest::qWaitFor([&] { return !shared.exists(); }, 10000));

  // Switching it on writes the part at once.
  setSharing(fixture, true);
  ASSERT_TRUE(shared.exists());
  const ZeltoDocument document = shared.read();
  EXPECT_EQ(std::get<ZeltoDocument::TemplateDesign>(document.design).id, "gridfinity.bin");

  // Neither a profile nor a conversation change rewrites it.
  const fs::file_time_type written = shared.modified();
  QTest::qWait(20);
  PrintProfile thicker = fixture.window.store.active().settings;
  thicker.layerHeight = Millimeters(thicker.layerHeight.value + 0.04);
  fixture.window.store.update(fixture.window.store.activeID(), thicker);
  fixture.window.model->conversation()->setDraft(QStringLiteral("plus haut"));
  fixture.window.settle();
  afterDebounce();
  EXPECT_EQ(shared.modified(), written);

  // Back to the start screen: the file goes.
  fixture.window.model->newProject();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !shared.exists(); }, 10000));
}

TEST(MainViewTests, TheSharedFileHoldsThePartOfTheWindowThatChangedLastWithoutItsPicture) {
  SharedPart shared;
  View first(std::nullopt, WindowStorage(), true);
  View second(std::nullopt, WindowStorage(), true);
  for (View* fixture : {&first, &second}) {
    ASSERT_TRUE(fixture->start());
    setSharing(*fixture, true);
  }
  first.openTemplate("gridfinity.bin");
  ASSERT_EQ(sharedTemplateOnceItIs(shared, "gridfinity.bin"), "gridfinity.bin");
  const TemplateDescriptor& pictured = TemplateRegistry::imageTemplates().front();
  const LuminanceGrid picture(4, 4, std::vector<std::uint8_t>(16, 128));
  second.window.model->browseTemplate(*second.window.model->descriptor(pictured.id().rawValue, picture));
  second.window.settle();
  ASSERT_TRUE(second.window.model->currentDocument()->image);
  EXPECT_EQ(sharedTemplateOnceItIs(shared, pictured.id().rawValue), pictured.id().rawValue);
  EXPECT_FALSE(shared.read().image);

  first.window.model->workspace()->setValue(ParameterValue::integer(3), "unitsX");
  first.window.settle();
  EXPECT_EQ(sharedTemplateOnceItIs(shared, "gridfinity.bin"), "gridfinity.bin");
}

TEST(MainViewTests, TypingPublishesOncePerPause) {
  View fixture(WindowRequest::forTemplate("gridfinity.bin"));
  ASSERT_TRUE(fixture.start());
  afterDebounce();
  const std::size_t before = fixture.published.size();
  WorkspaceViewModel& workspace = *fixture.window.model->workspace();
  for (int value : {2, 3, 4}) workspace.setValue(ParameterValue::integer(value), "unitsX");
  EXPECT_TRUE(QTest::qWaitFor([&] { return fixture.published.size() > before; }, 10000));
  afterDebounce();
  EXPECT_EQ(fixture.published.size(), before + 1);
  // A change undone before the pause ends leaves the shared part as it was.
  workspace.setValue(ParameterValue::integer(5), "unitsX");
  workspace.setValue(ParameterValue::integer(4), "unitsX");
  afterDebounce();
  EXPECT_EQ(fixture.published.size(), before + 1);
}

TEST(MainViewTests, OnlyLocalFilesOpenedFromOutsideAreImported) {
  View fixture;
  ASSERT_TRUE(fixture.start());
  const fs::path folder = fs::path(testApplication::homeFolder().toStdString()) / "externe";
  fs::create_directories(folder);
  std::ofstream(folder / "plaque.svg") << "<svg/>";
  fixture.view->openExternal(QUrl(QStringLiteral("https://zelto.io/plaque.svg")));
  EXPECT_EQ(fixture.window.model->outlineImport(), nullptr);
  fixture.view->openExternal(QUrl::fromLocalFile(QString::fromStdString((folder / "plaque.svg").string())));
  ASSERT_TRUE(QTest::qWaitFor([&] { return fixture.window.model->outlineImport() != nullptr; }, 5000));
}

}  // namespace zelto::mainViewTests
