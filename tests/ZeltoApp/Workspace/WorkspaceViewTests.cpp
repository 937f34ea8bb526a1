#include <gtest/gtest.h>

#include <cmath>

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "ZeltoApp/Core/Announcer.hpp"
#include "ZeltoApp/Core/ConversationViewModel.hpp"
#include "ZeltoApp/Core/ReduceMotion.hpp"
#include "ZeltoApp/Support/CubeModel.hpp"
#include "ZeltoApp/Support/InspectorWorkspace.hpp"
#include "ZeltoApp/Viewport/Measure/MeasurePanel.hpp"
#include "ZeltoApp/Viewport/Measure/MeasureSession.hpp"
#include "ZeltoApp/Viewport/OrientationTriad.hpp"
#include "ZeltoApp/Viewport/SixAxis/SixAxisReading.hpp"
#include "ZeltoApp/Viewport/ViewportCamera.hpp"
#include "ZeltoApp/Workspace/Inspector/AssistantPanel.hpp"
#include "ZeltoApp/Workspace/Inspector/ParameterPanel.hpp"
#include "ZeltoApp/Workspace/SixAxisLoop.hpp"
#include "ZeltoApp/Workspace/WorkspaceStage.hpp"
#include "ZeltoApp/Workspace/WorkspaceStatusBar.hpp"
#include "ZeltoApp/Workspace/WorkspaceView.hpp"
#include "ZeltoDesignSystem/FloatingToolbar.hpp"

namespace zelto::workspaceViewTests {

using inspectorSupport::Workspace;
using namespace std::chrono_literals;

struct SilentAnnouncer final : Announcer {
  void announce(const QString&) override {}
};

// The application's 3D mouse as the test drives it.
class FakeReader final : public SixAxisReading {
 public:
  SixAxisValues axes() const override { return {}; }
  bool isConnected() const override { return connected_; }
  long long buttonPresses() const override { return presses_; }
  void setConnected(bool connected) {
    connected_ = connected;
    emit isConnectedChanged();
  }
  void press() {
    ++presses_;
    emit buttonPressesChanged();
  }

 private:
  bool connected_ = true;
  long long presses_ = 0;
};

// A viewport without pixels: it keeps what it was handed.
struct ViewportRecord {
  int made = 0;
  int resets = 0;
  std::optional<ViewportInputs> inputs;
  std::vector<ViewportAction> actions;
};

// One workspace window: a view over a template part (or a recipe) on the fake generator and clock.
struct Window {
  Workspace fixture;
  ConversationViewModel conversation{{}, ConversationState::empty()};
  SilentAnnouncer announcer;
  bool focusRequest = false;
  ViewportRecord viewport;
  std::unique_ptr<WorkspaceView> view;

  explicit Window(FakeReader* reader = nullptr) {
    WorkspaceView::Dependencies dependencies{
        .defaults = fixture.defaults,
        .inspector = {conversation,
                      AssistantAvailability::available,
                      AssistantEngine::claude,
                      {[this] { return focusRequest; }, [this](bool value) { focusRequest = value; }},
                      [](const QString&) {},
                      [](AssistantEngine) {},
                      announcer,
                      {}},
        .sixAxis = reader,
        .undoManager = &fixture.undoManager,
        .drawingBoard = nullptr,
        .openDrawing = [] {},
        .drawing = {.scheduler = fixture.clock,
                    .render = [](const ExportSource&) { return std::optional<RenderedDrawing>(); },
                    .displayUnit = {},
                    .isActiveWindow = [] { return false; }},
        .makeViewport =
            [this](ViewportOrientation&) {
              ++viewport.made;
              return WorkspaceView::Viewport{
                  new QWidget, [this](ViewportInputs inputs) { viewport.inputs = inputs; },
                  [this] { ++viewport.resets; },
                  [this](std::vector<ViewportAction> actions) { viewport.actions = std::move(actions); },
                  {}};
            }};
    view = std::make_unique<WorkspaceView>(*fixture.workspace, std::move(dependencies));
    view->resize(1200, 800);
  }

  WorkspaceViewModel& workspace() { return *fixture.workspace; }

