#pragma once

#include <QAccessible>
#include <QAccessibleInterface>
#include <QStringList>

namespace zelto {

// Every name a screen reader finds under `root`, hidden widgets included, walking the accessibility
// tree as it does.
inline QStringList accessibleNames(QAccessibleInterface* root) {
  QStringList names;
  if (!root) return names;
  names << root->text(QAccessible::Name);
  for (int index = 0; index < root->childCount(); ++index) names << accessibleNames(root->child(index));
  return names;
}

}  // namespace zelto
