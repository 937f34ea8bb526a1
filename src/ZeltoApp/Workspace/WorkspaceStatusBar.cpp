#include "ZeltoApp/Workspace/WorkspaceStatusBar.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionFocusRect>
#include <QVBoxLayout>

#include "ZeltoApp/Core/Announcer.hpp"
#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/CurrentLocale.hpp"
#include "ZeltoApp/Profiles/PrintProfileStore.hpp"
#include "ZeltoApp/Workspace/Inspector/ParameterControls.hpp"
#include "ZeltoApp/Workspace/WorkspaceViewModel.hpp"
#include "ZeltoDesignSystem/Accessibility.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"
#include "ZeltoDesignSystem/StatusBar.hpp"

namespace zelto {

namespace workspaceStatusBarDetail {

constexpr int popoverWidth = 320;

QLabel* plainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  // Titles, remedies and error texts may come from elsewhere: never read as markup.
  label->setTextFormat(Qt::PlainText);
  return label;
}

QFrame* popover(QWidget* anchor, int spacing) {
  auto* frame = new QFrame(anchor, Qt::Popup);
  frame->setAttribute(Qt::WA_DeleteOnClose);
  frame->setFrameShape(QFrame::StyledPanel);
  frame->setMaximumWidth(popoverWidth);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(spacing);
  layout->setAlignment(Qt::AlignLeading | Qt::AlignTop);
  return frame;
}

// Under the anchor, its leading edges lined up, and kept on the anchor's screen.
void showUnder(QFrame& frame, QWidget& anchor) {
  frame.adjustSize();
  QPoint at = anchor.mapToGlobal(QPoint(0, anchor.height()));
  if (const QScreen* screen = anchor.screen()) {
    const QRect available = screen->availableGeometry();
    if (at.y() + frame.height() > available.bottom()) at.setY(anchor.mapToGlobal(QPoint(0, 0)).y() - frame.height());
    at.setX(std::min(at.x(), available.right() - frame.width()));
  }
  frame.move(at);
  frame.show();
}

// The bar is one strip: its badges keep their text on one line.
StatusBadge* oneLineBadge(StatusLevel level, const QString& text) {
  auto* badge = new StatusBadge(level, text);
  for (QLabel* label : badge->findChildren<QLabel*>()) label->setWordWrap(false);
  return badge;
}

void paintFocus(QAbstractButton& button) {
  if (!button.hasFocus()) return;
  QPainter painter(&button);
  QStyleOptionFocusRect option;
  option.initFrom(&button);
  button.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, &button);
}

// The button a screen reader lands on reads the finding's title, then its level, with the remedy
// as its description; the badge inside it is no element of its own.
class FindingBadgeAccessible : public QAccessibleWidget {
 public:
  explicit FindingBadgeAccessible(FindingBadge* badge) : QAccessibleWidget(badge, QAccessible::Button) {}

  QString text(QAccessible::Text kind) const override {
    if (kind != QAccessible::Value) return QAccessibleWidget::text(kind);
    return QString::fromStdString(accessibilityName(statusLevel(badge().finding().level)));
  }

  int childCount() const override { return 0; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

  void doAction(const QString& name) override {
    if (name == pressAction()) {
      badge().click();
      return;
    }
    QAccessibleWidget::doAction(name);
  }

 private:
  FindingBadge& badge() const { return *static_cast<FindingBadge*>(widget()); }
};

}  // namespace workspaceStatusBarDetail

StatusLevel statusLevel(PrintFinding::Level level) {
  switch (level) {
    case PrintFinding::Level::info:
      return StatusLevel::info;
    case PrintFinding::Level::warning:
      return StatusLevel::warning;
    case PrintFinding::Level::blocking:
      return StatusLevel::blocking;
  }
  return StatusLevel::info;
}

StatusLevel statusLevel(ValidationIssue::Severity severity) {
  return severity == ValidationIssue::Severity::blocking ? StatusLevel::blocking : StatusLevel::warning;
}

