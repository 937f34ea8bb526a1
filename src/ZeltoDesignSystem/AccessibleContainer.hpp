#pragma once

#include <QWidget>

namespace zelto {

// A plain container whose children a screen reader finds, except those hidden from it with
// hideFromAccessibility.
class AccessibleContainer : public QWidget {
  Q_OBJECT

 public:
  explicit AccessibleContainer(QWidget* parent = nullptr);
};

// Hides `widget`, a child of an AccessibleContainer, from assistive technologies: a picture that
// only decorates, or a text that repeats what its neighbour already says.
void hideFromAccessibility(QWidget& widget);
// Whether `object` is hidden from assistive technologies.
bool isHiddenFromAccessibility(const QObject* object);

}  // namespace zelto
