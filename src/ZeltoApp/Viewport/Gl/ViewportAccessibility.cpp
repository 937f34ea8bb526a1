#include "ZeltoApp/Viewport/Gl/ViewportAccessibility.hpp"

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Viewport/Gl/GlModelViewport.hpp"

namespace zelto {

ViewportAccessibility::ViewportAccessibility(GlModelViewport* viewport)
    : QAccessibleWidget(viewport, QAccessible::Graphic) {}

QString ViewportAccessibility::text(QAccessible::Text kind) const {
  switch (kind) {
    case QAccessible::Name:
      return appText("Aperçu 3D");
    case QAccessible::Value:
      return viewport().accessibleValue();
    default:
      return QAccessibleWidget::text(kind);
  }
}

QStringList ViewportAccessibility::actionNames() const {
  QStringList names;
  for (const ViewportAction& action : viewport().accessibleActions()) names << action.name;
  return names + QAccessibleWidget::actionNames();
}

void ViewportAccessibility::doAction(const QString& actionName) {
  for (const ViewportAction& action : viewport().accessibleActions()) {
    if (action.name == actionName) {
      // A copy: the command may hand the view new actions while it runs.
      const std::function<void()> run = action.run;
      if (run) run();
      return;
    }
  }
  QAccessibleWidget::doAction(actionName);
}

QStringList ViewportAccessibility::keyBindingsForAction(const QString& actionName) const {
  for (const ViewportAction& action : viewport().accessibleActions()) {
    if (action.name == actionName) return {};
  }
  return QAccessibleWidget::keyBindingsForAction(actionName);
}

const GlModelViewport& ViewportAccessibility::viewport() const {
  return *static_cast<const GlModelViewport*>(widget());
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
