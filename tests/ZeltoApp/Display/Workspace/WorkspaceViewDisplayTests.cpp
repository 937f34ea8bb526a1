#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include "ZeltoApp/Core/Announcer.hpp"
#include "ZeltoApp/Core/ConversationViewModel.hpp"
#include "ZeltoApp/Core/CurrentLocale.hpp"
#include "ZeltoApp/Core/TemplateModelGenerator.hpp"
#include "ZeltoApp/Core/UndoManager.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Core/ValueTexts.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Support/AccessibleNames.hpp"
#include "ZeltoApp/Viewport/Gl/GlModelViewport.hpp"
#include "ZeltoApp/Viewport/Measure/MeasurePanel.hpp"
#include "ZeltoApp/Viewport/Measure/MeasureSession.hpp"
#include "ZeltoApp/Viewport/OrientationTriad.hpp"
#include "ZeltoApp/Viewport/ViewportCamera.hpp"
#include "ZeltoApp/Workspace/Inspector/ParameterControls.hpp"
#include "ZeltoApp/Workspace/Inspector/ParameterPanel.hpp"
#include "ZeltoApp/Workspace/WorkspaceStage.hpp"
#include "ZeltoApp/Workspace/WorkspaceStatusBar.hpp"
#include "ZeltoApp/Workspace/WorkspaceView.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoDesignSystem/FloatingToolbar.hpp"
#include "ZeltoTemplates/Catalogue/TemplateRegistry.hpp"

namespace zelto::workspaceViewDisplayTests {

using namespace std::chrono_literals;

QString artefact(const char* name) {
  const QString folder = QCoreApplication::applicationDirPath() + "/artifacts";
  QDir().mkpath(folder);
  return folder + "/" + name;
}

// A main window around the workspace view of one part, with the window's undo command.
struct Host {
  MemoryUserDefaults defaults;
  PrintProfileStore store{defaults};
  WorkspaceViewModel workspace{*TemplateRegistry::descriptor(TemplateID("gridfinity.bin")), std::nullopt, store,
                               std::make_shared<TemplateModelGenerator>(), 80ms};
  UndoManager undoManager;
  ConversationViewModel conversation{{}, ConversationState::empty()};
  QMainWindow window;
  AccessibleAnnouncer announcer{window};
  WorkspaceView* view;

  Host() {
    QAction* undo = undoManager.createUndoAction(&window);
    undo->setShortcut(QKeySequence::Undo);
    window.addAction(undo);
    view = new WorkspaceView(workspace,
                             {.defaults = defaults,
                              .inspector = {conversation,
                                            AssistantAvailability::available,
                                            AssistantEngine::claude,
                                            {},
                                            [](const QString&) {},
                                            [](AssistantEngine) {},
                                            announcer,
                                            {}},
                              .sixAxis = nullptr,
                              .undoManager = &undoManager,
                              .drawingBoard = nullptr,
                              .openDrawing = [] {},
                              .drawing = {},
                              .makeViewport = {}},
                             &window);
    window.setCentralWidget(view);
    window.resize(1280, 800);
  }

  bool waitForModel() {
    return QTest::qWaitFor([&] { return workspace.model() && !workspace.isGenerating(); }, 120000);
  }

  GlModelViewport& viewport() const { return static_cast<GlModelViewport&>(*view->viewportWidget()); }

