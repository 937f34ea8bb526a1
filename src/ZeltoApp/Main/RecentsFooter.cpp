#include "ZeltoApp/Main/RecentsFooter.hpp"

#include <memory>

#include <unicode/locid.h>
#include <unicode/reldatefmt.h>
#include <unicode/unistr.h>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/ZeltoProject.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/SymbolIcon.hpp"

namespace zelto {

namespace recentsFooterDetail {

// Whole calendar months from `earlier` to `later`, both in local time.
qint64 wholeMonths(const QDateTime& earlier, const QDateTime& later) {
  const QDate from = earlier.date();
  const QDate to = later.date();
  qint64 months = (to.year() - from.year()) * 12LL + (to.month() - from.month());
  if (months > 0 && earlier.addMonths(static_cast<int>(months)) > later) --months;
  return months;
}

struct Offset {
  double amount;
  URelativeDateTimeUnit unit;
};

// The largest unit of which a whole number lies between the dates; negative for the past.
Offset largestUnit(const QDateTime& date, const QDateTime& now) {
  const bool past = date < now;
  const QDateTime& earlier = past ? date : now;
  const QDateTime& later = past ? now : date;
  const double sign = past ? -1 : 1;
  const qint64 seconds = earlier.secsTo(later);
  const qint64 months = wholeMonths(earlier, later);
  if (months >= 12) return {sign * static_cast<double>(months / 12), UDAT_REL_UNIT_YEAR};
  if (months >= 1) return {sign * static_cast<double>(months), UDAT_REL_UNIT_MONTH};
  const qint64 days = seconds / 86400;
  if (days >= 7) return {sign * static_cast<double>(days / 7), UDAT_REL_UNIT_WEEK};
  if (days >= 1) return {sign * static_cast<double>(days), UDAT_REL_UNIT_DAY};
  if (seconds >= 3600) return {sign * static_cast<double>(seconds / 3600), UDAT_REL_UNIT_HOUR};
  if (seconds >= 60) return {sign * static_cast<double>(seconds / 60), UDAT_REL_UNIT_MINUTE};
  return {sign * static_cast<double>(seconds), UDAT_REL_UNIT_SECOND};
}

}  // namespace recentsFooterDetail

using namespace recentsFooterDetail;

QString relativeDateText(const QDateTime& date, const QDateTime& now, const QLocale& locale) {
  UErrorCode status = U_ZERO_ERROR;
  const icu::Locale icuLocale(locale.name().toStdString().c_str());
  icu::RelativeDateTimeFormatter formatter(icuLocale, nullptr, UDAT_STYLE_LONG, UDISPCTX_CAPITALIZATION_NONE, status);
  if (U_FAILURE(status)) return locale.toString(date, QLocale::ShortFormat);
  const Offset offset = largestUnit(date, now);
  icu::UnicodeString text;
  formatter.format(offset.amount, offset.unit, text, status);
  if (U_FAILURE(status)) return locale.toString(date, QLocale::ShortFormat);
  return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}

RecentRow::RecentRow(const ZeltoProject& project, const QDateTime& now, QWidget* parent)
    : QWidget(parent),
      name_(new QLabel(project.name(), this)),
      date_(new QLabel(relativeDateText(project.modifiedAt(), now), this)) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(4);
  for (QLabel* label : {name_, date_}) {
    label->setFont(Font::zeltoCaption());
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  QPalette secondary = date_->palette();
  secondary.setColor(QPalette::WindowText, SystemColor::secondaryLabel());
  date_->setPalette(secondary);
  layout->addWidget(name_);
  layout->addSpacing(4);
  layout->addStretch(1);
  layout->addWidget(date_);
}

RecentsFooter::RecentsFooter(ProjectAction onOpen, ProjectAction onOpenInNewWindow, bool supportsMultipleWindows,
                             Clock now, QWidget* parent)
    : QWidget(parent),
      onOpen_(std::move(onOpen)),
      onOpenInNewWindow_(std::move(onOpenInNewWindow)),
      supportsMultipleWindows_(supportsMultipleWindows),
      now_(now ? std::move(now) : Clock([] { return QDateTime::currentDateTime(); })),
      layout_(new QVBoxLayout(this)),
      title_(new QLabel(appText("Récents"), this)),
      empty_(new QLabel(appText("Aucun projet récent"), this)) {
  setObjectName(QStringLiteral("zelto.recents"));
  setAutoFillBackground(true);
  setBackgroundRole(QPalette::Window);
  layout_->setContentsMargins(12, 8, 12, 8);
  layout_->setSpacing(4);

  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(4);
  auto* clock = new QLabel(this);
  const int side = QFontMetrics(Font::zeltoCaption()).height();
  clock->setPixmap(SymbolIcon::pixmap("clock", SystemColor::secondaryLabel(), side, devicePixelRatioF()));
  QFont titleFont = Font::zeltoCaption();
  titleFont.setWeight(QFont::DemiBold);
  title_->setFont(titleFont);
  empty_->setFont(Font::zeltoCaption());
  QPalette secondary = title_->palette();
  secondary.setColor(QPalette::WindowText, SystemColor::secondaryLabel());
  title_->setPalette(secondary);
  empty_->setPalette(secondary);
  titleRow->addWidget(clock);
  titleRow->addWidget(title_);
  titleRow->addStretch(1);
  layout_->addLayout(titleRow);
  layout_->addWidget(empty_);
  rebuildLinks();
}

void RecentsFooter::setProjects(std::vector<std::shared_ptr<ZeltoProject>> projects) {
  projects_ = std::move(projects);
  rebuildLinks();
}

void RecentsFooter::rebuildLinks() {
  for (QPushButton* link : links_) delete link;
  links_.clear();
  empty_->setVisible(projects_.empty());
  const QDateTime now = now_();
  const std::size_t count = std::min<std::size_t>(projects_.size(), shownProjects);
  for (std::size_t position = 0; position < count; ++position) {
    const std::shared_ptr<ZeltoProject> project = projects_[position];
    auto* link = new QPushButton(this);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setFont(Font::zeltoCaption());
    link->setAccessibleName(project->name());
    auto* row = new RecentRow(*project, now, link);
    auto* rowLayout = new QHBoxLayout(link);
    rowLayout->setContentsMargins(0, 2, 0, 2);
    rowLayout->addWidget(row);
    link->setMinimumHeight(row->sizeHint().height() + 4);
    link->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(link, &QPushButton::clicked, this, [this, project] { onOpen_(project); });
    link->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(link, &QWidget::customContextMenuRequested, this, [this, link, position](const QPoint& point) {
      std::unique_ptr<QMenu> menu(contextMenuFor(static_cast<int>(position)));
      if (menu) menu->exec(link->mapToGlobal(point));
    });
    layout_->addWidget(link);
    links_.push_back(link);
  }
}

QMenu* RecentsFooter::contextMenuFor(int position, QWidget* parent) const {
  if (position < 0 || static_cast<std::size_t>(position) >= links_.size()) return nullptr;
  const std::shared_ptr<ZeltoProject> project = projects_[static_cast<std::size_t>(position)];
  auto* menu = new QMenu(parent);
  menu->addAction(appText("Ouvrir"), [this, project] { onOpen_(project); });
  if (supportsMultipleWindows_) {
    menu->addAction(appText("Ouvrir dans une nouvelle fenêtre"), [this, project] { onOpenInNewWindow_(project); });
  }
  return menu;
}

}  // namespace zelto
