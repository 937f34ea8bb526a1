#include "ZeltoApp/Shell/ApplicationIcon.hpp"

#include <QGuiApplication>
#include <QString>

#include "ZeltoApp/Core/AppIdentity.hpp"

// The resources of a static library are registered by hand, outside any namespace.
static bool registerApplicationIconResource() {
  Q_INIT_RESOURCE(ApplicationIcon);
  return true;
}

namespace zelto {

QIcon applicationIcon() {
  static const bool registered = registerApplicationIconResource();
  Q_UNUSED(registered);
  const QString name = QString::fromLatin1(AppIdentity::applicationID);
  return QIcon::fromTheme(name, QIcon(QStringLiteral(":/ZeltoApp/") + name + QStringLiteral(".svg")));
}

void installApplicationIcon() { QGuiApplication::setWindowIcon(applicationIcon()); }

}  // namespace zelto
