#pragma once

#include <QDialog>

#include "framework/GridDescription.h"

class QCheckBox;
class QSpinBox;
class QTableWidget;

namespace klonar::framework::ui {

// "Свойства таблицы": the grid-wide settings (row lines, frozen columns, footer rows, sum
// list, auto-fit, filter row, server-side filtering) and per column its caption, width and
// visibility. result() is the description with the edits.
class TfmGridProps : public QDialog {
  Q_OBJECT

 public:
  TfmGridProps(const GridDescription& grid, QWidget* parent = nullptr);
  GridDescription result() const;

  QTableWidget* columns() const { return columns_; }
  QCheckBox* cbFilterRow() const { return filterRow_; }

 private:
  GridDescription grid_;
  QTableWidget* columns_ = nullptr;
  QSpinBox* rowLines_ = nullptr;
  QSpinBox* frozen_ = nullptr;
  QSpinBox* footer_ = nullptr;
  QCheckBox* sumList_ = nullptr;
  QCheckBox* autoFit_ = nullptr;
  QCheckBox* filterRow_ = nullptr;
  QCheckBox* filterServer_ = nullptr;
};

}  // namespace klonar::framework::ui
