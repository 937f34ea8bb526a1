#include "ZeltoApp/Main/CatalogSidebar.hpp"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include "ZeltoApp/Core/AppText.hpp"
#include "ZeltoApp/Core/LatencyTrace.hpp"
#include "ZeltoApp/Main/MainViewModel.hpp"
#include "ZeltoApp/Main/RecentsFooter.hpp"
#include "ZeltoDesignSystem/FontTokens.hpp"
#include "ZeltoDesignSystem/ForegroundStyle.hpp"
#include "ZeltoDesignSystem/Palette.hpp"
#include "ZeltoDesignSystem/SymbolIcon.hpp"
#include "ZeltoDesignSystem/Tokens.hpp"

namespace zelto {

namespace catalogSidebarDetail {

// Draws a template row as its name over its summary, and a family row with its template count
// as a badge at the trailing edge; headers and the disclaimer keep the standard look.
class CatalogRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QVariant summary = index.data(CatalogModel::summaryRole);
    const QVariant count = index.data(CatalogModel::countRole);
    if (!summary.isValid() && !count.isValid()) {
      QStyledItemDelegate::paint(painter, option, index);
      return;
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString title = item.text;
    item.text.clear();
    const bool selected = option.state & QStyle::State_Selected;
    if (selected) {
      const QColor onSelection = option.palette.color(QPalette::HighlightedText);
      item.icon = SymbolIcon::named(SymbolName::fromData(index.data(CatalogModel::symbolRole).toString().toStdString()),
                                    onSelection);
    }
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);

    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget).adjusted(2, 0, -6, 0);
    const QColor primary = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    const QColor secondary = selected ? primary : SystemColor::secondaryLabel();
    painter->save();
    if (summary.isValid()) {
      const QFont nameFont = option.font;
      const QFont captionFont = Font::zeltoCaption();
      const int nameHeight = QFontMetrics(nameFont).height();
      const int captionHeight = QFontMetrics(captionFont).height();
      const int top = textRect.top() + (textRect.height() - nameHeight - 2 - captionHeight) / 2;
      painter->setFont(nameFont);
      painter->setPen(primary);
      painter->drawText(QRect(textRect.left(), top, textRect.width(), nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                        QFontMetrics(nameFont).elidedText(title, Qt::ElideRight, textRect.width()));
      painter->setFont(captionFont);
      painter->setPen(secondary);
      painter->drawText(QRect(textRect.left(), top + nameHeight + 2, textRect.width(), captionHeight),
                        Qt::AlignLeft | Qt::AlignVCenter,
                        QFontMetrics(captionFont).elidedText(summary.toString(), Qt::ElideRight, textRect.width()));
    } else {
      const QString badge = QString::number(count.toInt());
      const QFont badgeFont = Font::zeltoCaption();
      const QFontMetrics badgeMetrics(badgeFont);
      const int badgeWidth = std::max(badgeMetrics.horizontalAdvance(badge) + 10, badgeMetrics.height() + 4);
      const QRect badgeRect(textRect.right() - badgeWidth, textRect.center().y() - badgeMetrics.height() / 2 - 1,
                            badgeWidth, badgeMetrics.height() + 2);
      painter->setFont(option.font);
      painter->setPen(primary);
      painter->drawText(textRect.adjusted(0, 0, -badgeWidth - 4, 0), Qt::AlignLeft | Qt::AlignVCenter,
                        QFontMetrics(option.font).elidedText(title, Qt::ElideRight, textRect.width() - badgeWidth - 4));
      painter->setRenderHint(QPainter::Antialiasing);
      QColor fill = secondary;
      fill.setAlphaF(0.18);
      painter->setPen(Qt::NoPen);
      painter->setBrush(fill);
      painter->drawRoundedRect(badgeRect, badgeRect.height() / 2.0, badgeRect.height() / 2.0);
      painter->setFont(badgeFont);
      painter->setPen(secondary);
      painter->drawText(badgeRect, Qt::AlignCenter, badge);
    }
    painter->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (index.data(CatalogModel::summaryRole).isValid()) {
      const int lines = QFontMetrics(option.font).height() + 2 + QFontMetrics(Font::zeltoCaption()).height();
      size.setHeight(std::max(size.height(), lines + 8));
    } else if (index.data(CatalogModel::countRole).isValid()) {
      size.setHeight(std::max(size.height(), QFontMetrics(option.font).height() + 8));
    }
    return size;
  }
};

}  // namespace catalogSidebarDetail

using namespace catalogSidebarDetail;

