#pragma once

#include <memory>
#include <optional>

#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QUrl>
#include <QUuid>

#include "ZeltoApp/Core/WindowRequest.hpp"
#include "ZeltoApp/Main/MainView.hpp"
#include "ZeltoApp/Main/WindowStorage.hpp"
#include "ZeltoApp/Outlines/OutlineSheetMaking.hpp"
#include "ZeltoApp/Shell/ProfilePublisher.hpp"
#include "ZeltoApp/Shell/ZeltoCommands.hpp"

namespace zelto {

class CommandRouter;
class MainViewModel;
class ZeltoApp;

// One main window: its own view model and main view (or, when the projects could not be opened, the
// start-up error), its own menu bar over the application's one router, and the shared printer
// profile kept up to date from its first show.
class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  static constexpr int minimumWidth = 1000;
  static constexpr int minimumHeight = 640;

  // What tests and benchmarks replace; every empty field takes the application's own.
  struct Options {
    WorkspaceView::ViewportMaker makeViewport;
    MainView::SliceAction slice;
    MainView::PublishOpenPart publishOpenPart;
    ProfilePublisher::Publish publishProfile;
    // The outline sheets' models; the application's own without one.
    std::shared_ptr<const OutlineSheetMaking> sheets;
  };

  MainWindow(ZeltoApp& app, CommandRouter& router, ZeltoCommands::Environment environment, WindowStorage storage,
             std::optional<WindowRequest> request, QWidget* parent = nullptr);
  MainWindow(ZeltoApp& app, CommandRouter& router, ZeltoCommands::Environment environment, WindowStorage storage,
             std::optional<WindowRequest> request, Options options, QWidget* parent = nullptr);
  ~MainWindow() override;

  const QUuid& windowID() const { return windowID_; }
  // Null when the projects could not be opened.
  MainView* mainView() const { return mainView_; }
  MainViewModel* viewModel() const { return viewModel_.get(); }
  ZeltoCommands& commands() const { return *commands_; }
  // Null with the start-up error.
  ProfilePublisher* profilePublisher() const { return profilePublisher_; }
  void openExternal(const QUrl& url);

  // Shows, in one alert over this window, what the user has not yet been told about the settings
  // file and the stored printer profiles; nothing when all was said. The first show of every
  // window calls it.
  void presentNotices();
  // The alert of the notices while it is open.
  QMessageBox* noticeAlert() const { return noticeAlert_.data(); }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void publishContext();
  void publishMeasureSession();

  ZeltoApp& app_;
  CommandRouter& router_;
  QUuid windowID_;
  std::unique_ptr<MainViewModel> viewModel_;
  MainView* mainView_ = nullptr;
  ZeltoCommands* commands_ = nullptr;
  ProfilePublisher* profilePublisher_ = nullptr;
  QPointer<QMessageBox> noticeAlert_;
  bool shownOnce_ = false;
};

}  // namespace zelto
