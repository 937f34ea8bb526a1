#include "ZeltoApp/Settings/SettingsView.hpp"

#include <QTabWidget>
#include <QVBoxLayout>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Settings/AboutView.hpp"
#include "ZeltoApp/Settings/EngineSettings.hpp"
#include "ZeltoApp/Settings/GeneralSettings.hpp"
#include "ZeltoApp/Settings/IntegrationSettings.hpp"
#include "ZeltoApp/Settings/IntelligenceSettings.hpp"
#include "ZeltoApp/Settings/PrintSettings.hpp"
#include "ZeltoDesignSystem/SymbolIcon.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto {

namespace {

// The standard margin of a dialog's content.
constexpr int sceneInset = 20;

}  // namespace

SettingsView::SettingsView(PrintProfileStore& profileStore, EngineSettings& engines, DesktopApplications& desktop,
                           QWidget* parent)
    : QWidget(parent),
      tabs_(new QTabWidget),
      general_(new GeneralSettings(engines.defaults())),
      print_(new PrintSettings(profileStore, engines.defaults(), desktop)),
      intelligence_(new IntelligenceSettings(engines, desktop)),
      integrations_(new IntegrationSettings(engines.defaults(), desktop)),
      about_(new AboutView) {
  setWindowTitle(appText("Réglages"));
  // The tab view is the fixed width; the scene's margins lie outside it.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(sceneInset, sceneInset, sceneInset, sceneInset);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(tabs_);
  tabs_->setFixedWidth(static_cast<int>(ZeltoLayout::settingsWidth));

  const QColor symbolColor = palette().color(QPalette::WindowText);
  tabs_->addTab(general_, SymbolIcon::named("gearshape", symbolColor), appText("Général"));
  tabs_->addTab(print_, SymbolIcon::named("printer", symbolColor), appText("Impression"));
  tabs_->addTab(intelligence_, SymbolIcon::named("sparkle", symbolColor), appText("Intelligence"));
  tabs_->addTab(integrations_, SymbolIcon::named("puzzlepiece.extension", symbolColor), appText("Intégrations"));
  auto* aboutPage = new QWidget;
  auto* aboutLayout = new QVBoxLayout(aboutPage);
  aboutLayout->addWidget(about_);
  about_->setMinimumWidth(0);
  about_->setMaximumWidth(QWIDGETSIZE_MAX);
  about_->setSizePolicy(QSizePolicy::Expanding, about_->sizePolicy().verticalPolicy());
  tabs_->addTab(aboutPage, SymbolIcon::named("info.circle", symbolColor), appText("À propos"));

  connect(tabs_, &QTabWidget::currentChanged, this, &SettingsView::fitShownTab);
  fitShownTab();
}

void SettingsView::fitShownTab() {
  // Hidden tabs must not count, or the window would keep the tallest tab's height.
  for (int index = 0; index < tabs_->count(); ++index) {
    QWidget* page = tabs_->widget(index);
    const bool shown = index == tabs_->currentIndex();
    page->setSizePolicy(shown ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                        shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
  }
  tabs_->adjustSize();
  adjustSize();
}

}  // namespace zelto
