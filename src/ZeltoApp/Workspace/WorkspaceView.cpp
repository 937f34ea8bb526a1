#include "ZeltoApp/Workspace/WorkspaceView.hpp"

#include <cmath>
#include <utility>

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QSplitter>
#include <QVBoxLayout>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/CurrentDisplayUnit.hpp"
#include "ZeltoApp/Core/CurrentLocale.hpp"
#include "ZeltoApp/Core/FreedMemory.hpp"
#include "ZeltoApp/Core/ReduceMotion.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Core/ValueTexts.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Viewport/Gl/GlModelViewport.hpp"
#include "ZeltoApp/Viewport/Measure/MeasurePanel.hpp"
#include "ZeltoApp/Viewport/Measure/MeasureSession.hpp"
#include "ZeltoApp/Viewport/OrientationTriad.hpp"
#include "ZeltoApp/Viewport/SixAxis/SixAxisReading.hpp"
#include "ZeltoApp/Viewport/ViewportCamera.hpp"
#include "ZeltoApp/Viewport/ViewportOrientation.hpp"
#include "ZeltoApp/Viewport/WheelZoom.hpp"
#include "ZeltoApp/Workspace/Inspector/ParameterControls.hpp"
#include "ZeltoApp/Workspace/SixAxisLoop.hpp"
#include "ZeltoApp/Workspace/WorkspaceStage.hpp"
#include "ZeltoApp/Workspace/WorkspaceStatusBar.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoDesignSystem/BusyIndicator.hpp"
#include "ZeltoDesignSystem/FloatingToolbar.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"

namespace zelto {

WorkspaceView::Viewport WorkspaceView::makeOpenGLViewport(ViewportOrientation* orientation) {
  auto* viewport = new GlModelViewport;
  viewport->setOrientation(orientation);
  return {viewport, [viewport](ViewportInputs inputs) { viewport->setInputs(std::move(inputs)); },
          [viewport] { viewport->resetScene(); },
          [viewport](std::vector<ViewportAction> actions) { viewport->setAccessibleActions(std::move(actions)); },
          [viewport](ViewportOrientation* orientation) { viewport->setOrientation(orientation); }};
}

namespace workspaceViewDetail {

// The overall size of the part on a translucent capsule.
class SizeLabel : public QLabel {
 public:
  explicit SizeLabel(QWidget* parent = nullptr) : QLabel(parent) {
    setFont(Font::zeltoValue());
    setContentsMargins(12, 4, 12, 4);
    setAttribute(Qt::WA_TranslucentBackground);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    {
      QPainter painter(this);
      painter.setRenderHint(QPainter::Antialiasing);
      QColor material = palette().color(QPalette::Window);
      material.setAlphaF(0.85);
      painter.setPen(Qt::NoPen);
      painter.setBrush(material);
      const double radius = height() / 2.0;
      painter.drawRoundedRect(QRectF(rect()), radius, radius);
    }
    QLabel::paintEvent(event);
  }
};

bool readBool(const UserDefaults& defaults, const char* key, bool fallback) {
  const std::optional<QString> text = defaults.string(QString::fromUtf8(key));
  if (text == QStringLiteral("true")) return true;
  if (text == QStringLiteral("false")) return false;
  return fallback;
}

}  // namespace workspaceViewDetail

using namespace workspaceViewDetail;

WorkspaceView::WorkspaceView(WorkspaceViewModel& workspace, Dependencies dependencies, QWidget* parent)
    : QWidget(parent),
      workspace_(workspace),
      dependencies_(std::move(dependencies)),
      camera_(new ViewportCamera(this)),
      orientation_(new ViewportOrientation(this)),
      measure_(new MeasureSession(this)),
      displayUnit_(currentDisplayUnit(dependencies_.defaults)),
      seenResetToken_(workspace.cameraResetToken()),
      activeSettings_(workspace.profileStore().active().settings) {
  sixAxisLoop_ = new SixAxisLoop(
      *camera_,
      [this]() -> std::optional<BoundingBox> {
        if (!workspace_.model()) return std::nullopt;
        return workspace_.model()->bounds;
      },
      this);
  sixAxisLoop_->setReader(dependencies_.sixAxis);
  if (dependencies_.sixAxis) {
    // Every window recentres on a button press, whether it is the active one or not.
    connect(dependencies_.sixAxis, &SixAxisReading::buttonPressesChanged, this, &WorkspaceView::requestCameraReset);
  }

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setChildrenCollapsible(false);
  layout->addWidget(splitter_);

  auto* column = new QWidget(splitter_);
  auto* columnLayout = new QVBoxLayout(column);
  columnLayout->setContentsMargins(0, 0, 0, 0);
  columnLayout->setSpacing(0);
  stage_ = new WorkspaceStage(column);
  columnLayout->addWidget(stage_, 1);
  statusBarPlace_ = new QWidget(column);
  new QVBoxLayout(statusBarPlace_);
  statusBarPlace_->layout()->setContentsMargins(0, 0, 0, 0);
  columnLayout->addWidget(statusBarPlace_);
  splitter_->addWidget(column);
  splitter_->setStretchFactor(0, 1);

  viewport_ = dependencies_.makeViewport ? dependencies_.makeViewport(*orientation_) : makeOpenGLViewport(orientation_);
  viewport_.widget->setObjectName(QStringLiteral("zelto.viewport"));
  viewport_.widget->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(viewport_.widget, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    QMenu* menu = viewportMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(viewport_.widget->mapToGlobal(at));
  });
  viewport_.widget->installEventFilter(this);
  wheelZoom_ = new WheelZoom(viewport_.widget, [this](float step) { zoomCamera(step); }, stage_);
  stage_->setViewport(viewport_.widget);
  if (viewport_.setAccessibleActions) {
    viewport_.setAccessibleActions({{appText("Recentrer la vue"), [this] { requestCameraReset(); }},
                                    {appText("Vue en coupe"), [this] { toggleSection(); }}});
  }

