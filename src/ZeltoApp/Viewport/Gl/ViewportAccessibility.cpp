#include "ZeltoApp/Viewport/Gl/ViewportAccessibility.hpp"

#include "ZeltoApp/Shell/AppText.hpp"
#include "ZeltoApp/Viewport/Gl/GlModelViewport.hpp"

namespace zelto {

ViewportAccessibility::ViewportAccessibility(GlModelViewport* viewport)
    : QAccessibleWidget(viewport, QAccessible::Graphic) {}

QString ViewportAccessibility::text(QAccessible::Text kind) const {
  switch (kind) {
    case QAccessible::Name:
      return appText("Aperçu 3D");
    case QAccessible::Value:
      return static_cast<const GlModelViewport*>(widget())->accessibleValue();
    default:
      return QAccessibleWidget::text(kind);
  }
}

QAccessibleInterface* ViewportAccessibility::factory(const QString&, QObject* object) {
  if (auto* viewport = qobject_cast<GlModelViewport*>(object)) {
    return new ViewportAccessibility(viewport);
  }
  return nullptr;
}

void ViewportAccessibility::install() {
  static const bool installed = [] {
    QAccessible::installFactory(&ViewportAccessibility::factory);
    return true;
  }();
  (void)installed;
}

}  // namespace zelto
