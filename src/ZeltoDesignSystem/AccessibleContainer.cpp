#include "ZeltoDesignSystem/AccessibleContainer.hpp"

#include <QVariant>

#include "ZeltoDesignSystem/Accessibility.hpp"

namespace zelto {

namespace {
constexpr const char* accessibilityHiddenProperty = "zeltoHiddenFromAccessibility";
}  // namespace

AccessibleContainer::AccessibleContainer(QWidget* parent) : QWidget(parent) { installAccessibility(); }

void hideFromAccessibility(QWidget& widget) { widget.setProperty(accessibilityHiddenProperty, true); }

bool isHiddenFromAccessibility(const QObject* object) {
  return object != nullptr && object->property(accessibilityHiddenProperty).toBool();
}

}  // namespace zelto