  // Lets the viewport settle its animations and paint the newest state.
  void settle() {
    QTest::qWait(600);
    viewport().update();
    QTest::qWait(100);
  }
};

TEST(WorkspaceViewDisplayTests, AGridfinityBinAsTheUserMeetsIt) {
  Host host;
  host.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window));
  QApplication::setActiveWindow(&host.window);
  ASSERT_TRUE(host.waitForModel());
  // Without a drawing, the top right corner stays free for the screenshot's own inspection.
  host.settle();

  const GeneratedModel model = *host.workspace.model();
  ASSERT_NE(host.view->sizeLabel(), nullptr);
  EXPECT_EQ(host.view->sizeLabel()->text(),
            QString::fromStdString(sizeText(model.bounds, DisplayUnit::millimeters, currentLocaleIdentifier())));
  EXPECT_TRUE(host.view->sizeLabel()->isVisible());
  EXPECT_TRUE(host.view->triad().isVisible());
  EXPECT_TRUE(host.view->toolbar().isVisible());
  EXPECT_EQ(host.viewport().inputs().gridPitch.value, 42);
  ASSERT_NE(host.view->statusBar(), nullptr);
  EXPECT_TRUE(host.view->statusBar()->isVisible());
  const QString summary = host.view->statusBar()->summaryLabel()->text();
  EXPECT_TRUE(summary.startsWith("Volume ")) << summary.toStdString();
  EXPECT_TRUE(summary.contains(" g de PLA · ")) << summary.toStdString();
  // The part stands in the middle of the stage.
  const std::optional<QPointF> centre = host.viewport().projectModelPoint(
      {(model.bounds.min.x.value + model.bounds.max.x.value) / 2,
       (model.bounds.min.y.value + model.bounds.max.y.value) / 2, model.bounds.max.z.value / 2});
  ASSERT_TRUE(centre);
  EXPECT_TRUE(QRectF(host.viewport().rect()).contains(*centre));
  ASSERT_TRUE(host.window.grab().save(artefact("WorkspaceView.png")));

  const QStringList names = accessibleNames(QAccessible::queryAccessibleInterface(&host.window));
  for (const char* name : {"Aperçu 3D", "Recentrer la vue", "Mesurer", "Message à l’assistant"}) {
    EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
  }
  EXPECT_TRUE(names.contains(host.view->sizeLabel()->accessibleName()));

  // The view from the top, as the menu command asks for it.
  host.view->requestDirection(ViewDirection::top);
  host.settle();
  EXPECT_EQ(host.view->camera().orientations(), 1);
  ASSERT_TRUE(host.window.grab().save(artefact("WorkspaceViewTop.png")));

  // Measuring the floor: its top from above, in the middle of the first cell, then the foot under
  // it from below. The two faces look away from each other: the panel gives their distance.
  QTest::mouseClick(host.view->findChild<ToolbarIconButton*>("zelto.measure"), Qt::LeftButton);
  ASSERT_NE(host.view->measurePanel(), nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.viewport().isPickingReady(); }, 60000));
  host.view->measureSession().waitForBuilds();
  QCoreApplication::processEvents();
  const double cellX = model.bounds.min.x.value + 21;
  const double cy = (model.bounds.min.y.value + model.bounds.max.y.value) / 2;
  const auto floor = host.viewport().projectModelPoint({cellX, cy, model.bounds.max.z.value});
  ASSERT_TRUE(floor);
  QTest::mouseClick(&host.viewport(), Qt::LeftButton, {}, floor->toPoint());
  ASSERT_EQ(host.view->measureSession().points().size(), 1u);
  host.view->requestDirection(ViewDirection::bottom);
  host.settle();
  const auto foot = host.viewport().projectModelPoint({cellX, cy, 0});
  ASSERT_TRUE(foot);
  QTest::mouseClick(&host.viewport(), Qt::LeftButton, {}, foot->toPoint());
  ASSERT_EQ(host.view->measureSession().points().size(), 2u);
  bool measured = false;
  for (const MeasureResultsGrid::Row& row : host.view->measurePanel()->findChild<MeasureResultsGrid*>()->rows()) {
    measured = measured || row.label == "Épaisseur";
  }
  EXPECT_TRUE(measured) << "the floor and its foot gave no thickness";
  host.settle();
  ASSERT_TRUE(host.window.grab().save(artefact("WorkspaceViewMeasure.png")));
  QTest::mouseClick(host.view->findChild<ToolbarIconButton*>("zelto.measure"), Qt::LeftButton);

  // A typed wall thickness, then Ctrl+Z: the previous model comes back.
  auto* panel = qobject_cast<ParameterPanel*>(host.view->inspector()->panel());
  ASSERT_NE(panel, nullptr);
  auto& wall = dynamic_cast<ParameterControl&>(*panel->control("wallThickness"));
  const ParameterValues before = host.workspace.values();
  const BoundingBox boundsBefore = host.workspace.model()->bounds;
  wall.textField()->setFocus();
  wall.textField()->selectAll();
  QTest::keyClicks(wall.textField(), "2");
  QTest::keyClick(wall.textField(), Qt::Key_Tab);
  ASSERT_NE(host.workspace.values(), before);
  ASSERT_TRUE(QTest::qWaitFor([&] { return host.workspace.model()->id != model.id && !host.workspace.isGenerating(); },
                              120000));
  const QUuid edited = host.workspace.model()->id;
  QTest::keyClick(&host.window, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(host.workspace.values(), before);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return host.workspace.model()->id != edited && !host.workspace.isGenerating(); }, 120000));
  EXPECT_EQ(host.workspace.model()->bounds, boundsBefore);
  EXPECT_EQ(host.workspace.model()->volume.value, model.volume.value);

  // The 3D view's own commands, as a screen reader runs them.
  QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(&host.viewport())->actionInterface();
  ASSERT_NE(actions, nullptr);
  EXPECT_TRUE(actions->actionNames().contains("Recentrer la vue"));
  EXPECT_TRUE(actions->actionNames().contains("Vue en coupe"));
  const int token = host.workspace.cameraResetToken();
  host.view->camera().setZoom(2);
  actions->doAction("Recentrer la vue");
  EXPECT_EQ(host.workspace.cameraResetToken(), token + 1);
  EXPECT_EQ(host.view->camera().zoom(), 1.0f);
  actions->doAction("Vue en coupe");
  EXPECT_EQ(host.workspace.viewMode(), ViewMode::section);
}

