#include "ZeltoApp/Shell/MainWindow.hpp"

#include <optional>
#include <utility>

#include <QMenuBar>
#include <QStringList>

#include "ZeltoApp/Controls/WrittenText.hpp"
#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Outlines/OutlineSheets.hpp"
#include "ZeltoApp/Shell/CommandRouter.hpp"
#include "ZeltoApp/Shell/StartupErrorView.hpp"
#include "ZeltoApp/Shell/ZeltoApp.hpp"
#include "ZeltoApp/Viewport/Measure/MeasureSession.hpp"
#include "ZeltoApp/Workspace/PrintingPanel.hpp"

namespace zelto {

MainWindow::MainWindow(ZeltoApp& app, CommandRouter& router, ZeltoCommands::Environment environment,
                       WindowStorage storage, std::optional<WindowRequest> request, QWidget* parent)
    : MainWindow(app, router, std::move(environment), std::move(storage), std::move(request), Options{}, parent) {}

MainWindow::MainWindow(ZeltoApp& app, CommandRouter& router, ZeltoCommands::Environment environment,
                       WindowStorage storage, std::optional<WindowRequest> request, Options options, QWidget* parent)
    : QMainWindow(parent), app_(app), router_(router), windowID_(storage.windowID()) {
  setMinimumSize(minimumWidth, minimumHeight);
  MainView::OpenWindow openWindow = environment.openMainWindow;
  if (!openWindow && environment.openWindow) {
    openWindow = [open = environment.openWindow](const std::optional<WindowRequest>&) { open(QStringLiteral("main")); };
  }
  std::function<void()> openDrawing;
  if (environment.openWindow) openDrawing = [open = environment.openWindow] { open(QStringLiteral("drawing")); };
  commands_ = new ZeltoCommands(router_, app_.defaults(), std::move(environment), menuBar());

  if (const AppError* failure = app_.startupError()) {
    setCentralWidget(new StartupErrorView(*failure, this));
    setWindowTitle(appText("Zelto"));
    return;
  }

  std::shared_ptr<const OutlineSheetMaking> sheets =
      options.sheets ? options.sheets : std::make_shared<const OutlineSheets>();
  viewModel_ = std::make_unique<MainViewModel>(app_.repository(), app_.profileStore(), app_.engines(), app_.defaults(),
                                               MainViewModel::catalogue(), std::move(sheets));
  SixAxisReader& spaceMouse = app_.spaceMouse();
  spaceMouse.start();
  mainView_ = new MainView(*viewModel_, std::move(storage), std::move(request),
                           MainView::Dependencies{.defaults = app_.defaults(),
                                                  .desktop = &app_.desktop(),
                                                  .delegate = &app_.delegate(),
                                                  .openWindow = std::move(openWindow),
                                                  .sixAxis = &spaceMouse,
                                                  .drawingBoard = &app_.drawingBoard(),
                                                  .openDrawing = std::move(openDrawing),
                                                  .makeViewport = std::move(options.makeViewport),
                                                  .presentCalibration =
                                                      calibrationAssistantPresenter(app_.defaults(), app_.desktop()),
                                                  .slice = std::move(options.slice),
                                                  .publishOpenPart = std::move(options.publishOpenPart)},
                           this);
  setCentralWidget(mainView_);
  profilePublisher_ = new ProfilePublisher(app_.profileStore(), std::move(options.publishProfile), this);

  connect(mainView_, &MainView::titleChanged, this, [this] { setWindowTitle(mainView_->windowTitle()); });
  connect(mainView_, &MainView::commandContextChanged, this, &MainWindow::publishContext);
  connect(mainView_, &MainView::workspaceViewChanged, this, &MainWindow::publishMeasureSession);
  setWindowTitle(mainView_->windowTitle());
  publishContext();
  publishMeasureSession();
}

MainWindow::~MainWindow() {
  router_.withdraw(this);
  // The view reads its view model to its end.
  delete takeCentralWidget();
  mainView_ = nullptr;
}

void MainWindow::openExternal(const QUrl& url) {
  if (mainView_) mainView_->openExternal(url);
}

void MainWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (profilePublisher_) profilePublisher_->start();
  if (std::exchange(shownOnce_, true)) return;
  // Once the window is on screen, so that the alert has a window to stand over.
  QMetaObject::invokeMethod(this, &MainWindow::presentNotices, Qt::QueuedConnection);
}

void MainWindow::presentNotices() {
  QStringList notices = app_.defaults().takeNotices();
  if (std::optional<QString> profiles = app_.profileStore().takeLoadNotice()) notices.append(*profiles);
  if (notices.isEmpty()) return;
  if (noticeAlert_) {
    // Still open: the new notices join the ones shown.
    noticeAlert_->setText(noticeAlert_->text() + "\n\n" + notices.join("\n\n"));
    return;
  }
  QMessageBox* alert =
      makeWrittenAlert(QMessageBox::Warning, appText("Zelto"), notices.join("\n\n"), QString(), QMessageBox::Ok, this);
  alert->setAttribute(Qt::WA_DeleteOnClose);
  noticeAlert_ = alert;
  alert->open();
}

void MainWindow::publishContext() { router_.publish(this, mainView_->commandContext()); }

void MainWindow::publishMeasureSession() {
  WorkspaceView* view = mainView_->workspaceView();
  router_.publishMeasureSession(this, view ? &view->measureSession() : nullptr);
}

}  // namespace zelto
