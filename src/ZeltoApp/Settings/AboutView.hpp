#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QWidget>

class QVBoxLayout;

namespace zelto {

// The application's name and versions as the build gives them, with their fallbacks.
QString applicationName();
QString shortVersion();
QString buildNumber();

// The part of the maker's site address for the locale's language: "/en", "/de", "/it", "/es",
// or nothing (French and every other language).
QString siteLanguagePath(const QLocale& locale = QLocale());
// The product's part of the site address, from an identifier like "io.zelto.Zelto": its last
// part, or its first when the last is "com", in lower case.
QString siteProductComponent(const QString& identifier);

// The About window's content: icon, name, rights line, site, version and the support and privacy
// links, opened in the user's browser.
class AboutView : public QWidget {
  Q_OBJECT

 public:
  // `base` is the address of the product's pages on the maker's site; `today` dates the rights
  // line.
  AboutView(QString appName, QString base, QDate today, QWidget* parent = nullptr);
  // The view as the application shows it: the build's name, the site for the current locale and
  // today's date.
  explicit AboutView(QWidget* parent = nullptr);

  static QString defaultBase();

 private:
  void addLink(QVBoxLayout* layout, const QString& text, const QString& address);
};

}  // namespace zelto
