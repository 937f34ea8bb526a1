#include "ZeltoDesignSystem/Accessibility.hpp"

#include <algorithm>
#include <mutex>
#include <vector>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

#include "ZeltoDesignSystem/AccessibleContainer.hpp"
#include "ZeltoDesignSystem/FloatingToolbar.hpp"
#include "ZeltoDesignSystem/InspectorRow.hpp"
#include "ZeltoDesignSystem/ParameterRow.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"

namespace zelto {

namespace {
// A widget read as one element: its children are not reported.
class SingleElementAccessible : public QAccessibleWidget {
 public:
  using QAccessibleWidget::QAccessibleWidget;
  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
};

// The text then the level's name; the symbol is not an element.
class StatusBadgeAccessible : public SingleElementAccessible {
 public:
  explicit StatusBadgeAccessible(StatusBadge* badge) : SingleElementAccessible(badge, QAccessible::StaticText) {}

  QString text(QAccessible::Text kind) const override {
    const auto* badge = static_cast<const StatusBadge*>(widget());
    switch (kind) {
      case QAccessible::Name:
        return badge->text();
      case QAccessible::Value:
        return QString::fromStdString(accessibilityName(badge->level()));
      default:
        return SingleElementAccessible::text(kind);
    }
  }
};

// "label value", one element.
class StatusBarItemAccessible : public SingleElementAccessible {
 public:
  explicit StatusBarItemAccessible(StatusBarItem* item) : SingleElementAccessible(item, QAccessible::StaticText) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) {
      const auto* item = static_cast<const StatusBarItem*>(widget());
      return item->label() + QLatin1Char(' ') + item->value();
    }
    return SingleElementAccessible::text(kind);
  }
};

// A value row is one element, label and value read together; in the other rows the label is no
// element of its own and the control is the row's only child.
class InspectorRowAccessible : public QAccessibleWidget {
 public:
  explicit InspectorRowAccessible(InspectorRow* row)
      : QAccessibleWidget(row, isValueRow(row) ? QAccessible::StaticText : QAccessible::Grouping) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && isValue()) {
      return row().labelText() + QLatin1Char(' ') + row().valueText();
    }
    if (kind == QAccessible::Name) {
      return row().labelText();
    }
    return QAccessibleWidget::text(kind);
  }

  int childCount() const override { return isValue() ? 0 : 1; }

  QAccessibleInterface* child(int index) const override {
    return !isValue() && index == 0 ? QAccessible::queryAccessibleInterface(row().content()) : nullptr;
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    return !isValue() && child && child->object() == row().content() ? 0 : -1;
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    if (isValue()) {
      return nullptr;
    }
    QAccessibleInterface* content = child(0);
    return content && content->rect().contains(x, y) ? content : nullptr;
  }

 private:
  static bool isValueRow(const InspectorRow* row) { return row->style().column == InspectorRowStyle::Column::value; }
  const InspectorRow& row() const { return *static_cast<const InspectorRow*>(widget()); }
  bool isValue() const { return isValueRow(&row()); }
};

class SectionHeaderAccessible : public SingleElementAccessible {
 public:
  explicit SectionHeaderAccessible(PanelSectionHeader* header)
      : SingleElementAccessible(header, QAccessible::Heading) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) {
      return static_cast<const PanelSectionHeader*>(widget())->title();
    }
    return SingleElementAccessible::text(kind);
  }
};