  triad_ = new OrientationTriad(*orientation_);
  triad_->setOnSelect([this](ViewDirection direction) { requestDirection(direction); });
  triad_->setOnTurn([this](float horizontal, float vertical) { turnCamera(horizontal, vertical); });
  stage_->setTriad(triad_);

  buildToolbar();
  buildStatusBar();
  buildInspector();

  connect(&workspace_, &WorkspaceViewModel::modelChanged, this, [this] {
    updateViewport();
    updateTopLeft();
    updateTopRight();
    prepareMeasure();
    // The generation's intermediate solids and the previous part are gone.
    FreedMemory::shared().request();
  });
  connect(&workspace_, &WorkspaceViewModel::templateChanged, this, &WorkspaceView::updateViewport);
  connect(&workspace_, &WorkspaceViewModel::showsGridChanged, this, [this] {
    updateViewport();
    updateToolbar();
  });
  connect(&workspace_, &WorkspaceViewModel::viewModeChanged, this, [this] {
    updateViewport();
    updateToolbar();
  });
  connect(&workspace_, &WorkspaceViewModel::showsDimensionsChanged, this, [this] {
    updateTopLeft();
    updateToolbar();
  });
  connect(&workspace_, &WorkspaceViewModel::isGeneratingChanged, this, &WorkspaceView::updateTopRight);
  connect(&workspace_, &WorkspaceViewModel::cameraResetTokenChanged, this, [this] {
    if (workspace_.cameraResetToken() == seenResetToken_) return;
    seenResetToken_ = workspace_.cameraResetToken();
    resetCamera();
  });
  connect(&workspace_, &WorkspaceViewModel::orientationRequestChanged, this, &WorkspaceView::applyOrientationRequest);

