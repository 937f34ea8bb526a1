#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QAbstractButton>
#include <QFrame>
#include <QPointer>
#include <QWidget>

#include "ZeltoApp/Core/DisplayUnit.hpp"
#include "ZeltoApp/Workspace/StatusBarContent.hpp"
#include "ZeltoDesignSystem/StatusLevel.hpp"
#include "ZeltoPrintCheck/PrintFinding.hpp"

class QLabel;

namespace zelto {

class Announcer;
class StatusBadge;
class StatusBar;
class WorkspaceViewModel;

StatusLevel statusLevel(PrintFinding::Level level);
StatusLevel statusLevel(ValidationIssue::Severity severity);

// What the status bar reads of the workspace and its active profile now.
StatusBarSnapshot statusBarSnapshot(const WorkspaceViewModel& workspace, DisplayUnit unit,
                                    std::int64_t visibleFindings);

// One finding of the print check as a badge; a click opens a card with its remedy.
class FindingBadge : public QAbstractButton {
  Q_OBJECT

 public:
  explicit FindingBadge(PrintFinding finding, QWidget* parent = nullptr);

  const PrintFinding& finding() const { return finding_; }
  bool showsSolution() const { return !popover_.isNull() && popover_->isVisible(); }
  // The open card, null while closed.
  QFrame* solutionCard() const { return popover_; }
  StatusBadge* label() const { return label_; }

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void toggleSolution();

  PrintFinding finding_;
  StatusBadge* label_;
  QPointer<QFrame> popover_;
};

// "+ N": the findings without a badge of their own, listed in a popover on a click.
class MoreFindingsButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit MoreFindingsButton(std::vector<PrintFinding> findings, QWidget* parent = nullptr);

  const std::vector<PrintFinding>& findings() const { return findings_; }
  bool showsList() const { return !popover_.isNull() && popover_->isVisible(); }
  QFrame* list() const { return popover_; }
  QString labelText() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void toggleList();

  std::vector<PrintFinding> findings_;
  QLabel* label_;
  QPointer<QFrame> popover_;
};

// The strip under the 3D stage: the issues of the values, a failed generation or the print check's
// verdict, and the model's volume, mass and print time. It follows the workspace and the profile
// store, and tells screen-reader users when the number of blocking problems grows.
class WorkspaceStatusBar : public QWidget {
  Q_OBJECT

 public:
  // `announcer` may be null; it must outlive the bar otherwise.
  WorkspaceStatusBar(WorkspaceViewModel& workspace, std::int64_t visibleFindings, DisplayUnit unit,
                     Announcer* announcer, QWidget* parent = nullptr);

  void setDisplayUnit(DisplayUnit unit);
  // Reads the workspace again.
  void refresh();

  StatusBar* bar() const { return bar_; }
  const StatusBarContent& content() const { return content_; }
  std::vector<StatusBadge*> badges() const;
  std::vector<FindingBadge*> findingBadges() const;
  MoreFindingsButton* moreFindingsButton() const;
  QLabel* summaryLabel() const { return summary_; }

 private:
  WorkspaceViewModel& workspace_;
  std::int64_t visibleFindings_;
  DisplayUnit unit_;
  Announcer* announcer_;
  StatusBar* bar_ = nullptr;
  QLabel* summary_ = nullptr;
  StatusBarContent content_;
  std::optional<std::int64_t> blockingCount_;
};

}  // namespace zelto
