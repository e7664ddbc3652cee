#pragma once

#include <QWidget>
#include <functional>

class QHeaderView;

namespace klonar::framework::ui {

// The footer rows of a data grid: one cell per visible column, aligned with the titles,
// yellow with a bold font. The texts come from the grid.
class GridFooter : public QWidget {
 public:
  GridFooter(QHeaderView* header, QWidget* parent = nullptr);

  // The text of a footer cell (row from 0, logical column).
  std::function<QString(int row, int logical)> textOf;
  void setRowCount(int rows);
  int rowCount() const { return rows_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QHeaderView* header_;
  int rows_ = 0;
};

}  // namespace klonar::framework::ui
