#include "ZeltoApp/Shell/SceneManager.hpp"

#include <cmath>

#include <QVBoxLayout>
#include <QWidget>

#include "ZeltoApp/Drawing/DrawingWindow.hpp"
#include "ZeltoApp/Shell/AboutView.hpp"
#include "ZeltoApp/Shell/AppText.hpp"
#include "ZeltoApp/Shell/LivretView.hpp"
#include "ZeltoApp/Shell/ZeltoApp.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto {

SceneManager::SceneManager(ZeltoApp& app, HelpStartPage helpStartPage, OpenURL openURL, QObject* parent)
    : QObject(parent), app_(app), helpStartPage_(std::move(helpStartPage)), openURL_(std::move(openURL)) {}

SceneManager::~SceneManager() {
  for (auto& [scene, window] : singles_) delete window.data();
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
    singles_[scene] = window;
  }
  window->show();
  window->raise();
  window->activateWindow();
  return window;
}

QWidget* SceneManager::makeSingle(const QString& scene) {
  if (scene == QLatin1String("drawing")) {
    auto* window = new DrawingWindow(app_.drawingBoard());
    window->setWindowTitle(appText("Schéma technique coté"));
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
      layout->addWidget(new LivretView(*start, openURL_));
    }
    window->resize(int(ZeltoLayout::helpWindowWidth), int(ZeltoLayout::helpWindowHeight));
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
  }
  if (scene == QLatin1String("about")) {
    auto* window = new AboutView;
    window->setWindowTitle(appText("À propos de %1", applicationName()));
    window->adjustSize();
    window->setFixedSize(window->sizeHint());
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
  }
  return nullptr;
}

}  // namespace zelto