  for (auto signal : {&ViewportCamera::zoomChanged, &ViewportCamera::spinChanged, &ViewportCamera::offsetChanged,
                      &ViewportCamera::orientationsChanged}) {
    connect(camera_, signal, this, &WorkspaceView::updateViewport);
  }
  connect(measure_, &MeasureSession::isActiveChanged, this, [this] {
    updateViewport();
    updateTopLeft();
    updateToolbar();
  });
  connect(measure_, &MeasureSession::pointsChanged, this, &WorkspaceView::updateViewport);

  PrintProfileStore& store = workspace_.profileStore();
  connect(&store, &PrintProfileStore::profilesChanged, this, &WorkspaceView::profileMayHaveChanged);
  connect(&store, &PrintProfileStore::activeIDChanged, this, &WorkspaceView::profileMayHaveChanged);
  connect(&dependencies_.defaults, &UserDefaults::changed, this, &WorkspaceView::unitMayHaveChanged);
  connect(&ReduceMotion::instance(), &ReduceMotion::changed, this, [this] {
    updateViewport();
    if (inspector_) inspector_->assistant()->setReducesMotion(ReduceMotion::instance().isOn());
  });

  updateViewport();
  updateToolbar();
  updateTopLeft();
  updateTopRight();
}

WorkspaceView::~WorkspaceView() {
  FreedMemory::shared().request();
  // The children go after this body; nothing they do on the way out may reach back into the view.
  workspace_.disconnect(this);
  workspace_.profileStore().disconnect(this);
  dependencies_.defaults.disconnect(this);
  ReduceMotion::instance().disconnect(this);
  if (dependencies_.sixAxis) dependencies_.sixAxis->disconnect(this);
  camera_->disconnect(this);
  measure_->disconnect(this);
}

WorkspaceView::Viewport WorkspaceView::takeViewport() {
  Viewport taken = std::exchange(viewport_, Viewport{});
  if (!taken.widget) return taken;
  stage_->takeViewport();
  taken.widget->removeEventFilter(this);
  delete wheelZoom_;
  wheelZoom_ = nullptr;
  disconnect(taken.widget, nullptr, this, nullptr);
  if (taken.setOrientation) taken.setOrientation(nullptr);
  if (taken.setAccessibleActions) taken.setAccessibleActions({});
  return taken;
}

void WorkspaceView::buildToolbar() {
  toolbar_ = new FloatingToolbar;
  buttons_.recentre = new ToolbarIconButton(appText("Recentrer la vue"), "scope", std::nullopt, false,
                                            [this] { requestCameraReset(); });
  buttons_.grid = new ToolbarIconButton(appText("Grille"), "grid", workspace_.showsGrid(), false,
                                        [this] { workspace_.setShowsGrid(!workspace_.showsGrid()); });
  buttons_.dimensions = new ToolbarIconButton(appText("Cotes"), "ruler", workspace_.showsDimensions(), false,
                                              [this] { workspace_.setShowsDimensions(!workspace_.showsDimensions()); });
  buttons_.measure = new ToolbarIconButton(appText("Mesurer"), "point.topleft.down.to.point.bottomright.curvepath",
                                           measure_->isActive(), false, [this] { toggleMeasure(); });
  buttons_.measure->setObjectName(QStringLiteral("zelto.measure"));
  buttons_.section =
      new ToolbarIconButton(appText("Vue en coupe"), "square.split.1x2", workspace_.viewMode() == ViewMode::section,
                            false, [this] { toggleSection(); });
  buttons_.drawing = new ToolbarIconButton(appText("Schéma"), "pencil.and.ruler", showsDrawing(), false,
                                           [this] { setShowsDrawing(!showsDrawing()); });
  for (ToolbarIconButton* button :
       {buttons_.recentre, buttons_.grid, buttons_.dimensions, buttons_.measure, buttons_.section, buttons_.drawing}) {
    toolbar_->addItem(button);
  }
  stage_->setToolbar(toolbar_);
}

