#pragma once

#include <QAccessibleWidget>

namespace zelto {

class GlModelViewport;

// What screen readers get of the 3D view: one graphic, "Aperçu 3D", valued with the part's spoken
// size; its children are not read. Its actions are the host's named commands, before the widget's own.
class ViewportAccessibility : public QAccessibleWidget {
 public:
  explicit ViewportAccessibility(GlModelViewport* viewport);

  QString text(QAccessible::Text kind) const override;
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  QStringList actionNames() const override;
  void doAction(const QString& actionName) override;
  QStringList keyBindingsForAction(const QString& actionName) const override;

  // Installed once per process: answers for viewports only.
  static QAccessibleInterface* factory(const QString& className, QObject* object);
  static void install();

 private:
  const GlModelViewport& viewport() const;
};

}  // namespace zelto
