#pragma once

#include <QStyledItemDelegate>
#include <functional>

class QTableView;

namespace klonar::framework::ui {

// The cell drawing of every grid of the program: the cells of the current row get the
// background $FFFF00 of the platform's colour encoding (blue in the high byte, so aqua),
// except the focused cell while the grid has the focus; then the default drawing runs.
class GridDelegate : public QStyledItemDelegate {
 public:
  // The colour of the current row, 0x00BBGGRR.
  static constexpr unsigned kCurrentRowColor = 0x00FFFF00;
  static QColor currentRowColor();

  GridDelegate(QTableView* view, std::function<int()> currentRow);
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  // Tells a GridView which editor is open.
  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  // Whether a cell is drawn with the current-row background.
  bool paintsCurrentRow(const QModelIndex& index) const;

 private:
  QTableView* view_;
  std::function<int()> currentRow_;
};

}  // namespace klonar::framework::ui