void WorkspaceView::buildInspector() {
  auto* inspector = new InspectorView(workspace_, dependencies_.inspector, displayUnit_);
  inspector->assistant()->setReducesMotion(ReduceMotion::instance().isOn());
  inspector->setMinimumWidth(minimumInspectorWidth);
  inspector->setMaximumWidth(maximumInspectorWidth);
  if (inspector_) {
    inspector->setVisible(inspector_->isVisibleTo(splitter_));
    delete splitter_->replaceWidget(1, inspector);
  } else {
    splitter_->addWidget(inspector);
    splitter_->setStretchFactor(1, 0);
    splitter_->setSizes({width() - minimumInspectorWidth, minimumInspectorWidth});
  }
  inspector_ = inspector;
  ++inspectorBuilds_;
}

void WorkspaceView::setAssistantEngine(AssistantAvailability availability, AssistantEngine engine) {
  dependencies_.inspector.availability = availability;
  dependencies_.inspector.engine = engine;
  if (!inspector_) return;
  inspector_->assistant()->setAvailability(availability);
  inspector_->assistant()->setEngine(engine);
}

void WorkspaceView::buildStatusBar() {
  // The findings shown in the bar before "more" takes the rest.
  constexpr std::int64_t visibleFindings = 3;
  auto* bar = new WorkspaceStatusBar(workspace_, visibleFindings, displayUnit_, &dependencies_.inspector.announcer);
  delete statusBar_.data();
  statusBarPlace_->layout()->addWidget(bar);
  statusBar_ = bar;
  ++statusBarBuilds_;
}

bool WorkspaceView::showsInspector() const { return inspector_ && inspector_->isVisibleTo(splitter_); }

void WorkspaceView::setShowsInspector(bool shows) {
  if (inspector_) inspector_->setVisible(shows);
}

bool WorkspaceView::showsDrawing() const { return readBool(dependencies_.defaults, showsDrawingKey, true); }

void WorkspaceView::setShowsDrawing(bool shows) {
  dependencies_.defaults.setString(QString::fromUtf8(showsDrawingKey),
                                   shows ? QStringLiteral("true") : QStringLiteral("false"));
}

void WorkspaceView::setUndoManager(UndoManager* manager) {
  dependencies_.undoManager = manager;
  workspace_.setUndoManager(manager);
}

void WorkspaceView::setWindowActive(bool active) { sixAxisLoop_->setWindowActive(active); }

Quaternion WorkspaceView::modeBase() const {
  return workspace_.viewMode() == ViewMode::top ? ViewportCameraState::topBase()
                                                : ViewportCameraState::perspectiveBase();
}

QString WorkspaceView::directionTitle(ViewDirection direction) { return OrientationTriad::directionName(direction); }

QMenu* WorkspaceView::viewportMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->addAction(appText("Recentrer la vue"), this, [this] { requestCameraReset(); });
  QMenu* directions = menu->addMenu(appText("Orienter la vue"));
  for (ViewDirection direction : {ViewDirection::front, ViewDirection::back, ViewDirection::left, ViewDirection::right,
                                  ViewDirection::top, ViewDirection::bottom}) {
    directions->addAction(directionTitle(direction), this, [this, direction] { requestDirection(direction); });
  }
  menu->addSeparator();
  menu->addAction(appText(workspace_.showsGrid() ? "Masquer la grille" : "Afficher la grille"), this,
                  [this] { workspace_.setShowsGrid(!workspace_.showsGrid()); });
  menu->addAction(appText(workspace_.showsDimensions() ? "Masquer les cotes" : "Afficher les cotes"), this,
                  [this] { workspace_.setShowsDimensions(!workspace_.showsDimensions()); });
  menu->addAction(appText(showsDrawing() ? "Masquer le schéma" : "Afficher le schéma"), this,
                  [this] { setShowsDrawing(!showsDrawing()); });
  menu->addAction(appText(workspace_.viewMode() == ViewMode::section ? "Perspective" : "Coupe"), this,
                  [this] { toggleSection(); });
  return menu;
}

void WorkspaceView::requestDirection(ViewDirection direction) {
  workspace_.setOrientationRequest(OrientationRequest::following(workspace_.orientationRequest(), direction));
}