// A button named exactly by its title (no mnemonic stripping), pressed through the press action.
class TitledButtonAccessible : public SingleElementAccessible {
 public:
  TitledButtonAccessible(QAbstractButton* button, QAccessible::Role role, QString (*title)(const QAbstractButton&))
      : SingleElementAccessible(button, role), title_(title) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) {
      return title_(button());
    }
    return SingleElementAccessible::text(kind);
  }

  // A toolbar button is a toggle while its owner gives it an on state.
  QAccessible::Role role() const override {
    if (const auto* icon = qobject_cast<const ToolbarIconButton*>(&button())) {
      return icon->isOn() ? QAccessible::CheckBox : QAccessible::Button;
    }
    return SingleElementAccessible::role();
  }

  QAccessible::State state() const override {
    QAccessible::State state = SingleElementAccessible::state();
    if (const auto* toggle = qobject_cast<const ToolbarIconButton*>(&button()); toggle && toggle->isOn()) {
      state.checkable = true;
      state.checked = *toggle->isOn();
    }
    state.busy = isBusy();
    return state;
  }

  QStringList actionNames() const override {
    QStringList names = SingleElementAccessible::actionNames();
    if (button().isEnabled()) {
      names.prepend(role() == QAccessible::ButtonMenu ? showMenuAction() : pressAction());
    }
    return names;
  }

  void doAction(const QString& name) override {
    if (button().isEnabled() && (name == pressAction() || name == showMenuAction())) {
      const_cast<QAbstractButton&>(button()).click();
      return;
    }
    SingleElementAccessible::doAction(name);
  }

 private:
  const QAbstractButton& button() const { return *static_cast<const QAbstractButton*>(widget()); }
  bool isBusy() const {
    if (const auto* icon = qobject_cast<const ToolbarIconButton*>(&button())) {
      return icon->isBusy();
    }
    if (const auto* menu = qobject_cast<const ToolbarMenuButton*>(&button())) {
      return menu->isBusy();
    }
    return false;
  }

  QString (*title_)(const QAbstractButton&);
};

// A container's children less those hidden from assistive technologies.
class ContainerAccessible : public QAccessibleWidget {
 public:
  explicit ContainerAccessible(AccessibleContainer* container) : QAccessibleWidget(container) {}

  int childCount() const override { return static_cast<int>(shownChildren().size()); }

  QAccessibleInterface* child(int index) const override {
    const std::vector<QAccessibleInterface*> shown = shownChildren();
    return index >= 0 && index < static_cast<int>(shown.size()) ? shown[static_cast<std::size_t>(index)] : nullptr;
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    const std::vector<QAccessibleInterface*> shown = shownChildren();
    const auto found = std::find_if(shown.begin(), shown.end(), [child](const QAccessibleInterface* candidate) {
      return child != nullptr && candidate->object() == child->object();
    });
    return found == shown.end() ? -1 : static_cast<int>(found - shown.begin());
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    QAccessibleInterface* found = QAccessibleWidget::childAt(x, y);
    return found != nullptr && !isHiddenFromAccessibility(found->object()) ? found : nullptr;
  }

 private:
  std::vector<QAccessibleInterface*> shownChildren() const {
    std::vector<QAccessibleInterface*> shown;
    for (int index = 0; index < QAccessibleWidget::childCount(); ++index) {
      QAccessibleInterface* child = QAccessibleWidget::child(index);
      if (child != nullptr && !isHiddenFromAccessibility(child->object())) {
        shown.push_back(child);
      }
    }
    return shown;
  }
};

QString chipTitle(const QAbstractButton& button) { return static_cast<const SuggestionChip&>(button).title(); }
QString iconButtonTitle(const QAbstractButton& button) { return static_cast<const ToolbarIconButton&>(button).title(); }
QString menuButtonTitle(const QAbstractButton& button) { return static_cast<const ToolbarMenuButton&>(button).title(); }

QAccessibleInterface* designSystemAccessible(const QString&, QObject* object) {
  if (auto* badge = qobject_cast<StatusBadge*>(object)) {
    return new StatusBadgeAccessible(badge);
  }
  if (auto* item = qobject_cast<StatusBarItem*>(object)) {
    return new StatusBarItemAccessible(item);
  }
  if (auto* row = qobject_cast<InspectorRow*>(object)) {
    return new InspectorRowAccessible(row);
  }
  if (auto* header = qobject_cast<PanelSectionHeader*>(object)) {
    return new SectionHeaderAccessible(header);
  }
  if (auto* chip = qobject_cast<SuggestionChip*>(object)) {
    return new TitledButtonAccessible(chip, QAccessible::Button, chipTitle);
  }
  if (auto* button = qobject_cast<ToolbarIconButton*>(object)) {
    return new TitledButtonAccessible(button, QAccessible::Button, iconButtonTitle);
  }
  if (auto* menu = qobject_cast<ToolbarMenuButton*>(object)) {
    return new TitledButtonAccessible(menu, QAccessible::ButtonMenu, menuButtonTitle);
  }
  if (auto* container = qobject_cast<AccessibleContainer*>(object)) {
    return new ContainerAccessible(container);
  }
  return nullptr;
}
}  // namespace

void installAccessibility() {
  static std::once_flag installed;
  std::call_once(installed, [] { QAccessible::installFactory(designSystemAccessible); });
}

}  // namespace zelto
