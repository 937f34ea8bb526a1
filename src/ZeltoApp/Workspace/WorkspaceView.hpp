#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "ZeltoApp/Core/DisplayUnit.hpp"
#include "ZeltoApp/Viewport/Gl/ViewportAction.hpp"
#include "ZeltoApp/Viewport/Scene/ViewportSceneUpdater.hpp"
#include "ZeltoApp/Viewport/ViewDirection.hpp"
#include "ZeltoApp/Workspace/DrawingInset.hpp"
#include "ZeltoApp/Workspace/InspectorView.hpp"
#include "ZeltoApp/Workspace/PinchZoom.hpp"
#include "ZeltoApp/Workspace/WorkspaceStatusBar.hpp"
#include "ZeltoTemplates/Model/PrintProfile.hpp"

class QLabel;
class QMenu;
class QSplitter;
class QNativeGestureEvent;

namespace zelto {

class DrawingBoard;
class FloatingToolbar;
class MeasurePanel;
class MeasureSession;
class OrientationTriad;
class SixAxisLoop;
class SixAxisReading;
class ToolbarIconButton;
class UndoManager;
class UserDefaults;
class ViewportCamera;
class ViewportOrientation;
class WorkspaceStage;
class WorkspaceViewModel;

// The content of a main window while a part is open: the 3D stage (canvas, viewport, size label
// or measure panel, drawing inset or progress, triad, floating toolbar) above the status bar, and
// the inspector column beside them. It owns the window's camera, orientation tracker and measure
// session and turns pinches, wheel turns, the 3D mouse, toolbar buttons, context-menu items and
// orientation requests into camera and workspace changes. Its operations are public so that the
// window's menu commands can call the same ones.
class WorkspaceView : public QWidget {
  Q_OBJECT

 public:
  // What the view needs of its viewport widget: the OpenGL viewport in the application, a plain
  // widget in tests that need no pixels.
  struct Viewport {
    QWidget* widget = nullptr;
    std::function<void(ViewportInputs)> setInputs;
    std::function<void()> resetScene;
    // The commands screen readers offer on the viewport.
    std::function<void(std::vector<ViewportAction>)> setAccessibleActions;
    // Where the viewport reports the camera's frame; none when it reports nothing.
    std::function<void(ViewportOrientation*)> setOrientation;
  };
  using ViewportMaker = std::function<Viewport(ViewportOrientation&)>;
  // The OpenGL viewport, reporting to `orientation` when given.
  static Viewport makeOpenGLViewport(ViewportOrientation* orientation);

  struct Dependencies {
    UserDefaults& defaults;
    InspectorView::Inputs inspector;
    // The application's one 3D-mouse reader, or none.
    SixAxisReading* sixAxis = nullptr;
    // The window's undo manager, or none.
    UndoManager* undoManager = nullptr;
    // The application's drawing board (may be null) and the opening of the drawing window.
    DrawingBoard* drawingBoard = nullptr;
    std::function<void()> openDrawing;
    DrawingInset::Dependencies drawing;
    // The OpenGL viewport without one.
    ViewportMaker makeViewport;
  };

  // The column's width bounds.
  static constexpr int minimumInspectorWidth = 320;
  static constexpr int maximumInspectorWidth = 480;
  static constexpr const char* showsDrawingKey = "zelto.showsDrawing";

  WorkspaceView(WorkspaceViewModel& workspace, Dependencies dependencies, QWidget* parent = nullptr);
  ~WorkspaceView() override;

  WorkspaceViewModel& workspace() const { return workspace_; }
  ViewportCamera& camera() const { return *camera_; }
  ViewportOrientation& orientation() const { return *orientation_; }
  // The measure tool of this window, for the menu command that acts on the active window's.
  MeasureSession& measureSession() const { return *measure_; }
  SixAxisLoop& sixAxisLoop() const { return *sixAxisLoop_; }
  const PinchZoom& pinch() const { return pinch_; }

