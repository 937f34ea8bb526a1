#include "ZeltoApp/Shell/SceneManager.hpp"

#include <algorithm>
#include <cmath>

#include <QAction>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSettings>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

#include "ZeltoApp/Controls/WrittenText.hpp"
#include "ZeltoApp/Core/AppIdentity.hpp"
#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/UserDefaults.hpp"
#include "ZeltoApp/Drawing/DrawingBoard.hpp"
#include "ZeltoApp/Drawing/DrawingWindow.hpp"
#include "ZeltoApp/Main/WindowStorage.hpp"
#include "ZeltoApp/Settings/AboutView.hpp"
#include "ZeltoApp/Settings/SettingsView.hpp"
#include "ZeltoApp/Shell/KeyBindings.hpp"
#include "ZeltoApp/Shell/LivretView.hpp"
#include "ZeltoApp/Shell/MainWindow.hpp"
#include "ZeltoApp/Shell/ZeltoApp.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto {

SceneManager::SceneManager(ZeltoApp& app, HelpStartPage helpStartPage, OpenURL openURL, QObject* parent)
    : QObject(parent), app_(app), helpStartPage_(std::move(helpStartPage)), openURL_(std::move(openURL)) {}

SceneManager::SceneManager(ZeltoApp& app, CommandRouter& router, HelpStartPage helpStartPage, OpenURL openURL,
                           std::function<void()> quit, QObject* parent)
    : SceneManager(app, std::move(helpStartPage), std::move(openURL), parent) {
  router_ = &router;
  quit_ = std::move(quit);
  app_.delegate().setOpenWindow([this](const std::optional<WindowRequest>& request) { openMain(request); });
  connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &SceneManager::followFocus);
  connect(&app_.defaults(), &UserDefaults::noticeRaised, this, &SceneManager::presentSettingsNotices);
}

void SceneManager::presentSettingsNotices() {
  if (settings_ && settings_->isActiveWindow()) {
    const QStringList notices = app_.defaults().takeNotices();
    if (notices.isEmpty()) return;
    QMessageBox* alert = makeWrittenAlert(QMessageBox::Warning, appText("Réglages"), notices.join("\n\n"), QString(),
                                          QMessageBox::Ok, settings_);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->open();
    return;
  }
  // Without a window the notices wait for the first one to be shown.
  if (MainWindow* window = frontMainWindow()) window->presentNotices();
}

SceneManager::~SceneManager() {
  for (auto& [scene, window] : singles_) delete window.data();
  delete settings_.data();
  for (const QPointer<MainWindow>& window : mains_) delete window.data();
}

ZeltoCommands::Environment SceneManager::environment() {
  ZeltoCommands::Environment environment;
  environment.openWindow = [this](const QString& scene) { openScene(scene); };
  environment.openMainWindow = [this](const std::optional<WindowRequest>& request) { openMain(request); };
  environment.openURL = openURL_;
  environment.helpStartPage = helpStartPage_;
  environment.quit = quit_;
  environment.delegate = &app_.delegate();
  return environment;
}

void SceneManager::openScene(const QString& scene) {
  if (scene == QLatin1String("main")) {
    openMain();
  } else if (scene == QLatin1String("settings")) {
    openSettings();
  } else {
    openSingle(scene);
  }
}

MainWindow* SceneManager::openMain(std::optional<WindowRequest> request) {
  return openMain(std::move(request), QUuid::createUuid());
}

MainWindow* SceneManager::openMain(std::optional<WindowRequest> request, QUuid windowID) {
  if (!router_) return nullptr;
  auto* window = new MainWindow(app_, *router_, environment(), WindowStorage(windowID), std::move(request));
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->setMinimumSize(MainWindow::minimumWidth, MainWindow::minimumHeight);
  window->resize(window->size().expandedTo(window->minimumSize()));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect frame = window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window->move(frame.topLeft());
  }
  mains_.erase(std::remove(mains_.begin(), mains_.end(), nullptr), mains_.end());
  mains_.emplace_back(window);
  // The newest window is the one in front until the desktop says otherwise.
  front_ = window;
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