void WorkspaceView::applyOrientationRequest() {
  const std::optional<OrientationRequest>& request = workspace_.orientationRequest();
  if (!request) return;
  camera_->orient(request->direction, orientation_->camera(), modeBase());
}

void WorkspaceView::turnCamera(float horizontal, float vertical) {
  camera_->turn(horizontal, vertical, orientation_->camera(), modeBase());
}

void WorkspaceView::zoomCamera(float exponent) { camera_->zoomBy(std::exp(exponent)); }

void WorkspaceView::requestCameraReset() { workspace_.setCameraResetToken(workspace_.cameraResetToken() + 1); }

void WorkspaceView::resetCamera() {
  camera_->setZoom(1);
  camera_->setSpin(Quaternion::identity());
  camera_->setOffset(Vector3f{});
  if (viewport_.resetScene) viewport_.resetScene();
}

void WorkspaceView::pick(const ViewportInputs::Point& position, const ViewportInputs::Point& normal) {
  std::optional<BoundingBox> bounds;
  if (workspace_.model()) bounds = workspace_.model()->bounds;
  measure_->pick(Vector3d{position[0], position[1], position[2]}, Vector3d{normal[0], normal[1], normal[2]}, bounds);
}

void WorkspaceView::prepareMeasure() { measure_->prepare(workspace_.model() ? &*workspace_.model() : nullptr); }

void WorkspaceView::toggleMeasure() {
  const bool active = !measure_->isActive();
  measure_->setActive(active);
  if (!active) measure_->setPoints({});
}

void WorkspaceView::toggleSection() {
  workspace_.setViewMode(workspace_.viewMode() == ViewMode::section ? ViewMode::perspective : ViewMode::section);
}

void WorkspaceView::handleNativeGesture(const QNativeGestureEvent& event) {
  switch (event.gestureType()) {
    case Qt::BeginNativeGesture:
      pinch_.begin();
      break;
    case Qt::ZoomNativeGesture:
      if (const std::optional<float> factor = pinch_.change(event.value())) camera_->zoomBy(*factor);
      break;
    case Qt::EndNativeGesture:
      pinch_.end();
      break;
    default:
      break;
  }
}

void WorkspaceView::updateViewport() {
  if (!viewport_.setInputs) return;
  ViewportInputs inputs;
  inputs.model = workspace_.model();
  inputs.showsGrid = workspace_.showsGrid();
  inputs.gridPitch = workspace_.gridPitch();
  const PrintProfile& settings = workspace_.profileStore().active().settings;
  inputs.bedSize = {settings.bedWidth.value, settings.bedDepth.value};
  inputs.viewMode = workspace_.viewMode();
  inputs.measuring = measure_->isActive();
  for (const MeasurePoint& point : measure_->points()) {
    inputs.markers.push_back({point.position.x, point.position.y, point.position.z});
  }
  inputs.onPick = [this](const ViewportInputs::Point& position, const ViewportInputs::Point& normal) {
    pick(position, normal);
  };
  inputs.zoom = camera_->zoom();
  inputs.spin = camera_->spin();
  inputs.offset = camera_->offset();
  inputs.unit = displayUnit_;
  inputs.orientationSerial = camera_->orientations();
  inputs.reducesMotion = ReduceMotion::instance().isOn();
  viewport_.setInputs(std::move(inputs));
}

void WorkspaceView::updateToolbar() {
  buttons_.grid->setOn(workspace_.showsGrid());
  buttons_.dimensions->setOn(workspace_.showsDimensions());
  buttons_.measure->setOn(measure_->isActive());
  buttons_.section->setOn(workspace_.viewMode() == ViewMode::section);
  buttons_.drawing->setOn(showsDrawing());
}

QLabel* WorkspaceView::sizeLabel() const { return dynamic_cast<SizeLabel*>(stage_->topLeft()); }

