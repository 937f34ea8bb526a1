#pragma once

#include <functional>
#include <map>
#include <optional>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

class QWidget;

namespace zelto {

class ZeltoApp;

// The windows that exist once: "drawing" (the shared drawing board), "help" (the booklet) and
// "about". Opening one that is open brings it to the front. None of them comes back at the next
// launch. Main thread only.
class SceneManager : public QObject {
  Q_OBJECT

 public:
  // The booklet's start page for the current locale, when there is a booklet.
  using HelpStartPage = std::function<std::optional<QUrl>()>;
  using OpenURL = std::function<void(const QUrl&)>;

  SceneManager(ZeltoApp& app, HelpStartPage helpStartPage, OpenURL openURL, QObject* parent = nullptr);
  ~SceneManager() override;

  // Shows the window of `scene` and returns it; nothing for an unknown scene.
  QWidget* openSingle(const QString& scene);
  // The window of `scene` while it is open.
  QWidget* singleWindow(const QString& scene) const;

 private:
  QWidget* makeSingle(const QString& scene);

  ZeltoApp& app_;
  HelpStartPage helpStartPage_;
  OpenURL openURL_;
  std::map<QString, QPointer<QWidget>> singles_;
};

}  // namespace zelto