  // Finishes the first generation with a cube of that side.
  void deliverCube(float side) { fixture.generator->succeedOldest(testing::cubeModel(side)); }

  std::vector<ToolbarIconButton*> toolbarButtons() const {
    std::vector<ToolbarIconButton*> buttons;
    QLayout* row = view->toolbar().bar().layout();
    for (int index = 0; index < row->count(); ++index) {
      if (auto* button = qobject_cast<ToolbarIconButton*>(row->itemAt(index)->widget())) buttons.push_back(button);
    }
    return buttons;
  }

  ToolbarIconButton* button(const QString& title) const {
    for (ToolbarIconButton* button : toolbarButtons()) {
      if (button->title() == title) return button;
    }
    return nullptr;
  }
};

QAction* findAction(QMenu& menu, const QString& text) {
  for (QAction* action : menu.actions()) {
    if (action->text() == text) return action;
  }
  return nullptr;
}

QStringList titles(const QMenu& menu) {
  QStringList texts;
  for (QAction* action : menu.actions()) texts << (action->isSeparator() ? QStringLiteral("—") : action->text());
  return texts;
}

TEST(WorkspaceViewTests, TheToolbarHoldsSixButtonsInOrderWithTheirSymbols) {
  Window window;
  QStringList shown;
  std::vector<std::string> symbols;
  for (ToolbarIconButton* button : window.toolbarButtons()) {
    shown << button->title();
    symbols.push_back(button->systemImage());
  }
  EXPECT_EQ(shown, QStringList({"Recentrer la vue", "Grille", "Cotes", "Mesurer", "Vue en coupe", "Schéma"}));
  EXPECT_EQ(symbols,
            std::vector<std::string>({"scope", "grid", "ruler", "point.topleft.down.to.point.bottomright.curvepath",
                                      "square.split.1x2", "pencil.and.ruler"}));
  EXPECT_EQ(window.view->findChild<ToolbarIconButton*>("zelto.measure"), window.button("Mesurer"));
  EXPECT_FALSE(window.button("Recentrer la vue")->isOn().has_value());
}

TEST(WorkspaceViewTests, RecentringBumpsTheTokenAndResetsTheCameraAndScene) {
  Window window;
  window.view->camera().setZoom(3);
  window.view->camera().setOffset({0.1f, 0.2f, 0});
  window.view->turnCamera(0.4f, 0.2f);
  const int token = window.workspace().cameraResetToken();
  window.button("Recentrer la vue")->click();
  EXPECT_EQ(window.workspace().cameraResetToken(), token + 1);
  EXPECT_EQ(window.view->camera().zoom(), 1.0f);
  EXPECT_EQ(window.view->camera().spin(), Quaternion::identity());
  EXPECT_EQ(window.view->camera().offset(), Vector3f{});
  EXPECT_EQ(window.viewport.resets, 1);
  EXPECT_EQ(window.viewport.made, 1);
  // The viewport is handed the reset camera.
  ASSERT_TRUE(window.viewport.inputs);
  EXPECT_EQ(window.viewport.inputs->zoom, 1.0f);
}

TEST(WorkspaceViewTests, TheViewportOffersScreenReadersTheRecentreAndSectionCommands) {
  Window window;
  window.deliverCube(20);
  QStringList names;
  for (const ViewportAction& action : window.viewport.actions) names << action.name;
  ASSERT_EQ(names, QStringList({"Recentrer la vue", "Vue en coupe"}));
  const auto run = [&](const QString& name) {
    for (const ViewportAction& action : window.viewport.actions) {
      if (action.name == name) action.run();
    }
  };

  const int token = window.workspace().cameraResetToken();
  window.view->camera().setZoom(3);
  run("Recentrer la vue");
  EXPECT_EQ(window.workspace().cameraResetToken(), token + 1);
  EXPECT_EQ(window.view->camera().zoom(), 1.0f);
  EXPECT_EQ(window.viewport.resets, 1);

  // From the top view the section leads to the section, then back to the perspective.
  window.workspace().setViewMode(ViewMode::top);
  for (ViewMode expected : {ViewMode::section, ViewMode::perspective}) {
    run("Vue en coupe");
    EXPECT_EQ(window.workspace().viewMode(), expected);
  }
  EXPECT_EQ(window.workspace().cameraResetToken(), token + 1);
}

TEST(WorkspaceViewTests, TheToolbarTogglesFollowTheWorkspace) {
  Window window;
  window.deliverCube(20);
  struct Case {
    const char* title;
    std::function<bool(Window&)> state;
  };
  const std::vector<Case> cases = {
      {"Grille", [](Window& w) { return w.workspace().showsGrid(); }},
      {"Cotes", [](Window& w) { return w.workspace().showsDimensions(); }},
      {"Mesurer", [](Window& w) { return w.view->measureSession().isActive(); }},
      {"Vue en coupe", [](Window& w) { return w.workspace().viewMode() == ViewMode::section; }},
      {"Schéma", [](Window& w) { return w.view->showsDrawing(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    ToolbarIconButton* button = window.button(c.title);
    ASSERT_NE(button, nullptr);
    const bool before = c.state(window);
    EXPECT_EQ(button->isOn(), std::optional<bool>(before));
    button->click();
    EXPECT_EQ(c.state(window), !before);
    EXPECT_EQ(button->isOn(), std::optional<bool>(!before));
    button->click();
    EXPECT_EQ(c.state(window), before);
  }
  // The drawing toggle is the user's standing choice.
  window.button("Schéma")->click();
  EXPECT_EQ(window.fixture.defaults.string("zelto.showsDrawing"), QStringLiteral("false"));
}

TEST(WorkspaceViewTests, TheSectionToggleLeavesTheTopViewForTheSectionAndThenThePerspective) {
  Window window;
  window.deliverCube(20);
  window.workspace().setViewMode(ViewMode::top);
  window.fixture.clock->advance(1s);
  std::size_t requests = window.fixture.generator->requests.size();

  std::unique_ptr<QMenu> menu(window.view->viewportMenu());
  QAction* section = findAction(*menu, "Coupe");
  ASSERT_NE(section, nullptr);
  section->trigger();
  EXPECT_EQ(window.workspace().viewMode(), ViewMode::section);
  // Entering the section view rebuilds at once, without waiting for the debounce.
  EXPECT_EQ(window.fixture.generator->requests.size(), requests + 1);
  window.fixture.generator->succeedOldest(testing::cubeModel(20));
  requests = window.fixture.generator->requests.size();

  menu.reset(window.view->viewportMenu());
  EXPECT_EQ(findAction(*menu, "Coupe"), nullptr);
  QAction* perspective = findAction(*menu, "Perspective");
  ASSERT_NE(perspective, nullptr);
  perspective->trigger();
  EXPECT_EQ(window.workspace().viewMode(), ViewMode::perspective);
  EXPECT_EQ(window.fixture.generator->requests.size(), requests + 1);
}

TEST(WorkspaceViewTests, TheContextMenuListsItsItemsWithTitlesThatFollowTheState) {
  Window window;
  std::unique_ptr<QMenu> menu(window.view->viewportMenu());
  EXPECT_EQ(titles(*menu), QStringList({"Recentrer la vue", "Orienter la vue", "—", "Masquer la grille",
                                        "Masquer les cotes", "Masquer le schéma", "Coupe"}));
  QMenu* directions = findAction(*menu, "Orienter la vue")->menu();
  ASSERT_NE(directions, nullptr);
  EXPECT_EQ(titles(*directions), QStringList({"Face", "Arrière", "Gauche", "Droite", "Dessus", "Dessous"}));

  findAction(*menu, "Masquer la grille")->trigger();
  findAction(*menu, "Masquer les cotes")->trigger();
  findAction(*menu, "Masquer le schéma")->trigger();
  menu.reset(window.view->viewportMenu());
  EXPECT_EQ(titles(*menu), QStringList({"Recentrer la vue", "Orienter la vue", "—", "Afficher la grille",
                                        "Afficher les cotes", "Afficher le schéma", "Coupe"}));
  EXPECT_FALSE(window.workspace().showsGrid());
  EXPECT_FALSE(window.workspace().showsDimensions());
  EXPECT_FALSE(window.view->showsDrawing());

  const int token = window.workspace().cameraResetToken();
  findAction(*menu, "Recentrer la vue")->trigger();
  EXPECT_EQ(window.workspace().cameraResetToken(), token + 1);
}

TEST(WorkspaceViewTests, AskingTwiceForTheSameSideTurnsTheViewTwice) {
  Window window;
  std::unique_ptr<QMenu> menu(window.view->viewportMenu());
  QAction* front = findAction(*findAction(*menu, "Orienter la vue")->menu(), "Face");
  const long long orientations = window.view->camera().orientations();
  front->trigger();
  ASSERT_TRUE(window.workspace().orientationRequest());
  EXPECT_EQ(window.workspace().orientationRequest()->serial, 1);
  EXPECT_EQ(window.workspace().orientationRequest()->direction, ViewDirection::front);
  front->trigger();
  EXPECT_EQ(window.workspace().orientationRequest()->serial, 2);
  EXPECT_EQ(window.view->camera().orientations(), orientations + 2);
  EXPECT_EQ(window.viewport.inputs->orientationSerial, orientations + 2);

  // The triad's bubbles and the menu commands' requests reach the camera the same way.
  window.view->triad().select(ViewDirection::top);
  EXPECT_EQ(window.workspace().orientationRequest()->direction, ViewDirection::top);
  window.workspace().setOrientationRequest(OrientationRequest{ViewDirection::left, 10});
  EXPECT_EQ(window.view->camera().orientations(), orientations + 4);
}

TEST(WorkspaceViewTests, TheMeasurePanelReplacesTheSizeLabelAndTurningOffClearsThePoints) {
  Window window;
  window.view->show();
  window.deliverCube(20.5f);
  ASSERT_NE(window.view->sizeLabel(), nullptr);
  EXPECT_EQ(window.view->sizeLabel()->accessibleName().left(16), "Cotes hors tout ");
  // Numbers follow the user's locale, French here.
  EXPECT_EQ(window.view->sizeLabel()->text(), "20,5 × 20,5 × 20,5 mm");
  EXPECT_EQ(window.view->measurePanel(), nullptr);

  window.button("Mesurer")->click();
  EXPECT_NE(window.view->measurePanel(), nullptr);
  EXPECT_EQ(window.view->sizeLabel(), nullptr);
  ASSERT_TRUE(window.viewport.inputs->measuring);
  // Two picks on opposite walls, as the viewport reports them.
  window.viewport.inputs->onPick({-10, 0, 10}, {-1, 0, 0});
  window.viewport.inputs->onPick({10, 0, 10}, {1, 0, 0});
  EXPECT_EQ(window.view->measureSession().points().size(), 2u);
  EXPECT_EQ(window.viewport.inputs->markers.size(), 2u);

  window.button("Mesurer")->click();
  EXPECT_TRUE(window.view->measureSession().points().empty());
  EXPECT_NE(window.view->sizeLabel(), nullptr);
  window.button("Mesurer")->click();
  EXPECT_TRUE(window.view->measureSession().points().empty());
  EXPECT_TRUE(window.viewport.inputs->markers.empty());

  // Escape on the stage finishes measuring.
  QApplication::setActiveWindow(window.view.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.view.get()));
  QTest::mouseClick(window.view->viewportWidget(), Qt::LeftButton, {}, QPoint(300, 300));
  ASSERT_TRUE(QTest::qWaitFor([&] { return window.view->stage().hasFocus(); }));
  QTest::keyClick(&window.view->stage(), Qt::Key_Escape);
  EXPECT_FALSE(window.view->measureSession().isActive());
  window.view->measureSession().waitForBuilds();
}

TEST(WorkspaceViewTests, TheMeasureToolFollowsTheShownModel) {
  Window window;
  window.deliverCube(20);
  const std::optional<QUuid> first = window.workspace().model()->id;
  window.view->measureSession().waitForBuilds();
  EXPECT_EQ(window.view->measureSession().modelID(), first);
  window.workspace().setViewMode(ViewMode::section);
  window.deliverCube(30);
  EXPECT_EQ(window.view->measureSession().modelID(), window.workspace().model()->id);
  EXPECT_NE(window.view->measureSession().modelID(), first);
  window.view->measureSession().waitForBuilds();
}

TEST(WorkspaceViewTests, TheTopRightCornerShowsTheDrawingOrTheProgressButNeverBoth) {
  struct Case {
    const char* name;
    bool showsDrawing;
    bool hasModel;
    bool generating;
    bool inset;
    bool progress;
  };
  const std::vector<Case> cases = {
      {"drawing shown while generating", true, true, true, true, false},
      {"drawing hidden while generating", false, true, true, false, true},
      {"no model yet, drawing on", true, false, true, false, true},
      {"idle, drawing hidden", false, true, false, false, false},
      {"idle, drawing shown", true, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Window window;
    window.view->setShowsDrawing(c.showsDrawing);
    if (c.hasModel) window.deliverCube(20);
    if (c.hasModel && c.generating) {
      window.workspace().regenerate(0ms, false);
    }
    ASSERT_EQ(window.workspace().isGenerating(), c.generating);
    EXPECT_EQ(window.view->drawingInset() != nullptr, c.inset);
    EXPECT_EQ(window.view->progressIndicator() != nullptr, c.progress);
    if (c.progress) {
      EXPECT_EQ(window.view->progressIndicator()->accessibleName(), "Génération en cours");
    }
  }
}

TEST(WorkspaceViewTests, ThePinchZoomsByTheRatioOfItsChangesAndANewPinchDoesNotJump) {
  Window window;
  QWidget* viewport = window.view->viewportWidget();
  const auto send = [&](Qt::NativeGestureType type, double value) {
    QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, QPointF(100, 100), QPointF(100, 100),
                              QPointF(100, 100), value, QPointF());
    QApplication::sendEvent(viewport, &event);
  };
  send(Qt::BeginNativeGesture, 0);
  send(Qt::ZoomNativeGesture, 0.2);
  EXPECT_NEAR(window.view->camera().zoom(), 1.2, 1e-5);
  send(Qt::EndNativeGesture, 0);
  send(Qt::BeginNativeGesture, 0);
  send(Qt::ZoomNativeGesture, 0.1);
  EXPECT_NEAR(window.view->camera().zoom(), 1.2 * 1.1, 1e-5);
  send(Qt::EndNativeGesture, 0);
}

TEST(WorkspaceViewTests, AWheelNotchOverTheViewportZoomsAndTheInspectorDoesNotScroll) {
  Window window;
  window.view->show();
  QWidget* viewport = window.view->viewportWidget();
  QScrollArea* area = window.view->inspector()->panelArea();
  area->verticalScrollBar()->setValue(0);
  const int scrolled = area->verticalScrollBar()->value();
  QWheelEvent notch(QPointF(50, 50), viewport->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(viewport, &notch);
  EXPECT_NEAR(window.view->camera().zoom(), std::exp(0.1f), 1e-5);
  EXPECT_EQ(area->verticalScrollBar()->value(), scrolled);
}

TEST(WorkspaceViewTests, TheSixAxisLoopRunsOnlyInTheActiveWindowWithADevice) {
  FakeReader reader;
  Window window(&reader);
  window.view->setWindowActive(true);
  EXPECT_TRUE(window.view->sixAxisLoop().isRunning());
  window.view->setWindowActive(false);
  EXPECT_FALSE(window.view->sixAxisLoop().isRunning());
  window.view->setWindowActive(true);
  reader.setConnected(false);
  EXPECT_FALSE(window.view->sixAxisLoop().isRunning());

  QEvent deactivate(QEvent::WindowDeactivate);
  reader.setConnected(true);
  QApplication::sendEvent(window.view.get(), &deactivate);
  EXPECT_FALSE(window.view->sixAxisLoop().isRunning());
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(window.view.get(), &activate);
  EXPECT_TRUE(window.view->sixAxisLoop().isRunning());
}

TEST(WorkspaceViewTests, AButtonPressRecentresEveryOpenWindow) {
  FakeReader reader;
  Window first(&reader);
  Window second(&reader);
  first.view->setWindowActive(true);
  first.view->camera().setZoom(4);
  second.view->camera().setZoom(0.5f);
  reader.press();
  for (Window* window : {&first, &second}) {
    EXPECT_EQ(window->workspace().cameraResetToken(), 1);
    EXPECT_EQ(window->view->camera().zoom(), 1.0f);
  }
}

TEST(WorkspaceViewTests, AChangeOfUnitRebuildsTheInspectorAndStatusBarButNotTheViewport) {
  Window window;
  window.deliverCube(20);
  window.view->inspector()->setTab(InspectorView::Tab::printing);
  const int inspectors = window.view->inspectorBuilds();
  const int statusBars = window.view->statusBarBuilds();
  QPointer<InspectorView> old = window.view->inspector();
  QPointer<WorkspaceStatusBar> oldBar = window.view->statusBar();
  ASSERT_FALSE(oldBar.isNull());
  QWidget* viewport = window.view->viewportWidget();

  window.fixture.defaults.setString("display.unit", "inches");
  EXPECT_TRUE(old.isNull());
  EXPECT_TRUE(oldBar.isNull());
  ASSERT_NE(window.view->statusBar(), nullptr);
  EXPECT_EQ(window.view->inspectorBuilds(), inspectors + 1);
  EXPECT_EQ(window.view->statusBarBuilds(), statusBars + 1);
  EXPECT_EQ(window.view->inspector()->tab(), InspectorView::Tab::parameters);
  EXPECT_EQ(window.view->inspector()->unit(), DisplayUnit::inches);
  EXPECT_EQ(window.view->viewportWidget(), viewport);
  EXPECT_EQ(window.viewport.made, 1);
  EXPECT_EQ(window.viewport.inputs->unit, DisplayUnit::inches);
  EXPECT_TRUE(window.view->sizeLabel()->text().contains("in"));

  // Another key, or the same unit again, rebuilds nothing.
  window.fixture.defaults.setString("display.unit", "inches");
  window.fixture.defaults.setString("other", "x");
  EXPECT_EQ(window.view->inspectorBuilds(), inspectors + 1);
}

TEST(WorkspaceViewTests, TheInspectorColumnIsBoundedAndCanBeHidden) {
  Window window;
  window.view->show();
  InspectorView* inspector = window.view->inspector();
  EXPECT_EQ(inspector->minimumWidth(), 320);
  EXPECT_EQ(inspector->maximumWidth(), 480);
  EXPECT_GE(inspector->width(), 320);
  EXPECT_LE(inspector->width(), 480);
  EXPECT_TRUE(window.view->showsInspector());
  window.view->setShowsInspector(false);
  EXPECT_FALSE(inspector->isVisible());
  EXPECT_FALSE(window.view->showsInspector());
}

TEST(WorkspaceViewTests, AChangeOfTheActiveProfilesSettingsRegeneratesOnceAfterTheDebounce) {
  Window window;
  window.deliverCube(20);
  window.fixture.clock->advance(1s);
  const std::size_t requests = window.fixture.generator->requests.size();
  PrintProfileStore& store = window.fixture.store;

  // Renaming changes no setting.
  store.rename(store.activeID(), "Atelier");
  window.fixture.clock->advance(1s);
  EXPECT_EQ(window.fixture.generator->requests.size(), requests);

  PrintProfile settings = store.active().settings;
  settings.bedWidth = 300;
  store.update(store.activeID(), settings);
  EXPECT_EQ(window.fixture.generator->requests.size(), requests);
  window.fixture.clock->advance(1s);
  EXPECT_EQ(window.fixture.generator->requests.size(), requests + 1);
  EXPECT_EQ(window.viewport.inputs->bedSize, std::make_pair(300.0, settings.bedDepth.value));
}

TEST(WorkspaceViewTests, ShowingTheViewHandsTheWindowsUndoManagerToTheWorkspace) {
  Window window;
  window.workspace().setUndoManager(nullptr);
  window.view->show();
  EXPECT_EQ(window.workspace().undoManager(), &window.fixture.undoManager);
  UndoManager other;
  window.view->setUndoManager(&other);
  EXPECT_EQ(window.workspace().undoManager(), &other);
}

TEST(WorkspaceViewTests, TheViewportIsHandedTheWorkspacesValues) {
  Window window;
  window.deliverCube(20);
  const ViewportInputs& inputs = *window.viewport.inputs;
  ASSERT_TRUE(inputs.model);
  EXPECT_EQ(inputs.model->id, window.workspace().model()->id);
  EXPECT_EQ(inputs.showsGrid, window.workspace().showsGrid());
  EXPECT_EQ(inputs.gridPitch.value, window.workspace().gridPitch().value);
  EXPECT_EQ(inputs.viewMode, window.workspace().viewMode());
  EXPECT_EQ(window.view->viewportWidget()->objectName(), "zelto.viewport");
}

// The desktop's reduce-motion setting as the environment variable overrides it, for one test.
class ReduceMotionOverride {
 public:
  explicit ReduceMotionOverride(const char* value) { qputenv(ReduceMotion::overrideVariable, value); }
  ~ReduceMotionOverride() { qunsetenv(ReduceMotion::overrideVariable); }
  ReduceMotionOverride(const ReduceMotionOverride&) = delete;
  ReduceMotionOverride& operator=(const ReduceMotionOverride&) = delete;
};

TEST(WorkspaceViewTests, ReducedMotionReachesTheViewportAndTheAssistant) {
  for (const bool reduced : {true, false}) {
    SCOPED_TRACE(reduced);
    const ReduceMotionOverride variable(reduced ? "1" : "0");
    Window window;
    window.deliverCube(20);
    window.view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.view.get()));

    // An assistant's edit: the model that follows is one to swell into view.
    window.workspace().applyAssistantValues(window.workspace().values(), {"width"});
    window.fixture.generator->succeedOldest(testing::cubeModel(30));
    ASSERT_TRUE(window.workspace().model()->animated);
    ASSERT_TRUE(window.viewport.inputs);
    EXPECT_EQ(window.viewport.inputs->reducesMotion, reduced);
    // The viewport's scene as it takes those inputs: the new part is at its size at once.
    ViewportSceneUpdater scene([](SceneAppearance) { return ViewportColors(); },
                               [](std::shared_ptr<const RenderMesh>) {});
    scene.makeScene();
    scene.updateScene(*window.viewport.inputs, 0);
    const SceneNode* part = scene.root()->find("zelto.model");
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->animation.has_value(), !reduced);

    // A new message in the assistant's list scrolls into view at once.
    AssistantPanel& assistant = *window.view->inspector()->assistant();
    EXPECT_EQ(assistant.reducesMotion(), reduced);
    for (int index = 0; index < 12; ++index) {
      std::vector<ChatMessage> messages = window.conversation.messages();
      messages.push_back(ChatMessage::make(ChatMessage::Role::user, "Message " + std::to_string(index)));
      window.conversation.setMessages(std::move(messages));
    }
    QScrollBar& bar = *assistant.messageList()->verticalScrollBar();
    ASSERT_GT(bar.maximum(), 0);
    EXPECT_EQ(assistant.isScrollAnimating(), !reduced);
    if (reduced) {
      EXPECT_EQ(bar.value(), bar.maximum());
    }
  }
}

TEST(WorkspaceViewTests, AnOpenViewFollowsAChangeOfTheSetting) {
  std::optional<ReduceMotionOverride> variable;
  variable.emplace("0");
  Window window;
  window.deliverCube(20);
  ASSERT_TRUE(window.viewport.inputs);
  EXPECT_FALSE(window.viewport.inputs->reducesMotion);
  EXPECT_FALSE(window.view->inspector()->assistant()->reducesMotion());
  // The setting turned on while the view is open, as the desktop announces it.
  variable.reset();
  variable.emplace("1");
  emit ReduceMotion::instance().changed();
  EXPECT_TRUE(window.viewport.inputs->reducesMotion);
  EXPECT_TRUE(window.view->inspector()->assistant()->reducesMotion());
}

}  // namespace zelto::workspaceViewTests