MeasurePanel* WorkspaceView::measurePanel() const { return qobject_cast<MeasurePanel*>(stage_->topLeft()); }

DrawingInset* WorkspaceView::drawingInset() const { return qobject_cast<DrawingInset*>(stage_->topRight()); }

QWidget* WorkspaceView::progressIndicator() const { return qobject_cast<BusyIndicator*>(stage_->topRight()); }

void WorkspaceView::updateTopLeft() {
  if (measure_->isActive()) {
    if (!measurePanel()) {
      // The panel's "Terminer" shortcut lives on its parent: Escape anywhere on the stage.
      auto* panel = new MeasurePanel(
          *measure_, [this] { return displayUnit_; }, stage_);
      stage_->setTopLeft(panel);
    }
    return;
  }
  const std::optional<GeneratedModel>& model = workspace_.model();
  if (!workspace_.showsDimensions() || !model) {
    stage_->setTopLeft(nullptr);
    return;
  }
  QLabel* label = sizeLabel();
  if (!label) {
    label = new SizeLabel;
    stage_->setTopLeft(label);
  }
  label->setText(QString::fromStdString(sizeText(model->bounds, displayUnit_, currentLocaleIdentifier())));
  label->setAccessibleName(appText("Cotes hors tout ") + QString::fromStdString(spokenSizeText(
                                                             model->bounds, displayUnit_, currentLocaleIdentifier())));
  label->adjustSize();
  stage_->arrange();
}

void WorkspaceView::updateTopRight() {
  if (showsDrawing() && workspace_.model()) {
    if (!drawingInset()) {
      DrawingInset::Dependencies drawing = dependencies_.drawing;
      if (!drawing.displayUnit) drawing.displayUnit = [this] { return displayUnit_; };
      auto* inset = new DrawingInset(workspace_, dependencies_.drawingBoard, dependencies_.openDrawing, drawing);
      stage_->setTopRight(inset, [](QSize stage) {
        return DrawingInset::sizeIn(stage - QSize(2 * WorkspaceStage::margin, 2 * WorkspaceStage::margin));
      });
    }
    return;
  }
  if (workspace_.isGenerating()) {
    if (!progressIndicator()) {
      auto* indicator = new BusyIndicator;
      indicator->setAccessibleName(appText("Génération en cours"));
      stage_->setTopRight(indicator);
    }
    return;
  }
  stage_->setTopRight(nullptr);
}

void WorkspaceView::profileMayHaveChanged() {
  const PrintProfile& settings = workspace_.profileStore().active().settings;
  if (settings == activeSettings_) return;
  activeSettings_ = settings;
  workspace_.regenerate(MainThreadScheduler::Duration::zero(), true);
  updateViewport();
}

void WorkspaceView::unitMayHaveChanged(const QString& key) {
  if (key == QString::fromUtf8(showsDrawingKey)) {
    updateTopRight();
    updateToolbar();
    return;
  }
  if (key != QString::fromUtf8(displayUnitDefaultsKey)) return;
  const DisplayUnit unit = currentDisplayUnit(dependencies_.defaults);
  if (unit == displayUnit_) return;
  displayUnit_ = unit;
  buildInspector();
  buildStatusBar();
  updateViewport();
  updateTopLeft();
  if (DrawingInset* inset = drawingInset()) inset->redraw();
  if (MeasurePanel* panel = measurePanel()) panel->refresh();
}

bool WorkspaceView::event(QEvent* event) {
  if (event->type() == QEvent::WindowActivate) setWindowActive(true);
  if (event->type() == QEvent::WindowDeactivate) setWindowActive(false);
  return QWidget::event(event);
}

void WorkspaceView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (dependencies_.undoManager) workspace_.setUndoManager(dependencies_.undoManager);
  setWindowActive(isActiveWindow());
  prepareMeasure();
}

bool WorkspaceView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == viewport_.widget && event->type() == QEvent::NativeGesture) {
    handleNativeGesture(static_cast<const QNativeGestureEvent&>(*event));
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace zelto