CatalogSidebar::CatalogSidebar(MainViewModel& viewModel, OpenWindow openWindow, QWidget* parent)
    : QWidget(parent),
      viewModel_(viewModel),
      openWindow_(std::move(openWindow)),
      search_(new QLineEdit(this)),
      list_(new QTreeView(this)),
      disclaimer_(new QLabel(this)),
      model_(new CatalogModel(this)),
      recents_(new RecentsFooter([this](const std::shared_ptr<ZeltoProject>& project) { viewModel_.open(project); },
                                 [this](const std::shared_ptr<ZeltoProject>& project) {
                                   openInNewWindow(WindowRequest::forProject(project->id()));
                                 },
                                 static_cast<bool>(openWindow_), {}, this)) {
  setObjectName(QStringLiteral("zelto.sidebar"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  search_->setObjectName(QStringLiteral("zelto.search"));
  search_->setPlaceholderText(appText("Rechercher un gabarit"));
  search_->setClearButtonEnabled(true);
  search_->setText(viewModel_.searchText());
  auto* searchHolder = new QWidget(this);
  auto* searchLayout = new QVBoxLayout(searchHolder);
  searchLayout->setContentsMargins(8, 8, 8, 4);
  searchLayout->addWidget(search_);
  layout->addWidget(searchHolder);

  list_->setObjectName(QStringLiteral("zelto.catalogue"));
  list_->setModel(model_);
  list_->setItemDelegate(new CatalogRowDelegate(list_));
  list_->setHeaderHidden(true);
  list_->setRootIsDecorated(false);
  list_->setItemsExpandable(false);
  list_->setIndentation(0);
  list_->setWordWrap(true);
  list_->setUniformRowHeights(false);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setIconSize(QSize(18, 18));
  list_->setContextMenuPolicy(Qt::CustomContextMenu);
  // The disclaimer is a text of its own under the list rather than a row of it, so that screen
  // readers read it as text and not as an item to choose. The list is as tall as its rows, within
  // the room there is, and the caption follows its last row.
  list_->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list_->setSizePolicy(list_->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
  disclaimer_->setObjectName(QStringLiteral("zelto.catalogue.disclaimer"));
  disclaimer_->setTextFormat(Qt::PlainText);
  disclaimer_->setWordWrap(true);
  disclaimer_->setFont(Font::zeltoCaption());
  setSecondaryForeground(*disclaimer_);
  disclaimer_->setContentsMargins(8, 2, 8, 6);
  auto* catalogue = new QWidget(this);
  catalogue->setBackgroundRole(QPalette::Base);
  catalogue->setAutoFillBackground(true);
  auto* catalogueLayout = new QVBoxLayout(catalogue);
  catalogueLayout->setContentsMargins(0, 0, 0, 0);
  catalogueLayout->setSpacing(0);
  catalogueLayout->addWidget(list_);
  catalogueLayout->addWidget(disclaimer_);
  catalogueLayout->addStretch(1);
  layout->addWidget(catalogue, 1);
  layout->addWidget(recents_);
  setMinimumWidth(200);

  connect(search_, &QLineEdit::textEdited, this, [this](const QString& text) { viewModel_.setSearchText(text); });
  connect(&viewModel_, &MainViewModel::searchTextChanged, this, [this] {
    if (search_->text() != viewModel_.searchText()) search_->setText(viewModel_.searchText());
    refresh();
  });
  connect(&viewModel_, &MainViewModel::activeFamilyChanged, this, &CatalogSidebar::refresh);
  connect(&viewModel_, &MainViewModel::workspaceChanged, this, &CatalogSidebar::showSelection);
  connect(&viewModel_, &MainViewModel::recentProjectsChanged, this,
          [this] { recents_->setProjects(viewModel_.recentProjects()); });
  // Queued so that the list is never rebuilt inside its own selection signal.
  connect(list_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &CatalogSidebar::userSelectionChanged,
          Qt::QueuedConnection);
  connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& point) {
    std::unique_ptr<QMenu> menu(contextMenuFor(list_->indexAt(point)));
    if (menu) menu->exec(list_->viewport()->mapToGlobal(point));
  });

  if (latencyTrace::enabled()) {
    list_->viewport()->installEventFilter(this);
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, &CatalogSidebar::traceRows);
    connect(&viewModel_, &MainViewModel::workspaceChanged, this, &CatalogSidebar::traceRows);
  }

  recents_->setProjects(viewModel_.recentProjects());
  refresh();
}

CatalogSidebar::Item CatalogSidebar::selection() const {
  if (const auto& workspace = viewModel_.workspace()) {
    if (const auto& descriptor = workspace->templateDescriptor()) return Item::forTemplate(descriptor->id());
  }
  return Item::family(viewModel_.activeFamily());
}

