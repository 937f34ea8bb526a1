#include "ZeltoApp/Workspace/Inspector/ParameterPanel.hpp"

#include <optional>

#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/CurrentLocale.hpp"
#include "ZeltoApp/Core/LatencyTrace.hpp"
#include "ZeltoApp/Core/ValueTexts.hpp"
#include "ZeltoApp/Workspace/Inspector/ParameterControls.hpp"
#include "ZeltoApp/Workspace/Inspector/PortraitPhotoSection.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"
#include "ZeltoDesignSystem/ParameterRow.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"
#include "ZeltoTemplates/Catalogue/TemplateDescriptor.hpp"
#include "ZeltoTemplates/Model/ParameterValues.hpp"

namespace zelto {

ParameterPanel::ParameterPanel(WorkspaceViewModel& workspace, DisplayUnit unit, QWidget* parent)
    : QWidget(parent), workspace_(workspace), unit_(unit), layout_(new QVBoxLayout(this)), generalIssues_(new QWidget) {
  layout_->setContentsMargins(16, 16, 16, 16);
  layout_->setSpacing(16);
  auto* issuesLayout = new QVBoxLayout(generalIssues_);
  issuesLayout->setContentsMargins(0, 0, 0, 0);
  issuesLayout->setSpacing(4);
  layout_->addWidget(generalIssues_);
  layout_->addStretch(1);
  connect(&workspace_, &WorkspaceViewModel::templateChanged, this, &ParameterPanel::rebuild);
  for (auto signal : {&WorkspaceViewModel::valuesChanged, &WorkspaceViewModel::issuesChanged,
                      &WorkspaceViewModel::highlightedKeysChanged, &WorkspaceViewModel::modelChanged}) {
    connect(&workspace_, signal, this, &ParameterPanel::refresh);
  }
  rebuild();
}

FieldControl* ParameterPanel::control(const std::string& key) const {
  const auto found = controls_.find(key);
  return found == controls_.end() ? nullptr : found->second;
}

std::vector<StatusBadge*> ParameterPanel::generalBadges() const {
  std::vector<StatusBadge*> badges;
  for (int index = 0; index < generalIssues_->layout()->count(); ++index) {
    if (auto* badge = qobject_cast<StatusBadge*>(generalIssues_->layout()->itemAt(index)->widget())) {
      badges.push_back(badge);
    }
  }
  return badges;
}

void ParameterPanel::rebuild() {
  if (content_) {
    layout_->removeWidget(content_);
    content_->hide();
    content_->deleteLater();
    content_ = nullptr;
  }
  sections_.clear();
  controls_.clear();
  const std::optional<TemplateDescriptor>& descriptor = workspace_.templateDescriptor();
  if (descriptor && descriptor->image()) {
    if (!photoSection_) {
      photoSection_ = new PortraitPhotoSection(workspace_, *descriptor->image(), this);
      layout_->insertWidget(1, photoSection_);
    }
  } else if (photoSection_) {
    layout_->removeWidget(photoSection_);
    photoSection_->hide();
    photoSection_->deleteLater();
    photoSection_ = nullptr;
  }
  if (descriptor) {
    content_ = new QWidget(this);
    auto* contentLayout = new QVBoxLayout(content_);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(16);
    for (const ParameterSchema::Section& schemaSection : descriptor->schema().sections()) {
      Section section{new QWidget(content_), nullptr, nullptr, nullptr};
      auto* sectionLayout = new QVBoxLayout(section.widget);
      sectionLayout->setContentsMargins(0, 0, 0, 0);
      sectionLayout->setSpacing(8);
      if (schemaSection.title) {
        section.header = new PanelSectionHeader(QString::fromStdString(schemaSection.title->string()), section.widget);
        sectionLayout->addWidget(section.header);
      }
      section.group = new FieldGroup(schemaSection.fields, workspace_, unit_, section.widget);
      sectionLayout->addWidget(section.group);
      for (FieldControl* control : section.group->controls()) controls_.emplace(control->field().key, control);
      if (sections_.empty()) {
        section.sizeLine = new QLabel(section.widget);
        section.sizeLine->setTextFormat(Qt::PlainText);
        section.sizeLine->setFont(Font::zeltoCaption());
        setSecondaryForeground(*section.sizeLine);
        sectionLayout->addWidget(section.sizeLine);
      }
      contentLayout->addWidget(section.widget);
      sections_.push_back(section);
    }
    layout_->insertWidget(photoSection_ ? 2 : 1, content_);
  }
  refresh();
}

void ParameterPanel::refresh() {
  auto* issuesLayout = static_cast<QVBoxLayout*>(generalIssues_->layout());
  while (QLayoutItem* item = issuesLayout->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  for (const ValidationIssue& issue : workspace_.generalIssues()) {
    auto* badge = new StatusBadge(
        issue.severity == ValidationIssue::Severity::blocking ? StatusLevel::blocking : StatusLevel::warning,
        QString::fromStdString(issue.message.string()), generalIssues_);
    badge->setFont(Font::zeltoCaption());
    issuesLayout->addWidget(badge);
  }
  generalIssues_->setVisible(issuesLayout->count() > 0);

  const ParameterValues& values = workspace_.values();
  for (Section& section : sections_) {
    bool anyVisible = false;
    for (FieldControl* control : section.group->controls()) {
      const bool visible = control->field().isVisible(values);
      anyVisible = anyVisible || visible;
      control->setVisible(visible);
      if (visible) control->refresh();
    }
    section.widget->setVisible(anyVisible);
    if (section.sizeLine) {
      const std::optional<GeneratedModel>& model = workspace_.model();
      section.sizeLine->setVisible(model.has_value());
      if (model) {
        section.sizeLine->setText(
            appText("%1 hors tout", QString::fromStdString(sizeText(model->bounds, unit_, currentLocaleIdentifier()))));
      }
    }
  }
  traceFields();
}

void ParameterPanel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  traceFields();
}

void ParameterPanel::traceFields() {
  if (!latencyTrace::enabled()) return;
  // After the pending layout, so that the places are the ones on screen.
  QTimer::singleShot(0, this, [this] {
    QStringList fields;
    for (const auto& [key, control] : controls_) {
      auto* text = control->findChild<QLineEdit*>();
      if (!text || !text->isVisible() || text->visibleRegion().boundingRect() != text->rect()) continue;
      fields.append(QString::fromStdString(key) + QLatin1Char('=') + text->text() + QLatin1Char('@') +
                    latencyTrace::place(*text, text->rect()));
    }
    latencyTrace::mark("fields", fields.join(QLatin1Char(' ')));
    // The sliders: the handle's centre, then the left and right ends of the slider.
    QStringList sliders;
    for (const auto& [key, control] : controls_) {
      auto* slider = control->findChild<StepSlider*>();
      if (!slider || !slider->isVisible() || slider->visibleRegion().boundingRect() != slider->rect()) continue;
      const QPoint left = slider->mapToGlobal(QPoint(0, 0));
      sliders.append(QString::fromStdString(key) + QLatin1Char('=') + QString::number(slider->value()) +
                     QLatin1Char('@') + latencyTrace::place(*slider, slider->handleRect()) +
                     QStringLiteral(":%1-%2").arg(left.x()).arg(left.x() + slider->width() - 1));
    }
    latencyTrace::mark("sliders", sliders.join(QLatin1Char(' ')));
  });
}

}  // namespace zelto
