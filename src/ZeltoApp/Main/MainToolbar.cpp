#include "ZeltoApp/Main/MainToolbar.hpp"

#include <mutex>

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoDesignSystem/SymbolIcon.hpp"

namespace zelto {

namespace mainToolbarDetail {

// The prominent "Trancher" button. It is drawn as a default button, which screen readers would
// announce with Entrée as its key; but Entrée does nothing to it in a window, so it is read as a plain
// button: its name, its press action, and its tooltip that gives its real keys.
class SliceButton final : public QPushButton {
 public:
  using QPushButton::QPushButton;
};

class SliceButtonAccessible : public QAccessibleWidget {
 public:
  explicit SliceButtonAccessible(SliceButton* button) : QAccessibleWidget(button, QAccessible::Button) {
    addControllingSignal(QStringLiteral("clicked(bool)"));
  }

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name) return button().text();
    if (kind == QAccessible::Accelerator) return QString();
    return QAccessibleWidget::text(kind);
  }

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (button().isEnabled()) names.prepend(pressAction());
    return names;
  }

  void doAction(const QString& name) override {
    if (name == pressAction()) {
      if (button().isEnabled()) static_cast<QPushButton*>(widget())->click();
      return;
    }
    QAccessibleWidget::doAction(name);
  }

  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  const QPushButton& button() const { return *static_cast<const QPushButton*>(widget()); }
};

QAccessibleInterface* sliceButtonAccessible(const QString&, QObject* object) {
  if (auto* button = dynamic_cast<SliceButton*>(object)) return new SliceButtonAccessible(button);
  return nullptr;
}

QPushButton* makeSliceButton(QWidget* parent) {
  static std::once_flag once;
  std::call_once(once, [] { QAccessible::installFactory(sliceButtonAccessible); });
  return new SliceButton(parent);
}

QWidget* spacer(QWidget* parent) {
  auto* widget = new QWidget(parent);
  widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  return widget;
}

}  // namespace mainToolbarDetail

using namespace mainToolbarDetail;