StatusBarSnapshot statusBarSnapshot(const WorkspaceViewModel& workspace, DisplayUnit unit,
                                    std::int64_t visibleFindings) {
  StatusBarSnapshot snapshot;
  snapshot.issues = workspace.issues();
  snapshot.generationError = workspace.generationError();
  if (workspace.model()) {
    snapshot.volume = workspace.model()->volume;
    snapshot.report = workspace.model()->report;
  }
  snapshot.hasBlockingIssues = workspace.hasBlockingIssues();
  snapshot.profile = workspace.profileStore().active().settings;
  snapshot.unit = unit;
  snapshot.visibleFindings = visibleFindings;
  return snapshot;
}

FindingBadge::FindingBadge(PrintFinding finding, QWidget* parent)
    : QAbstractButton(parent),
      finding_(std::move(finding)),
      label_(workspaceStatusBarDetail::oneLineBadge(statusLevel(finding_.level),
                                                    QString::fromStdString(finding_.title.string()))) {
  installAccessibleInterface<FindingBadge, workspaceStatusBarDetail::FindingBadgeAccessible>();
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(label_);
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  const QString solution = QString::fromStdString(finding_.solution.string());
  setAccessibleName(QString::fromStdString(finding_.title.string()));
  setAccessibleDescription(solution);
  setToolTip(solution);
  setCursor(Qt::PointingHandCursor);
  connect(this, &QAbstractButton::clicked, this, &FindingBadge::toggleSolution);
}

QSize FindingBadge::sizeHint() const { return label_->sizeHint(); }

void FindingBadge::paintEvent(QPaintEvent*) { workspaceStatusBarDetail::paintFocus(*this); }

void FindingBadge::toggleSolution() {
  using namespace workspaceStatusBarDetail;
  if (showsSolution()) {
    popover_->close();
    return;
  }
  popover_ = popover(this, 8);
  auto* title = plainLabel(QString::fromStdString(finding_.title.string()), popover_);
  QFont headline = Font::zeltoInspector();
  headline.setBold(true);
  title->setFont(headline);
  title->setWordWrap(true);
  auto* solution = plainLabel(QString::fromStdString(finding_.solution.string()), popover_);
  solution->setWordWrap(true);
  popover_->layout()->addWidget(title);
  popover_->layout()->addWidget(solution);
  showUnder(*popover_, *this);
}

MoreFindingsButton::MoreFindingsButton(std::vector<PrintFinding> findings, QWidget* parent)
    : QAbstractButton(parent), findings_(std::move(findings)) {
  const auto count = static_cast<std::int64_t>(findings_.size());
  label_ = workspaceStatusBarDetail::plainLabel(QString::fromStdString(moreFindingsLabel(count)), this);
  setSecondaryForeground(*label_);
  label_->setAttribute(Qt::WA_TransparentForMouseEvents);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(label_);
  setAccessibleName(QString::fromStdString(moreFindingsAccessibleLabel(count)));
  setToolTip(appText("Afficher les autres constats"));
  setCursor(Qt::PointingHandCursor);
  connect(this, &QAbstractButton::clicked, this, &MoreFindingsButton::toggleList);
}

QString MoreFindingsButton::labelText() const { return label_->text(); }

QSize MoreFindingsButton::sizeHint() const { return label_->sizeHint(); }

void MoreFindingsButton::paintEvent(QPaintEvent*) { workspaceStatusBarDetail::paintFocus(*this); }

void MoreFindingsButton::toggleList() {
  using namespace workspaceStatusBarDetail;
  if (showsList()) {
    popover_->close();
    return;
  }
  popover_ = popover(this, 12);
  for (const PrintFinding& finding : findings_) {
    auto* row = new QWidget(popover_);
    auto* rowLayout = new QVBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(2);
    rowLayout->addWidget(new StatusBadge(statusLevel(finding.level), QString::fromStdString(finding.title.string())));
    auto* solution = plainLabel(QString::fromStdString(finding.solution.string()), row);
    solution->setWordWrap(true);
    setSecondaryForeground(*solution);
    rowLayout->addWidget(solution);
    popover_->layout()->addWidget(row);
  }
  showUnder(*popover_, *this);
}

