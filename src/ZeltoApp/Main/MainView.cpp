#include "ZeltoApp/Main/MainView.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtConcurrent>

#include "ZeltoApp/Core/Announcer.hpp"
#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/ConversationViewModel.hpp"
#include "ZeltoApp/Core/CurrentDisplayUnit.hpp"
#include "ZeltoApp/Core/FailureCause.hpp"
#include "ZeltoApp/Core/LatencyTrace.hpp"
#include "ZeltoApp/Core/SharedFolderPublishing.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Export/SlicerHandOff.hpp"
#include "ZeltoApp/Main/CatalogSidebar.hpp"
#include "ZeltoApp/Main/MainPresentations.hpp"
#include "ZeltoApp/Main/MainToolbar.hpp"
#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Main/ZeltoAppDelegate.hpp"
#include "ZeltoApp/Settings/EmptyStateView.hpp"
#include "ZeltoApp/Settings/EngineSettings.hpp"
#include "ZeltoApp/Workspace/Inspector/AssistantPanel.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"
#include "ZeltoFoundation/Files/FileWriteError.hpp"

namespace zelto {

namespace mainViewDetail {

constexpr int sidebarMinimumWidth = 200;
constexpr int sidebarMaximumWidth = 400;

QString projectIDText(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

}  // namespace mainViewDetail

using namespace mainViewDetail;

MainView::MainView(MainViewModel& viewModel, WindowStorage storage, std::optional<WindowRequest> request,
                   Dependencies dependencies, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      storage_(std::move(storage)),
      request_(std::move(request)),
      dependencies_(std::move(dependencies)),
      showsInspector_(storage_.showsInspector()),
      showsSidebar_(storage_.showsSidebar()) {
  setAcceptDrops(true);
  announcer_ = std::make_unique<AccessibleAnnouncer>(*this);

  // The toolbar spans the window, as a desktop window's toolbar does: beside the sidebar it would
  // push export and the slicer into its overflow menu at the window's smallest width.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  toolbar_ = new MainToolbar(viewModel_, this);
  toolbar_->setShowsInspector(showsInspector_);
  layout->addWidget(toolbar_);
  splitter_ = new QSplitter(Qt::Horizontal, this);
  splitter_->setChildrenCollapsible(true);
  layout->addWidget(splitter_, 1);

  CatalogSidebar::OpenWindow openWindow;
  if (dependencies_.openWindow) {
    openWindow = [open = dependencies_.openWindow](const WindowRequest& request) { open(request); };
  }
  sidebar_ = new CatalogSidebar(viewModel_, std::move(openWindow), splitter_);
  sidebar_->setMinimumWidth(sidebarMinimumWidth);
  sidebar_->setMaximumWidth(sidebarMaximumWidth);
  detail_ = new QStackedWidget(splitter_);

  splitter_->addWidget(sidebar_);
  splitter_->addWidget(detail_);
  splitter_->setStretchFactor(0, 0);
  splitter_->setStretchFactor(1, 1);
  splitter_->setCollapsible(1, false);
  splitter_->setSizes({static_cast<int>(ZeltoLayout::sidebarWidth), 100000});
  sidebar_->setVisible(showsSidebar_);
  connect(splitter_, &QSplitter::splitterMoved, this, &MainView::sidebarMoved);

  presentations_ = new MainPresentations(viewModel_, *this, dependencies_.defaults, dependencies_.desktop);

  connect(toolbar_, &MainToolbar::measurePhotoRequested, presentations_, &MainPresentations::showPhotoSheet);
  connect(toolbar_, &MainToolbar::showInspectorRequested, this, [this] { setShowsInspector(true); });
  connect(toolbar_, &MainToolbar::toggleInspectorRequested, this, [this] { setShowsInspector(!showsInspector_); });
  connect(toolbar_, &MainToolbar::exportRequested, presentations_, &MainPresentations::showExportSheet);
  connect(toolbar_, &MainToolbar::sliceRequested, this, [this] { sliceOpenPart(); });

  connect(&viewModel_, &MainViewModel::workspaceChanged, this, &MainView::followWorkspace);
  // A project brings its conversation just before its part: the detail is rebuilt once, for both.
  connect(&viewModel_, &MainViewModel::conversationChanged, this, &MainView::showDetail, Qt::QueuedConnection);
  connect(&viewModel_, &MainViewModel::projectChanged, this, &MainView::followProject);
  connect(&viewModel_, &MainViewModel::recentProjectsChanged, this, &MainView::updateDockRecents);
  connect(&viewModel_, &MainViewModel::assistantFocusPendingChanged, this, [this] {
    if (workspaceView_ && workspaceView_->inspector() && workspaceView_->inspector()->assistant())
      workspaceView_->inspector()->assistant()->focusRequestChanged();
    if (emptyState_) emptyState_->setFocusRequest(viewModel_.assistantFocusPending());
  });
  connect(&dependencies_.defaults, &UserDefaults::changed, this, [this](const QString& key) {
    if (key == QLatin1String(sharesOpenPartKey)) publishOpenPart();
  });
  // The application's engine settings announce their changes; other engines (a test's fixed one)
  // never change.
  if (auto* settings = dynamic_cast<EngineSettings*>(&viewModel_.engines())) {
    for (auto signal : {&EngineSettings::preferredChanged, &EngineSettings::hasClaudeKeyChanged,
                        &EngineSettings::claudeModelChanged}) {
      connect(settings, signal, this, &MainView::refreshAssistantEngine);
    }
  }

  publishTimer_.setSingleShot(true);
  publishTimer_.setInterval(publishDebounce);
  connect(&publishTimer_, &QTimer::timeout, this, &MainView::publishIfDesignChanged);

  if (viewModel_.project()) lastProjectID_ = viewModel_.project()->id();
  followWorkspace();
}

MainView::~MainView() {
  // The part's views reach the window's undo manager and announcer while they go.
  delete splitter_;
}

QString MainView::title() const {
  const auto& workspace = viewModel_.workspace();
  return workspace ? QString::fromStdString(workspace->title().string()) : appText("Sans titre");
}

QString MainView::subtitle() const {
  const auto& workspace = viewModel_.workspace();
  if (!workspace) return {};
  if (const auto& descriptor = workspace->templateDescriptor())
    return QString::fromStdString(localizedName(descriptor->family()).string());
  if (workspace->recipe()) return appText("Recette libre");
  return {};
}

QString MainView::windowTitle() const {
  const QString sub = subtitle();
  return sub.isEmpty() ? title() : title() + QStringLiteral(" — ") + sub;
}

void MainView::setShowsInspector(bool shows) {
  if (shows == showsInspector_) return;
  showsInspector_ = shows;
  storage_.setShowsInspector(shows);
  if (workspaceView_) workspaceView_->setShowsInspector(shows);
  toolbar_->setShowsInspector(shows);
  rebuildContext();
}

void MainView::setShowsSidebar(bool shows) {
  sidebar_->setVisible(shows);
  if (shows && splitter_->sizes().value(0) == 0) {
    const int total = std::max(splitter_->width(), static_cast<int>(ZeltoLayout::sidebarWidth) * 2);
    splitter_->setSizes(
        {static_cast<int>(ZeltoLayout::sidebarWidth), total - static_cast<int>(ZeltoLayout::sidebarWidth)});
  }
  if (shows == showsSidebar_) return;
  showsSidebar_ = shows;
  storage_.setShowsSidebar(shows);
  rebuildContext();
}

void MainView::sidebarMoved() {
  // Dragging the sidebar shut counts as hiding it.
  const bool shown = !sidebar_->isHidden() && splitter_->sizes().value(0) > 0;
  if (shown == showsSidebar_) return;
  showsSidebar_ = shown;
  storage_.setShowsSidebar(shown);
  rebuildContext();
}

bool MainView::showsToolbar() const { return !toolbar_->isHidden(); }

void MainView::setShowsToolbar(bool shows) {
  if (shows == showsToolbar()) return;
  toolbar_->setVisible(shows);
  rebuildContext();
}

void MainView::focusAssistant() {
  setShowsInspector(true);
  viewModel_.setAssistantFocusPending(true);
}

bool MainView::sharesOpenPart() const {
  return dependencies_.defaults.string(QString::fromLatin1(sharesOpenPartKey)) == QLatin1String("true");
}

QFuture<void> MainView::sliceOpenPart() {
  const auto& workspace = viewModel_.workspace();
  if (!workspace) return QtFuture::makeReadyFuture();
  std::optional<ExportSource> source = workspace->exportSource(currentDisplayUnit(dependencies_.defaults));
  if (!source) return QtFuture::makeReadyFuture();
  SliceAction slice = dependencies_.slice;
  if (!slice) {
    DesktopApplications* desktop = dependencies_.desktop;
    if (!desktop) return QtFuture::makeReadyFuture();
    slice = [slicer = slicerApplicationURL(dependencies_.defaults), desktop](const ExportSource& part) {
      return openInSlicer(part, slicer, *desktop);
    };
  }
  const QString noSlicer = appText(
      "Aucune app de cet ordinateur n’ouvre les fichiers 3MF. Installez un trancheur, choisissez-le dans Réglages > "
      "Intégrations, ou exportez la pièce.");
  const QString unknownFailure = appText("Impossible d’ouvrir la pièce dans un trancheur");
  // Building the package takes a while: it runs beside the window, which only hears the outcome.
  QFuture<std::optional<QString>> outcome = QtConcurrent::run(
      [slice = std::move(slice), part = std::move(*source), noSlicer, unknownFailure]() -> std::optional<QString> {
        try {
          if (slice(part)) return std::nullopt;
          return noSlicer;
        } catch (const AppError& error) {
          return error.description();
        } catch (const FileWriteError& error) {
          return fileWriteFailureCause(error);
        } catch (const std::exception& error) {
          return QString::fromUtf8(error.what());
        } catch (...) {
          return unknownFailure;
        }
      });
  return outcome.then(QCoreApplication::instance(), [self = QPointer<MainView>(this)](std::optional<QString> failure) {
    if (self && failure) self->presentations_->showSliceFailure(*failure);
  });
}

void MainView::publishOpenPart() {
  std::optional<ZeltoDocument> document = viewModel_.currentDocument();
  // The shared copy never carries the photograph of a picture template.
  if (document) document->image.reset();
  if (dependencies_.publishOpenPart) {
    dependencies_.publishOpenPart(document, sharesOpenPart());
  } else {
    sharedFolderPublishOpenPart(document, sharesOpenPart(), SharedFolder::group());
  }
  publishedDesign_ = viewModel_.currentDesign();
}

void MainView::designMayHaveChanged() { publishTimer_.start(); }

void MainView::publishIfDesignChanged() {
  // The first publication is the first show's.
  if (!startRequested_) return;
  if (publishedDesign_ && *publishedDesign_ == viewModel_.currentDesign()) return;
  publishOpenPart();
}

void MainView::openExternal(const QUrl& url) {
  if (!url.isLocalFile()) return;
  viewModel_.importFile(url.toLocalFile().toStdString());
}

void MainView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (startRequested_) return;
  startRequested_ = true;
  publishOpenPart();
  start();
}

void MainView::start() {
  // The recent projects are known before the last project is looked for among them.
  viewModel_.refreshRecents().then(this, [this] {
    if (request_) {
      viewModel_.handle(*request_);
    } else if (const QUuid last = storage_.lastProjectID(); !last.isNull()) {
      viewModel_.handle(WindowRequest::forProject(last));
    }
    updateDockRecents();
    started_ = true;
    emit started();
  });
}

void MainView::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls() && MainPresentations::acceptedDrop(event->mimeData()->urls())) {
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}

void MainView::dropEvent(QDropEvent* event) {
  const std::optional<QUrl> file =
      event->mimeData()->hasUrls() ? MainPresentations::acceptedDrop(event->mimeData()->urls()) : std::nullopt;
  if (!file) {
    event->ignore();
    return;
  }
  event->acceptProposedAction();
  viewModel_.importFile(file->toLocalFile().toStdString());
}

void MainView::followWorkspace() {
  for (const QMetaObject::Connection& connection : workspaceConnections_) disconnect(connection);
  workspaceConnections_.clear();
  showDetail();
  if (const auto& workspace = viewModel_.workspace()) {
    workspaceConnections_.push_back(
        connect(workspace.get(), &WorkspaceViewModel::modelChanged, this, &MainView::rebuildContext));
    for (auto designSignal : {&WorkspaceViewModel::templateChanged, &WorkspaceViewModel::valuesChanged,
                              &WorkspaceViewModel::recipeChanged}) {
      workspaceConnections_.push_back(connect(workspace.get(), designSignal, this, [this] {
        refreshTitle();
        designMayHaveChanged();
      }));
    }
    // Setting the 3D view up takes longer than most parts take to make: a part already made goes
    // into the view's first frame instead of waiting behind it.
    workspace->applyFinishedGeneration();
  }
  rebuildContext();
  refreshTitle();
  designMayHaveChanged();
}

void MainView::showDetail() {
  const std::shared_ptr<WorkspaceViewModel> workspace = viewModel_.workspace();
  const std::shared_ptr<ConversationViewModel> conversation = viewModel_.conversation();
  if (detailShown_ && workspace == shownWorkspace_ && conversation == shownConversation_) return;
  // The 3D view goes on from one part to the next: setting OpenGL up again costs more than most
  // parts take to make.
  WorkspaceView::Viewport kept;
  if (workspaceView_ && workspace && conversation) kept = workspaceView_->takeViewport();
  if (QWidget* old = detail_->currentWidget()) {
    detail_->removeWidget(old);
    old->hide();
    // The old view may be the sender of the change: it goes later, its models held until then.
    connect(old, &QObject::destroyed, [held = shownWorkspace_, talk = shownConversation_] {});
    old->deleteLater();
  }
  shownWorkspace_ = workspace;
  shownConversation_ = conversation;
  workspaceView_ = nullptr;
  emptyState_ = nullptr;
  detailShown_ = true;
  if (conversation) {
    QWidget* shown = nullptr;
    if (workspace) {
      workspaceView_ = makeWorkspaceView(*workspace, *conversation, std::move(kept));
      shown = workspaceView_;
    } else {
      emptyState_ = makeEmptyState(*conversation);
      shown = emptyState_;
    }
    detail_->addWidget(shown);
    detail_->setCurrentWidget(shown);
    // The engine shown is the conversation's once it has begun.
    for (auto signal : {&ConversationViewModel::messagesChanged, &ConversationViewModel::thinkingChanged}) {
      connect(conversation.get(), signal, shown, [this] { refreshAssistantEngine(); });
    }
  }
  if (workspaceView_) latencyTrace::mark("workspace");
  emit workspaceViewChanged();
}

WorkspaceView* MainView::makeWorkspaceView(WorkspaceViewModel& workspace, ConversationViewModel& conversation,
                                           WorkspaceView::Viewport kept) {
  AssistantEngines& engines = viewModel_.engines();
  WorkspaceView::ViewportMaker makeViewport = dependencies_.makeViewport;
  if (kept.widget) {
    // As a new viewport starts: nothing shown, the scene and its camera fresh.
    makeViewport = [kept](ViewportOrientation& orientation) {
      if (kept.setInputs) kept.setInputs(ViewportInputs{});
      if (kept.resetScene) kept.resetScene();
      if (kept.setOrientation) kept.setOrientation(&orientation);
      return kept;
    };
  }
  WorkspaceView::Dependencies dependencies{
      .defaults = dependencies_.defaults,
      .inspector = {conversation,
                    engines.availability(engines.preferred()),
                    viewModel_.activeEngine(),
                    {[this] { return viewModel_.assistantFocusPending(); },
                     [this](bool pending) { viewModel_.setAssistantFocusPending(pending); }},
                    [this](const QString& text) { viewModel_.send(text); },
                    [this](AssistantEngine engine) {
                      const auto shown = viewModel_.conversation();
                      if (!shown) return;
                      if (std::optional<std::string> text = shown->retry(engine)) viewModel_.ask(*text, engine);
                    },
                    *announcer_,
                    dependencies_.presentCalibration},
      .sixAxis = dependencies_.sixAxis,
      .undoManager = &undoManager_,
      .drawingBoard = dependencies_.drawingBoard,
      .openDrawing = dependencies_.openDrawing,
      .drawing = DrawingInset::Dependencies(),
      .makeViewport = std::move(makeViewport)};
  auto* view = new WorkspaceView(workspace, std::move(dependencies), detail_);
  view->setShowsInspector(showsInspector_);
  return view;
}

EmptyStateView* MainView::makeEmptyState(ConversationViewModel& conversation) {
  AssistantEngines& engines = viewModel_.engines();
  auto* view = new EmptyStateView(viewModel_.suggestions(), conversation, engines.availability(engines.preferred()),
                                  viewModel_.activeEngine(), detail_);
  connect(view, &EmptyStateView::suggestionChosen, this, [this](const Suggestion& suggestion) {
    viewModel_.browseTemplate(suggestion.templateDescriptor, suggestion.values);
  });
  connect(view, &EmptyStateView::browseRequested, this, [this] { setShowsSidebar(true); });
  connect(view, &EmptyStateView::generateRequested, this, [this](const QString& draft) { viewModel_.send(draft); });
  connect(view, &EmptyStateView::retryRequested, this, [this](AssistantEngine engine) {
    const auto shown = viewModel_.conversation();
    if (!shown) return;
    if (std::optional<std::string> text = shown->retry(engine)) viewModel_.ask(*text, engine);
  });
  connect(view, &EmptyStateView::focusRequestChanged, this,
          [this](bool requested) { viewModel_.setAssistantFocusPending(requested); });
  view->setFocusRequest(viewModel_.assistantFocusPending());
  return view;
}

void MainView::refreshAssistantEngine() {
  AssistantEngines& engines = viewModel_.engines();
  const AssistantAvailability availability = engines.availability(engines.preferred());
  const AssistantEngine engine = viewModel_.activeEngine();
  if (workspaceView_) workspaceView_->setAssistantEngine(availability, engine);
  if (emptyState_) {
    emptyState_->setAvailability(availability);
    emptyState_->setEngine(engine);
  }
}

void MainView::followProject() {
  const auto& project = viewModel_.project();
  const std::optional<QUuid> id = project ? std::optional<QUuid>(project->id()) : std::nullopt;
  if (id == lastProjectID_) return;
  lastProjectID_ = id;
  storage_.setLastProject(id ? projectIDText(*id) : QString());
}

void MainView::updateDockRecents() {
  ZeltoAppDelegate* delegate = dependencies_.delegate;
  if (!delegate) return;
  std::vector<QUuid> ids;
  std::vector<ZeltoAppDelegate::Recent> recents;
  for (const auto& project : viewModel_.recentProjects()) {
    ids.push_back(project->id());
    recents.push_back({project->name(), project->id()});
  }
  if (dockRecentsSet_ && ids == dockRecentIDs_) return;
  dockRecentsSet_ = true;
  dockRecentIDs_ = std::move(ids);
  delegate->setRecents(std::move(recents));
  if (dependencies_.openWindow) delegate->setOpenWindow(dependencies_.openWindow);
}

void MainView::rebuildContext() {
  const auto act = [self = QPointer<MainView>(this)](std::function<void(MainView&)> run) {
    return [self, run = std::move(run)] {
      if (self) run(*self);
    };
  };
  ZeltoCommandContext context;
  context.viewModel = &viewModel_;
  context.open = act([](MainView& view) { view.presentations_->showOpenPanel(); });
  const auto& workspace = viewModel_.workspace();
  if (workspace) context.save = act([](MainView& view) { view.presentations_->showSavePanel(); });
  if (workspace && workspace->model()) {
    context.exportPart = act([](MainView& view) { view.presentations_->showExportSheet(); });
    context.slice = act([](MainView& view) { view.sliceOpenPart(); });
  }
  context.focusAssistant = act([](MainView& view) { view.focusAssistant(); });
  context.measurePhoto = act([](MainView& view) { view.presentations_->showPhotoSheet(); });
  context.inspectorShown = showsInspector_;
  context.toggleInspector = act([](MainView& view) { view.setShowsInspector(!view.showsInspector()); });
  context.sidebarShown = showsSidebar_;
  context.toggleSidebar = act([](MainView& view) { view.setShowsSidebar(!view.showsSidebar()); });
  context.toolbarShown = showsToolbar();
  context.toggleToolbar = act([](MainView& view) { view.setShowsToolbar(!view.showsToolbar()); });
  context_ = std::move(context);
  emit commandContextChanged();
}

void MainView::refreshTitle() { emit titleChanged(); }

}  // namespace zelto