QWidget* SceneManager::openSettings() {
  if (!settings_) {
    auto* window = new QWidget;
    window->setWindowTitle(appText("Réglages"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    // The window fits the shown tab, so no band is left around a shorter one.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* bar = new QMenuBar(window);
    layout->setMenuBar(bar);
    if (router_) new ZeltoCommands(*router_, app_.defaults(), environment(), bar);
    layout->addWidget(new SettingsView(app_.profileStore(), app_.engines(), app_.desktop()));
    window->setAttribute(Qt::WA_DeleteOnClose);
    settings_ = window;
  }
  settings_->show();
  settings_->raise();
  settings_->activateWindow();
  return settings_.data();
}

std::vector<MainWindow*> SceneManager::mainWindows() const {
  std::vector<MainWindow*> windows;
  for (const QPointer<MainWindow>& window : mains_) {
    if (window) windows.push_back(window.data());
  }
  return windows;
}

MainWindow* SceneManager::frontMainWindow() const {
  if (front_) return front_.data();
  const std::vector<MainWindow*> windows = mainWindows();
  return windows.empty() ? nullptr : windows.back();
}

void SceneManager::followFocus(QWindow* window) {
  if (window == nullptr) return;
  for (const QPointer<MainWindow>& main : mains_) {
    if (main && main->windowHandle() == window) {
      front_ = main;
      // The drawing shown is this window's part, also while a window that is no main window (the
      // drawing window, the settings) comes to the front.
      app_.drawingBoard().setMainWindow(main);
    }
  }
}

void SceneManager::activate() {
  MainWindow* window = frontMainWindow();
  if (!window) {
    openMain();
    return;
  }
  window->show();
  window->raise();
  window->activateWindow();
}

void SceneManager::openExternal(const QUrl& url) {
  MainWindow* window = frontMainWindow();
  if (!window) window = openMain();
  if (!window) return;
  window->show();
  window->raise();
  window->activateWindow();
  window->openExternal(url);
}

std::vector<MainWindow*> SceneManager::restoreMainWindows() {
  const std::unique_ptr<QSettings> settings = AppIdentity::makeSettings();
  std::vector<MainWindow*> windows;
  for (const QString& text : settings->value(QString::fromLatin1(openWindowsKey)).toStringList()) {
    const QUuid windowID = QUuid::fromString(text);
    if (windowID.isNull()) continue;
    if (MainWindow* window = openMain(std::nullopt, windowID)) windows.push_back(window);
  }
  if (windows.empty()) {
    if (MainWindow* window = openMain()) windows.push_back(window);
  }
  return windows;
}

void SceneManager::saveOpenMainWindows() const {
  const std::unique_ptr<QSettings> settings = AppIdentity::makeSettings();
  QStringList open;
  for (const MainWindow* window : mainWindows()) {
    open.append(window->windowID().toString(QUuid::WithoutBraces).toUpper());
  }
  settings->beginGroup(QStringLiteral("windows"));
  for (const QString& group : settings->childGroups()) {
    if (!open.contains(group, Qt::CaseInsensitive)) settings->remove(group);
  }
  settings->endGroup();
  settings->setValue(QString::fromLatin1(openWindowsKey), open);
  settings->sync();
}

QWidget* SceneManager::singleWindow(const QString& scene) const {
  const auto found = singles_.find(scene);
  return found == singles_.end() ? nullptr : found->second.data();
}

QWidget* SceneManager::openSingle(const QString& scene) {
  QWidget* window = singleWindow(scene);
  if (!window) {
    window = makeSingle(scene);
    if (!window) return nullptr;
    // These windows have no menu bar: the key of the menus' "Fermer la fenêtre" closes them too.
    auto* close = new QAction(window);
    close->setShortcuts(keyBinding(Command::closeWindow).keys);
    close->setShortcutContext(Qt::WindowShortcut);
    connect(close, &QAction::triggered, window, &QWidget::close);
    window->addAction(close);
    singles_[scene] = window;
  }
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

QWidget* SceneManager::makeSingle(const QString& scene) {
  if (scene == QLatin1String("drawing")) {
    // The window names itself after the board's part.
    auto* window = new DrawingWindow(app_.drawingBoard());
    const double height = ZeltoLayout::drawingSheetWidth / ZeltoLayout::drawingAspectRatio + 40;
    window->resize(int(ZeltoLayout::drawingSheetWidth), int(std::lround(height)));
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
  }
  if (scene == QLatin1String("help")) {
    auto* window = new QWidget;
    window->setWindowTitle(appText("Aide de Zelto"));
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    // Without a booklet the window stays empty.
    if (const std::optional<QUrl> start = helpStartPage_ ? helpStartPage_() : std::nullopt) {
      auto* booklet = new LivretView(*start, openURL_);
      // The window is named after the page shown, once the booklet has one.
      connect(booklet, &LivretView::pageTitleChanged, window, &QWidget::setWindowTitle);
      layout->addWidget(booklet);
    }
    window->resize(int(ZeltoLayout::helpWindowWidth), int(ZeltoLayout::helpWindowHeight));
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
  }
  if (scene == QLatin1String("about")) {
    auto* window = new AboutView;
    window->setWindowTitle(appText("À propos de %1", applicationName()));
    // The view sets its own width, which its layout's size hint does not know: the window keeps
    // that width and takes the height the content needs at it.
    const int width = window->width();
    window->setFixedSize(width, window->hasHeightForWidth() ? window->heightForWidth(width) : window->sizeHint().height());
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
  }
  return nullptr;
}

}  // namespace zelto
