#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QUuid>

#include "ZeltoApp/Core/WindowRequest.hpp"
#include "ZeltoApp/Shell/ZeltoCommands.hpp"

class QWidget;
class QWindow;

namespace zelto {

class CommandRouter;
class MainWindow;
class ZeltoApp;

// The application's windows. Main windows, as many as the user opens, each with a view model of
// its own, come back at the next launch with what they kept. The windows that exist once,
// "drawing" (the shared drawing board), "help" (the booklet), "about" and the settings window, are
// brought to the front when opened again and are not restored. Main thread only.
class SceneManager : public QObject {
  Q_OBJECT

 public:
  // The booklet's start page for the current locale, when there is a booklet.
  using HelpStartPage = std::function<std::optional<QUrl>()>;
  using OpenURL = std::function<void(const QUrl&)>;

  // The key of the application settings listing the main windows open at the last quit.
  static constexpr const char* openWindowsKey = "windows/open";

  // Without a router, only the single windows can be opened.
  SceneManager(ZeltoApp& app, HelpStartPage helpStartPage, OpenURL openURL, QObject* parent = nullptr);
  SceneManager(ZeltoApp& app, CommandRouter& router, HelpStartPage helpStartPage, OpenURL openURL,
               std::function<void()> quit, QObject* parent = nullptr);
  ~SceneManager() override;

  // A new main window with its own storage, centred on the screen and shown.
  MainWindow* openMain(std::optional<WindowRequest> request = {});
  // The settings window, made once; it shows the same menus as the main windows.
  QWidget* openSettings();
  // Opens the window of `scene`: "main", "drawing", "help", "about" or "settings".
  void openScene(const QString& scene);
  // Hands a file from outside (the desktop, a second launch) to the main window in front, opening
  // one first when there is none, and raises it.
  void openExternal(const QUrl& url);
  // Brings the main window in front forward, opening one when there is none.
  void activate();

  // The main windows open at the last quit, each with its own storage, or one new window when there
  // was none. Gives the windows opened.
  std::vector<MainWindow*> restoreMainWindows();
  // Lists the open main windows for the next launch and forgets what closed windows kept.
  void saveOpenMainWindows() const;

  // The open main windows, oldest first.
  std::vector<MainWindow*> mainWindows() const;
  // The main window last in front, or the newest one.
  MainWindow* frontMainWindow() const;
  QWidget* settingsWindow() const { return settings_.data(); }
  ZeltoCommands::Environment environment();

  // Shows the window of `scene` and returns it; nothing for an unknown scene.
  QWidget* openSingle(const QString& scene);
  // The window of `scene` while it is open.
  QWidget* singleWindow(const QString& scene) const;

 private:
  QWidget* makeSingle(const QString& scene);
  MainWindow* openMain(std::optional<WindowRequest> request, QUuid windowID);
  void followFocus(QWindow* window);
  // Tells what the settings file has to say over the window the user is in.
  void presentSettingsNotices();

  ZeltoApp& app_;
  CommandRouter* router_ = nullptr;
  HelpStartPage helpStartPage_;
  OpenURL openURL_;
  std::function<void()> quit_;
  std::map<QString, QPointer<QWidget>> singles_;
  std::vector<QPointer<MainWindow>> mains_;
  QPointer<MainWindow> front_;
  QPointer<QWidget> settings_;
};

}  // namespace zelto
