#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QLocale>
#include <QString>
#include <QUrl>
#include <QWidget>

class QTextBrowser;
class QToolButton;

namespace zelto {

// Decides where a link of the help booklet goes: the booklet's own pages (files) and "about:"
// pages are followed inside it; every other address is handed to the desktop and the booklet
// stays on its page.
struct LivretNavigation {
  std::function<void(const QUrl&)> ouvrirDehors;

  // True when the booklet follows the link itself.
  bool follow(const QUrl& url) const;
};

// The help booklet: its pages in the user's language, with back and forward buttons. The start
// page loads the first time the view is shown and the history stays while the view lives.
class LivretView : public QWidget {
  Q_OBJECT

 public:
  // The languages that have a booklet.
  static const std::vector<QString>& langues();
  static std::optional<QString> langue(const QLocale& locale);
  // The start page for the locale under a resources folder, when the booklet has one.
  static std::optional<QUrl> pageAccueil(const QLocale& locale, const QString& resources);

  // `openURL` hands an address to the desktop (the user's browser or mail program).
  LivretView(QUrl accueil, std::function<void(const QUrl&)> openURL, QWidget* parent = nullptr);

  QTextBrowser* browser() const { return browser_; }
  QToolButton* backButton() const { return back_; }
  QToolButton* forwardButton() const { return forward_; }
  // The page's title, or "Aide de Zelto" for a page without one.
  QString pageTitle() const;

 signals:
  void pageTitleChanged(const QString& title);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QUrl accueil_;
  LivretNavigation navigation_;
  QTextBrowser* browser_;
  QToolButton* back_;
  QToolButton* forward_;
  bool loaded_ = false;
};

}  // namespace zelto