void CatalogSidebar::select(const std::optional<Item>& item) {
  if (!item) return;
  if (const TemplateFamily* family = item->familyValue()) {
    if (*family != viewModel_.activeFamily()) viewModel_.setActiveFamily(*family);
    return;
  }
  const TemplateID& id = *item->templateID();
  for (const MainViewModel::FamilyEntry& entry : viewModel_.families()) {
    for (const TemplateDescriptor& descriptor : entry.templates) {
      if (descriptor.id() != id) continue;
      if (const auto& workspace = viewModel_.workspace()) {
        const auto& open = workspace->templateDescriptor();
        if (open && open->id() == id) return;
      }
      viewModel_.browseTemplate(descriptor);
      return;
    }
  }
}

QMenu* CatalogSidebar::contextMenuFor(const QModelIndex& index, QWidget* parent) const {
  const std::optional<Item> item = CatalogModel::itemAt(index);
  if (!item || !item->templateID()) return nullptr;
  const TemplateID id = *item->templateID();
  auto* menu = new QMenu(parent);
  menu->addAction(appText("Ouvrir"), [this, id] {
    for (const MainViewModel::FamilyEntry& entry : viewModel_.families()) {
      for (const TemplateDescriptor& descriptor : entry.templates) {
        if (descriptor.id() == id) {
          viewModel_.browseTemplate(descriptor);
          return;
        }
      }
    }
  });
  if (openWindow_) {
    menu->addAction(appText("Ouvrir dans une nouvelle fenêtre"),
                    [this, id] { openInNewWindow(WindowRequest::forTemplate(id.rawValue)); });
  }
  return menu;
}

void CatalogSidebar::refresh() {
  model_->rebuild(viewModel_);
  list_->expandAll();
  showDisclaimer();
  showSelection();
  traceRows();
}

namespace catalogSidebarDetail {

QString tracedName(const CatalogItem& item) {
  if (const TemplateFamily* family = item.familyValue()) {
    return QStringLiteral("family:") + QString::fromUtf8(rawValue(*family).data(), qsizetype(rawValue(*family).size()));
  }
  return QStringLiteral("template:") + QString::fromStdString(item.templateID()->rawValue);
}

}  // namespace catalogSidebarDetail

bool CatalogSidebar::eventFilter(QObject* watched, QEvent* event) {
  const bool press = event->type() == QEvent::MouseButtonPress;
  if (watched == list_->viewport() && (press || event->type() == QEvent::MouseButtonRelease)) {
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const std::optional<Item> item = CatalogModel::itemAt(list_->indexAt(mouse->position().toPoint()));
    latencyTrace::markInput(press ? "press" : "release", mouse->timestamp(), item ? tracedName(*item) : QString());
  }
  return QWidget::eventFilter(watched, event);
}

void CatalogSidebar::traceRows() {
  if (!latencyTrace::enabled()) return;
  // After the pending layout, so that the places are the ones on screen.
  QTimer::singleShot(0, this, [this] {
    QStringList rows;
    const QRect inSight = list_->viewport()->rect();
    for (int section = 0; section < model_->rowCount(); ++section) {
      const QModelIndex parent = model_->index(section, 0);
      for (int row = 0; row < model_->rowCount(parent); ++row) {
        const QModelIndex index = model_->index(row, 0, parent);
        const std::optional<Item> item = CatalogModel::itemAt(index);
        const QRect area = list_->visualRect(index);
        if (!item || list_->isRowHidden(row, parent) || !inSight.contains(area)) continue;
        rows.append(tracedName(*item) + QLatin1Char('@') + latencyTrace::place(*list_->viewport(), area));
      }
    }
    latencyTrace::mark("rows", rows.join(QLatin1Char(' ')));
  });
}

void CatalogSidebar::showDisclaimer() {
  const QModelIndex results = model_->resultsSection();
  const QModelIndex last = model_->index(model_->rowCount(results) - 1, 0, results);
  const bool footer = last.isValid() && last.data(CatalogModel::footerRole).toBool();
  if (footer) list_->setRowHidden(last.row(), results, true);
  setSecondaryForeground(*disclaimer_);
  disclaimer_->setText(footer ? last.data().toString() : QString());
  disclaimer_->setVisible(footer);
  list_->updateGeometry();
}

void CatalogSidebar::showSelection() {
  const QModelIndex index = model_->indexOf(selection());
  if (index.isValid()) {
    list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
  } else {
    list_->selectionModel()->clearSelection();
  }
}

void CatalogSidebar::userSelectionChanged() {
  const QModelIndexList selected = list_->selectionModel()->selectedIndexes();
  if (!selected.isEmpty()) {
    const std::optional<Item> item = CatalogModel::itemAt(selected.front());
    if (item && *item != selection()) select(item);
  }
  showSelection();
}

void CatalogSidebar::openInNewWindow(WindowRequest request) const {
  if (openWindow_) openWindow_(request);
}

}  // namespace zelto
