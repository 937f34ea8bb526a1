#include "ZeltoApp/Settings/AboutView.hpp"

#include <QApplication>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/BuildInfo.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto {

namespace {

QString orDash(const char* text) { return *text ? QString::fromUtf8(text) : QString::fromUtf8("—"); }

bool isLink(const QString& address) {
  const QUrl url(address, QUrl::StrictMode);
  return url.isValid() && !url.scheme().isEmpty() && !url.host().isEmpty();
}

int points(double value) { return static_cast<int>(value); }

}  // namespace

QString applicationName() {
  if (*BuildInfo::displayName) {
    return QString::fromUtf8(BuildInfo::displayName);
  }
  if (*BuildInfo::name) {
    return QString::fromUtf8(BuildInfo::name);
  }
  return "Zelto";
}

QString shortVersion() { return orDash(BuildInfo::shortVersion); }

QString buildNumber() { return orDash(BuildInfo::buildNumber); }

QString siteLanguagePath(const QLocale& locale) {
  const QLocale::Language language = locale.language();
  const QString code =
      language == QLocale::C || language == QLocale::AnyLanguage ? QString("fr") : QLocale::languageToCode(language);
  for (const char* prefix : {"en", "de", "it", "es"}) {
    if (code == prefix) {
      return "/" + code;
    }
  }
  return QString();
}

QString siteProductComponent(const QString& identifier) {
  const QStringList parts = identifier.split('.', Qt::SkipEmptyParts);
  if (parts.isEmpty()) {
    return QString();
  }
  const QString component = parts.last() == "com" ? parts.first() : parts.last();
  return component.toLower();
}

QString AboutView::defaultBase() {
  return QString::fromUtf8(BuildInfo::siteAddress) + siteLanguagePath() + "/" +
         siteProductComponent(BuildInfo::bundleIdentifier);
}

AboutView::AboutView(QWidget* parent) : AboutView(applicationName(), defaultBase(), QDate::currentDate(), parent) {}

AboutView::AboutView(QString appName, QString base, QDate today, QWidget* parent) : QWidget(parent) {
  setFixedWidth(points(ZeltoLayout::aboutWidth));
  auto* layout = new QVBoxLayout(this);
  const int inset = points(ZeltoSpacing::xLarge);
  layout->setContentsMargins(inset, inset, inset, inset);
  layout->setSpacing(points(ZeltoSpacing::medium));
  layout->setAlignment(Qt::AlignHCenter);

  auto* icon = new QLabel(this);
  icon->setObjectName("icon");
  const int iconSize = points(ZeltoLayout::aboutIconSize);
  icon->setPixmap(QApplication::windowIcon().pixmap(iconSize, iconSize));
  icon->setFixedSize(iconSize, iconSize);
  icon->setAccessibleName(QString());
  layout->addWidget(icon, 0, Qt::AlignHCenter);

  auto* name = new QLabel(appName, this);
  name->setObjectName("name");
  QFont title = name->font();
  title.setPointSizeF(title.pointSizeF() * 1.35);
  title.setWeight(QFont::DemiBold);
  name->setFont(title);
  name->setTextFormat(Qt::PlainText);
  layout->addWidget(name, 0, Qt::AlignHCenter);

  auto* rights = new QVBoxLayout;
  rights->setSpacing(points(ZeltoSpacing::xSmall));
  auto* line = new QLabel(appText("© %1 : L’équipe Zelto").arg(QString::number(today.year())), this);
  line->setObjectName("rights");
  line->setAlignment(Qt::AlignHCenter);
  rights->addWidget(line);
  const QString site = QString::fromUtf8(BuildInfo::siteAddress);
  addLink(rights, site, site);
  layout->addLayout(rights);

  auto* version = new QLabel(appText("Version %1 (build %2)").arg(shortVersion(), buildNumber()), this);
  version->setObjectName("version");
  version->setForegroundRole(QPalette::PlaceholderText);
  version->setAlignment(Qt::AlignHCenter);
  layout->addWidget(version);

  auto* links = new QVBoxLayout;
  links->setSpacing(points(ZeltoSpacing::xSmall));
  addLink(links, appText("Support"), base + "/support");
  addLink(links, appText("Confidentialité"), base + "/privacy");
  layout->addLayout(links);
}

void AboutView::addLink(QVBoxLayout* layout, const QString& text, const QString& address) {
  if (!isLink(address)) {
    return;
  }
  auto* link = new QLabel(this);
  link->setObjectName(text);
  link->setText(QString("<a href=\"%1\">%2</a>").arg(address.toHtmlEscaped(), text.toHtmlEscaped()));
  link->setTextFormat(Qt::RichText);
  link->setOpenExternalLinks(true);
  link->setAlignment(Qt::AlignHCenter);
  layout->addWidget(link);
}

}  // namespace zelto