// What an assistive technology reads of the window over AT-SPI, from its own process. Runs on a
// session bus of its own with Qt's bridge switched on (ctest's ScreenReaderAtSpi).
TEST(WorkspaceViewDisplayTests, AScreenReaderFindsThePreviewItsCommandsAndTheAssistantField) {
  if (!qEnvironmentVariableIsSet("ZELTO_ATSPI_BUS")) GTEST_SKIP() << "needs its own session bus with AT-SPI";
  Host host;
  host.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.window));

  QProcess client;
  client.start(QStringLiteral("/usr/bin/python3"),
               {QStringLiteral(ZELTO_ATSPI_CLIENT), QString::number(QCoreApplication::applicationPid()), "30"});
  // The client's calls are answered by this event loop, at once: QTest::qWaitFor would sleep
  // between its rounds, once per call.
  QEventLoop loop;
  QObject::connect(&client, &QProcess::finished, &loop, &QEventLoop::quit);
  QTimer::singleShot(90000, &loop, &QEventLoop::quit);
  if (client.state() != QProcess::NotRunning) loop.exec();
  ASSERT_EQ(client.state(), QProcess::NotRunning) << "the screen reader's client did not finish";
  ASSERT_EQ(client.exitCode(), 0) << client.readAllStandardError().toStdString();

  QStringList names;
  QStringList previewActions;
  for (const QByteArray& line : client.readAllStandardOutput().split('\n')) {
    if (line.isEmpty()) continue;
    const QJsonObject node = QJsonDocument::fromJson(line).object();
    names << node["name"].toString();
    if (node["name"].toString() == "Aperçu 3D") {
      for (const QJsonValue& action : node["actions"].toArray()) previewActions << action.toString();
    }
  }
  for (const char* name : {"Aperçu 3D", "Recentrer la vue", "Message à l’assistant"}) {
    EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
  }
  EXPECT_TRUE(previewActions.contains("Recentrer la vue")) << previewActions.join(", ").toStdString();
  EXPECT_TRUE(previewActions.contains("Vue en coupe")) << previewActions.join(", ").toStdString();
}

}  // namespace zelto::workspaceViewDisplayTests