MainToolbar::MainToolbar(MainViewModel& viewModel, QWidget* parent)
    : QToolBar(parent), viewModel_(viewModel), viewModes_(new QButtonGroup(this)), slice_(makeSliceButton(this)) {
  setObjectName(QStringLiteral("zelto.main"));
  setMovable(false);
  setFloatable(false);
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  const QColor tint = palette().color(QPalette::ButtonText);

  auto addItem = [&](const char* name, const char* title, SymbolName symbol, const char* tip) {
    QAction* item = addAction(SymbolIcon::named(symbol, tint), appText(title));
    item->setObjectName(QString::fromLatin1(name));
    item->setToolTip(appText(tip));
    return item;
  };

  connect(addItem("newProject", "Nouveau projet", "square.and.pencil", "Nouveau projet (Ctrl+N)"), &QAction::triggered,
          this, [this] { viewModel_.newProject(); });

  addWidget(spacer(this));
  auto* picker = new QWidget(this);
  picker->setObjectName(QStringLiteral("viewMode"));
  picker->setAccessibleName(appText("Vue"));
  picker->setToolTip(appText("Vue de la pièce (Ctrl+1, Ctrl+2, Ctrl+3)"));
  auto* pickerLayout = new QHBoxLayout(picker);
  pickerLayout->setContentsMargins(0, 0, 0, 0);
  pickerLayout->setSpacing(0);
  viewModes_->setExclusive(true);
  const std::pair<ViewMode, const char*> modes[] = {
      {ViewMode::perspective, "Perspective"}, {ViewMode::top, "Dessus"}, {ViewMode::section, "Coupe"}};
  for (const auto& [mode, title] : modes) {
    auto* button = new QToolButton(picker);
    button->setText(appText(title));
    button->setCheckable(true);
    button->setAutoRaise(false);
    viewModes_->addButton(button, static_cast<int>(mode));
    pickerLayout->addWidget(button);
  }
  connect(viewModes_, &QButtonGroup::idClicked, this, [this](int id) {
    if (const auto& workspace = viewModel_.workspace()) workspace->setViewMode(static_cast<ViewMode>(id));
  });
  viewModeAction_ = addWidget(picker);
  viewModeAction_->setObjectName(QStringLiteral("viewMode"));
  addWidget(spacer(this));

  connect(addItem("measurePhoto", "Mesurer par photo", "camera.viewfinder",
                  "Mesurer un objet par photo, à côté d’une carte bancaire (Ctrl+Maj+M)"),
          &QAction::triggered, this, &MainToolbar::measurePhotoRequested);
  connect(addItem("assistant", "Écrire à l’assistant", "sparkle", "Écrire à l’assistant (Ctrl+L)"), &QAction::triggered,
          this, [this] {
            emit showInspectorRequested();
            viewModel_.setAssistantFocusPending(true);
          });
  inspector_ =
      addItem("inspector", "Paramètres", "sidebar.trailing", "Afficher ou masquer les paramètres (Ctrl+Alt+I)");
  connect(inspector_, &QAction::triggered, this, &MainToolbar::toggleInspectorRequested);
  export_ = addItem("export", "Exporter", "square.and.arrow.up", "Exporter en 3MF, STL ou schéma PDF (Ctrl+E)");
  widgetForAction(export_)->setObjectName(QStringLiteral("zelto.export"));
  connect(export_, &QAction::triggered, this, &MainToolbar::exportRequested);

  slice_->setText(appText("Trancher"));
  // Styles draw the default button framed rather than filled, so the icon takes the text's colour.
  slice_->setIcon(SymbolIcon::named("printer", palette().color(QPalette::ButtonText)));
  slice_->setToolTip(appText("Ouvrir la pièce en 3MF dans le trancheur par défaut (Ctrl+Maj+T)"));
  slice_->setDefault(true);
  slice_->setObjectName(QStringLiteral("slice"));
  connect(slice_, &QPushButton::clicked, this, &MainToolbar::sliceRequested);
  sliceAction_ = addWidget(slice_);
  sliceAction_->setObjectName(QStringLiteral("slice"));

  connect(&viewModel_, &MainViewModel::workspaceChanged, this, &MainToolbar::followWorkspace);
  followWorkspace();
  setShowsInspector(true);
}

void MainToolbar::setShowsInspector(bool shows) {
  showsInspector_ = shows;
  if (QWidget* button = widgetForAction(inspector_)) button->setAccessibleDescription(inspectorValue());
}

QString MainToolbar::inspectorValue() const { return appText(showsInspector_ ? "Affichés" : "Masqués"); }

QAction& MainToolbar::action(const QString& objectName) const {
  for (QAction* item : actions()) {
    if (item->objectName() == objectName) return *item;
  }
  throw std::out_of_range("no toolbar item " + objectName.toStdString());
}

void MainToolbar::followWorkspace() {
  for (const QMetaObject::Connection& connection : workspaceConnections_) disconnect(connection);
  workspaceConnections_.clear();
  if (const auto& workspace = viewModel_.workspace()) {
    workspaceConnections_.push_back(
        connect(workspace.get(), &WorkspaceViewModel::modelChanged, this, &MainToolbar::refresh));
    workspaceConnections_.push_back(
        connect(workspace.get(), &WorkspaceViewModel::viewModeChanged, this, &MainToolbar::refresh));
  }
  refresh();
}

void MainToolbar::refresh() {
  const auto& workspace = viewModel_.workspace();
  const bool built = workspace && workspace->model().has_value();
  viewModeAction_->setVisible(workspace != nullptr);
  if (workspace) {
    if (QAbstractButton* current = viewModes_->button(static_cast<int>(workspace->viewMode()))) {
      current->setChecked(true);
    }
  }
  inspector_->setEnabled(workspace != nullptr);
  export_->setEnabled(built);
  sliceAction_->setEnabled(built);
  slice_->setEnabled(built);
}

}  // namespace zelto