  WorkspaceStage& stage() const { return *stage_; }
  QWidget* viewportWidget() const { return viewport_.widget; }
  // Gives the viewport up, cut off from this view, for the view of the next part: it keeps its
  // OpenGL set-up. This view shows none afterwards.
  Viewport takeViewport();
  FloatingToolbar& toolbar() const { return *toolbar_; }
  OrientationTriad& triad() const { return *triad_; }
  // The size label, null while it is not shown.
  QLabel* sizeLabel() const;
  MeasurePanel* measurePanel() const;
  DrawingInset* drawingInset() const;
  // The progress indicator, null while it is not shown.
  QWidget* progressIndicator() const;
  InspectorView* inspector() const { return inspector_; }
  WorkspaceStatusBar* statusBar() const { return statusBar_; }
  // How many times the inspector and the status bar were built.
  int inspectorBuilds() const { return inspectorBuilds_; }
  int statusBarBuilds() const { return statusBarBuilds_; }

  bool showsInspector() const;
  void setShowsInspector(bool shows);
  bool showsDrawing() const;
  void setShowsDrawing(bool shows);
  DisplayUnit displayUnit() const { return displayUnit_; }

  // The assistant's engine and whether it can be used now, for the inspector's assistant panel.
  void setAssistantEngine(AssistantAvailability availability, AssistantEngine engine);
  // The window's undo manager, handed on to the workspace.
  void setUndoManager(UndoManager* manager);
  void setWindowActive(bool active);

  // The context menu of the viewport, its titles read now. The caller owns it.
  QMenu* viewportMenu(QWidget* parent = nullptr);
  // "Face", "Arrière", "Gauche", "Droite", "Dessus", "Dessous".
  static QString directionTitle(ViewDirection direction);

  // Asks the workspace for the view from one side; the serial grows at every request.
  void requestDirection(ViewDirection direction);
  // Turns the camera to the workspace's new request.
  void applyOrientationRequest();
  // A drag of the triad: horizontal, then vertical, in radians.
  void turnCamera(float horizontal, float vertical);
  // Zooms by e raised to `exponent`.
  void zoomCamera(float exponent);
  // Adds one to the workspace's reset token; the camera follows through `resetCamera`.
  void requestCameraReset();
  // Back to zoom 1, no spin, no offset, with a fresh scene.
  void resetCamera();
  // A point of the part picked while measuring, model millimetres.
  void pick(const ViewportInputs::Point& position, const ViewportInputs::Point& normal);
  // Prepares the measure tool for the model shown now.
  void prepareMeasure();
  void toggleMeasure();
  void toggleSection();
  // A touchpad pinch, as the platform reports it.
  void handleNativeGesture(const QNativeGestureEvent& event);

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildToolbar();
  void buildInspector();
  void buildStatusBar();
  void updateViewport();
  void updateToolbar();
  void updateTopLeft();
  void updateTopRight();
  void profileMayHaveChanged();
  void unitMayHaveChanged(const QString& key);
  Quaternion modeBase() const;

  WorkspaceViewModel& workspace_;
  Dependencies dependencies_;
  ViewportCamera* camera_;
  ViewportOrientation* orientation_;
  MeasureSession* measure_;
  SixAxisLoop* sixAxisLoop_;
  PinchZoom pinch_;
  DisplayUnit displayUnit_;
  int seenResetToken_;
  PrintProfile activeSettings_;

  QSplitter* splitter_;
  WorkspaceStage* stage_;
  Viewport viewport_;
  QObject* wheelZoom_ = nullptr;
  FloatingToolbar* toolbar_ = nullptr;
  struct ToolbarButtons {
    ToolbarIconButton* recentre = nullptr;
    ToolbarIconButton* grid = nullptr;
    ToolbarIconButton* dimensions = nullptr;
    ToolbarIconButton* measure = nullptr;
    ToolbarIconButton* section = nullptr;
    ToolbarIconButton* drawing = nullptr;
  } buttons_;
  OrientationTriad* triad_;
  QWidget* statusBarPlace_;
  QPointer<WorkspaceStatusBar> statusBar_;
  QPointer<InspectorView> inspector_;
  int inspectorBuilds_ = 0;
  int statusBarBuilds_ = 0;
};

}  // namespace zelto
