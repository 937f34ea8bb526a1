#pragma once

#include <QWidget>

class QTabWidget;

namespace zelto {

class AboutView;
class DesktopApplications;
class EngineSettings;
class GeneralSettings;
class IntegrationSettings;
class IntelligenceSettings;
class PrintProfileStore;
class PrintSettings;

// The settings window's content: the General, Printing, Intelligence, Integrations and About tabs
// over the application's one profile store and engine settings, so that every main window follows
// a change at once. Its tab view is 640 pixels wide whichever tab is shown, with the scene's
// margins around it; its height follows the tab, and so does the window's.
class SettingsView : public QWidget {
  Q_OBJECT

 public:
  SettingsView(PrintProfileStore& profileStore, EngineSettings& engines, DesktopApplications& desktop,
               QWidget* parent = nullptr);

  QTabWidget& tabs() const { return *tabs_; }
  GeneralSettings& generalTab() const { return *general_; }
  PrintSettings& printTab() const { return *print_; }
  IntelligenceSettings& intelligenceTab() const { return *intelligence_; }
  IntegrationSettings& integrationsTab() const { return *integrations_; }
  AboutView& aboutTab() const { return *about_; }

 private:
  void fitShownTab();

  QTabWidget* tabs_;
  GeneralSettings* general_;
  PrintSettings* print_;
  IntelligenceSettings* intelligence_;
  IntegrationSettings* integrations_;
  AboutView* about_;
};

}  // namespace zelto
