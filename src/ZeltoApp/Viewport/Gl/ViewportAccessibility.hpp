#pragma once

#include <QAccessibleWidget>

namespace zelto {

class GlModelViewport;

// What screen readers get of the 3D view: one graphic, "Aperçu 3D", valued with the part's spoken
// size; its children are not read.
class ViewportAccessibility : public QAccessibleWidget {
 public:
  explicit ViewportAccessibility(GlModelViewport* viewport);

  QString text(QAccessible::Text kind) const override;
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }

  // Installed once per process: answers for viewports only.
  static QAccessibleInterface* factory(const QString& className, QObject* object);
  static void install();
};

}  // namespace zelto
