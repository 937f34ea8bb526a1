#pragma once

#include <functional>
#include <optional>

#include <QWidget>

#include "ZeltoApp/Core/WindowRequest.hpp"
#include "ZeltoApp/Main/CatalogModel.hpp"

class QLabel;
class QLineEdit;
class QMenu;
class QTreeView;

namespace zelto {

class MainViewModel;
class RecentsFooter;

// The catalogue column of a main window: the search field, the families while nothing is
// searched, the listed templates and, under the list, the recent projects. It keeps nothing of its
// own: what it shows is read from the window's view model, redrawn when that changes, and every
// choice goes back to it or opens a new window.
class CatalogSidebar : public QWidget {
  Q_OBJECT

 public:
  using Item = CatalogItem;
  // Opens a new main window for the request.
  using OpenWindow = std::function<void(const WindowRequest&)>;

  // `openWindow` empty means the platform shows a single window: nothing offers a new one.
  CatalogSidebar(MainViewModel& viewModel, OpenWindow openWindow, QWidget* parent = nullptr);

  // The item the list shows selected: the open template, or else the active family.
  Item selection() const;
  // What choosing `item` in the list does; nothing for no item.
  void select(const std::optional<Item>& item);
  // The context menu of a template row, owned by the caller; none for other rows.
  QMenu* contextMenuFor(const QModelIndex& index, QWidget* parent = nullptr) const;

  QLineEdit& searchField() const { return *search_; }
  QTreeView& list() const { return *list_; }
  // The family's disclaimer, right under its templates; hidden for a family without one.
  QLabel& disclaimer() const { return *disclaimer_; }
  const CatalogModel& model() const { return *model_; }
  RecentsFooter& recents() const { return *recents_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void refresh();
  void showDisclaimer();
  void showSelection();
  void userSelectionChanged();
  void openInNewWindow(WindowRequest request) const;
  // With the latency trace on: the rows wholly in sight and where they are, once laid out.
  void traceRows();

  MainViewModel& viewModel_;
  OpenWindow openWindow_;
  QLineEdit* search_;
  QTreeView* list_;
  QLabel* disclaimer_;
  CatalogModel* model_;
  RecentsFooter* recents_;
};

}  // namespace zelto
