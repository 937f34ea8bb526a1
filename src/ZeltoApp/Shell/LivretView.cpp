#include "ZeltoApp/Shell/LivretView.hpp"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include "ZeltoApp/Core/AppText.hpp"

namespace zelto {

bool LivretNavigation::follow(const QUrl& url) const {
  if (url.isEmpty() || url.isLocalFile() || url.scheme() == "about") {
    return true;
  }
  if (ouvrirDehors) {
    ouvrirDehors(url);
  }
  return false;
}

const std::vector<QString>& LivretView::langues() {
  static const std::vector<QString> languages{"fr"};
  return languages;
}

std::optional<QString> LivretView::langue(const QLocale& locale) {
  if (locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage) {
    return std::nullopt;
  }
  QString code = QLocale::languageToCode(locale.language());
  if (code == "zh") {
    code = "zh-Hans";
  }
  for (const QString& language : langues()) {
    if (language == code) {
      return code;
    }
  }
  return std::nullopt;
}

std::optional<QUrl> LivretView::pageAccueil(const QLocale& locale, const QString& resources) {
  const std::optional<QString> language = langue(locale);
  if (!language) {
    return std::nullopt;
  }
  const QFileInfo page(resources + "/Livret/" + *language + "/index.html");
  if (!page.isFile()) {
    return std::nullopt;
  }
  return QUrl::fromLocalFile(page.absoluteFilePath());
}

LivretView::LivretView(QUrl accueil, std::function<void(const QUrl&)> openURL, QWidget* parent)
    : QWidget(parent),
      accueil_(std::move(accueil)),
      navigation_{std::move(openURL)},
      browser_(new QTextBrowser(this)),
      back_(new QToolButton(this)),
      forward_(new QToolButton(this)) {
  browser_->setOpenLinks(false);
  browser_->setObjectName("livret");
  back_->setText(appText("Précédent"));
  back_->setObjectName("precedent");
  back_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
  back_->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
  back_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  back_->setEnabled(false);
  forward_->setText(appText("Suivant"));
  forward_->setObjectName("suivant");
  forward_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketRight));
  forward_->setIcon(style()->standardIcon(QStyle::SP_ArrowForward));
  forward_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  forward_->setEnabled(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(back_);
  buttons->addWidget(forward_);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(buttons);
  layout->addWidget(browser_);

  connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
  connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
  connect(browser_, &QTextBrowser::backwardAvailable, back_, &QToolButton::setEnabled);
  connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QToolButton::setEnabled);
  connect(browser_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
    if (navigation_.follow(url)) {
      browser_->setSource(url);
    }
  });
  connect(browser_, &QTextBrowser::sourceChanged, this, [this] { emit pageTitleChanged(pageTitle()); });
}

QString LivretView::pageTitle() const {
  const QString title = browser_->documentTitle();
  return title.isEmpty() ? appText("Aide de Zelto") : title;
}

void LivretView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!loaded_) {
    loaded_ = true;
    browser_->setSource(accueil_);
  }
}

}  // namespace zelto
