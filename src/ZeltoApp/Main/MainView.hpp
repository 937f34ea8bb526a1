#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QFuture>
#include <QMetaObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QWidget>

#include "ZeltoApp/Core/UndoManager.hpp"
#include "ZeltoApp/Core/WindowRequest.hpp"
#include "ZeltoApp/Main/WindowStorage.hpp"
#include "ZeltoApp/Main/ZeltoCommandContext.hpp"
#include "ZeltoApp/Workspace/PrintingPanel.hpp"
#include "ZeltoApp/Workspace/WorkspaceView.hpp"
#include "ZeltoExport/Documents/ZeltoDocument.hpp"

class QSplitter;
class QStackedWidget;

namespace zelto {

class AccessibleAnnouncer;
class CatalogSidebar;
class ConversationViewModel;
class DesktopApplications;
class DrawingBoard;
class EmptyStateView;
class MainPresentations;
class MainToolbar;
class MainViewModel;
class SixAxisReading;
class UserDefaults;
class ZeltoAppDelegate;
struct ExportSource;

// The content of a main window: the toolbar across the top, then the catalogue in a sidebar beside
// the open part or the start screen. It keeps the window's layout and last project in the window's
// storage, opens what the window was asked for (or its last project) when it first shows, offers
// the menus its command context, gives the application's menu of windows its recent projects and
// keeps the part the tool server may read up to date.
class MainView : public QWidget {
  Q_OBJECT

 public:
  using OpenWindow = std::function<void(const std::optional<WindowRequest>&)>;
  // Hands the part to a slicer; false when nothing on this computer opens 3MF files. Runs away from
  // the main thread and may throw.
  using SliceAction = std::function<bool(const ExportSource&)>;
  using PublishOpenPart = std::function<void(const std::optional<ZeltoDocument>&, bool sharingAllowed)>;

  struct Dependencies {
    UserDefaults& defaults;
    // The export sheet and the slicer need the desktop's applications; none disables both.
    DesktopApplications* desktop = nullptr;
    // The application's menu of windows, when there is one.
    ZeltoAppDelegate* delegate = nullptr;
    // Opens another main window; none leaves the platform's single window.
    OpenWindow openWindow;
    SixAxisReading* sixAxis = nullptr;
    DrawingBoard* drawingBoard = nullptr;
    std::function<void()> openDrawing;
    // The OpenGL viewport without one.
    WorkspaceView::ViewportMaker makeViewport;
    CalibrationPresenter presentCalibration;
    // openInSlicer with the slicer of the settings without one.
    SliceAction slice;
    // The application group's shared folder without one.
    PublishOpenPart publishOpenPart;
  };

  // A design change is shared once typing pauses this long.
  static constexpr std::chrono::milliseconds publishDebounce{80};
  static constexpr const char* sharesOpenPartKey = "mcpSharesOpenPart";

  // The view keeps `viewModel` for its whole life; the caller keeps it alive at least as long.
  MainView(MainViewModel& viewModel, WindowStorage storage, std::optional<WindowRequest> request,
           Dependencies dependencies, QWidget* parent = nullptr);
  ~MainView() override;

  MainViewModel& viewModel() const { return viewModel_; }
  const WindowStorage& storage() const { return storage_; }
  const std::optional<WindowRequest>& request() const { return request_; }

  // "Sans titre" without a part.
  QString title() const;
  // The part's family, "Recette libre" or "".
  QString subtitle() const;
  // "<title> — <subtitle>", or the title alone.
  QString windowTitle() const;

  const ZeltoCommandContext& commandContext() const { return context_; }

  bool showsInspector() const { return showsInspector_; }
  void setShowsInspector(bool shows);
  bool showsSidebar() const { return showsSidebar_; }
  void setShowsSidebar(bool shows);
  bool showsToolbar() const;
  void setShowsToolbar(bool shows);
  // Shows the inspector, then asks the assistant's field for the keyboard.
  void focusAssistant();

  // Hands the built part to the slicer; a failure shows its alert. Finishes on the main thread.
  QFuture<void> sliceOpenPart();
  // Shares the open part without its picture, or withdraws it.
  void publishOpenPart();
  // Only local files are taken: they are imported like a dropped file.
  void openExternal(const QUrl& url);
  bool sharesOpenPart() const;

  // Whether the start of the window (recent projects, request or last project) is over.
  bool hasStarted() const { return started_; }

  CatalogSidebar& sidebar() const { return *sidebar_; }
  MainToolbar& toolbar() const { return *toolbar_; }
  QSplitter& splitter() const { return *splitter_; }
  QStackedWidget& detail() const { return *detail_; }
  MainPresentations& presentations() const { return *presentations_; }
  // The open part's view, null on the start screen.
  WorkspaceView* workspaceView() const { return workspaceView_; }
  EmptyStateView* emptyState() const { return emptyState_; }
  UndoManager& undoManager() { return undoManager_; }

 signals:
  void commandContextChanged();
  void titleChanged();
  // The detail shows another workspace view, or the start screen.
  void workspaceViewChanged();
  void started();

 protected:
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void start();
  void showDetail();
  WorkspaceView* makeWorkspaceView(WorkspaceViewModel& workspace, ConversationViewModel& conversation,
                                   WorkspaceView::Viewport kept);
  EmptyStateView* makeEmptyState(ConversationViewModel& conversation);
  void followWorkspace();
  void followProject();
  // Hands the detail the engine that answers and its availability, as the settings change.
  void refreshAssistantEngine();
  void updateDockRecents();
  void designMayHaveChanged();
  void publishIfDesignChanged();
  void sidebarMoved();
  void rebuildContext();
  void refreshTitle();

  MainViewModel& viewModel_;
  WindowStorage storage_;
  std::optional<WindowRequest> request_;
  Dependencies dependencies_;
  UndoManager undoManager_;
  std::unique_ptr<AccessibleAnnouncer> announcer_;

  QSplitter* splitter_;
  CatalogSidebar* sidebar_;
  MainToolbar* toolbar_;
  QStackedWidget* detail_;
  MainPresentations* presentations_;
  WorkspaceView* workspaceView_ = nullptr;
  EmptyStateView* emptyState_ = nullptr;
  // What the detail shows now, kept alive until its view is gone.
  std::shared_ptr<WorkspaceViewModel> shownWorkspace_;
  std::shared_ptr<ConversationViewModel> shownConversation_;
  bool detailShown_ = false;

  ZeltoCommandContext context_;
  bool showsInspector_;
  bool showsSidebar_;
  bool started_ = false;
  bool startRequested_ = false;
  bool firstPublishDone_ = false;
  std::optional<QUuid> lastProjectID_;
  std::vector<QUuid> dockRecentIDs_;
  bool dockRecentsSet_ = false;
  QTimer publishTimer_;
  std::optional<std::optional<ZeltoDocument::Design>> publishedDesign_;
  std::vector<QMetaObject::Connection> workspaceConnections_;
};

}  // namespace zelto