WorkspaceStatusBar::WorkspaceStatusBar(WorkspaceViewModel& workspace, std::int64_t visibleFindings, DisplayUnit unit,
                                       Announcer* announcer, QWidget* parent)
    : QWidget(parent), workspace_(workspace), visibleFindings_(visibleFindings), unit_(unit), announcer_(announcer) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  for (auto signal : {&WorkspaceViewModel::issuesChanged, &WorkspaceViewModel::generationErrorChanged,
                      &WorkspaceViewModel::modelChanged}) {
    connect(&workspace_, signal, this, &WorkspaceStatusBar::refresh);
  }
  for (auto signal : {&PrintProfileStore::profilesChanged, &PrintProfileStore::activeIDChanged}) {
    connect(&workspace_.profileStore(), signal, this, &WorkspaceStatusBar::refresh);
  }
  refresh();
}

void WorkspaceStatusBar::setDisplayUnit(DisplayUnit unit) {
  unit_ = unit;
  refresh();
}

void WorkspaceStatusBar::refresh() {
  using workspaceStatusBarDetail::plainLabel;
  const StatusBarSnapshot snapshot = statusBarSnapshot(workspace_, unit_, visibleFindings_);
  content_ = statusBarContent(snapshot, currentLocaleIdentifier());

  const std::int64_t blocking = blockingCount(snapshot);
  if (blockingCount_ && blocking > *blockingCount_ && announcer_) {
    announcer_->announce(appText("Problème bloquant : voir la barre d’état"));
  }
  blockingCount_ = blocking;

  if (bar_) {
    layout()->removeWidget(bar_);
    bar_->hide();
    bar_->deleteLater();
  }
  bar_ = new StatusBar(this);
  summary_ = nullptr;
  const auto badge = [this](StatusLevel level, const std::string& text) {
    bar_->addItem(workspaceStatusBarDetail::oneLineBadge(level, QString::fromStdString(text)));
  };
  for (const StatusBarContent::IssueBadge& issue : content_.issues) badge(statusLevel(issue.severity), issue.text);
  if (content_.generationError) badge(StatusLevel::blocking, *content_.generationError);
  if (content_.wallBadge) badge(StatusLevel::ok, *content_.wallBadge);
  if (content_.supportBadge) badge(StatusLevel::ok, *content_.supportBadge);
  for (const PrintFinding& finding : content_.findingBadges) bar_->addItem(new FindingBadge(finding));
  if (!content_.moreFindings.empty()) bar_->addItem(new MoreFindingsButton(content_.moreFindings));
  if (content_.summary) {
    bar_->addFlexibleSpace(12);
    summary_ = plainLabel(QString::fromStdString(*content_.summary), nullptr);
    summary_->setWordWrap(false);
    setSecondaryForeground(*summary_);
    summary_->setToolTip(
        appText("Masse et durée : estimation très approximative, pour 2 périmètres et 15 % de remplissage."));
    bar_->addItem(summary_);
  }
  layout()->addWidget(bar_);
}

std::vector<StatusBadge*> WorkspaceStatusBar::badges() const {
  // The plain badges only: those inside finding badges and lists belong to them.
  std::vector<StatusBadge*> found;
  for (StatusBadge* badge : bar_->findChildren<StatusBadge*>(Qt::FindDirectChildrenOnly)) found.push_back(badge);
  return found;
}

std::vector<FindingBadge*> WorkspaceStatusBar::findingBadges() const {
  const QList<FindingBadge*> children = bar_->findChildren<FindingBadge*>(Qt::FindDirectChildrenOnly);
  return {children.begin(), children.end()};
}

MoreFindingsButton* WorkspaceStatusBar::moreFindingsButton() const {
  return bar_->findChild<MoreFindingsButton*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace zelto
