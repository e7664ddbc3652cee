#pragma once

#include <QHeaderView>
#include <QLineEdit>
#include <functional>
#include <vector>

#include "framework/GridDescription.h"

namespace klonar::framework::ui {

// The title row of a data grid: multi-line captions, sort markers (an arrow, and the sort
// index when several columns are sorted) and, when the filter row is on, an edit under
// each title for the column's filter. It reads the markers from the grid's description;
// the grid owns both.
class GridHeader : public QHeaderView {
 public:
  explicit GridHeader(QWidget* parent = nullptr);

  // What the header shows for a logical section (model column): its marker and sort index
  // among the marked columns, and how many columns are marked.
  std::function<const GridColumn*(int logical)> columnOf;
  std::function<int()> sortedCount;
  // The user finished a filter cell (Enter or leaving it): logical section and its text.
  std::function<void(int logical, const QString& text)> filterEdited;

  void setFilterRowVisible(bool visible);
  bool filterRowVisible() const { return filterRow_; }
  // The edit of a section's filter (null when the filter row is off).
  QLineEdit* filterEdit(int logical) const;
  // Puts the filter texts of the description into the edits.
  void refreshFilters();
  // The height of one title line.
  int titleHeight() const;
  // Places the filter edits under their titles (after scrolling or resizing).
  void layoutEditors();

  QSize sizeHint() const override;

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void rebuildEditors();
  bool filterRow_ = false;
  std::vector<QLineEdit*> editors_;
};

}  // namespace klonar::framework::ui
