#pragma once

#include <functional>
#include <optional>

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include "ZeltoDesignSystem/InspectorRow.hpp"
#include "ZeltoDesignSystem/StatusLevel.hpp"

namespace zelto {

class StatusBadge;

// A status about one parameter, shown under its control.
struct ParameterIssue {
  StatusLevel level;
  QString message;
};

// One parameter of a form: its labelled control in the caller's row style, its help as the row's
// tooltip (none: no tooltip), and an optional issue as a caption-size badge under the control.
class ParameterRow : public QWidget {
  Q_OBJECT

 public:
  // The row takes the control.
  ParameterRow(const QString& label, const std::optional<QString>& help, const std::optional<ParameterIssue>& issue,
               QWidget* control, InspectorRowStyle style, QWidget* parent = nullptr);

  void setHelp(const std::optional<QString>& help);
  void setIssue(const std::optional<ParameterIssue>& issue);

  InspectorRow& row() const { return *row_; }
  // Hidden while the parameter has no issue.
  StatusBadge& badge() const { return *badge_; }

 private:
  InspectorRow* row_;
  StatusBadge* badge_;
};

// A small capsule button that proposes one ready-made choice; a click runs the action once.
class SuggestionChip : public QAbstractButton {
  Q_OBJECT

 public:
  SuggestionChip(const QString& title, std::function<void()> action, QWidget* parent = nullptr);

  QString title() const { return title_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString title_;
  std::function<void()> action_;
};

// The title of a section of a panel, drawn in capitals in the caption font (semibold, dimmed);
// the title itself stays as given, and screen readers hear it as a heading.
class PanelSectionHeader : public QWidget {
  Q_OBJECT

 public:
  explicit PanelSectionHeader(const QString& title, QWidget* parent = nullptr);

  void setTitle(const QString& title);
  QString title() const { return title_; }
  // What is drawn: the title in upper case.
  QString displayedTitle() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString title_;
};

}  // namespace zelto
