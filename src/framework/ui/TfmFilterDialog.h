#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace klonar::framework::ui {

class TDBGridEh;

// "Фильтр": the filter of one column of a grid (the text of its filter cell: an optional
// operator =, <>, >, >=, <, <=, ~ and a value). "Применить" sets it and the grid's filter
// applies; "Очистить" clears every column filter. The grid must outlive it.
class TfmFilterDialog : public QDialog {
  Q_OBJECT

 public:
  TfmFilterDialog(TDBGridEh& grid, QWidget* parent = nullptr);
  void applyFilter();
  void clearFilter();

  QComboBox* cbField() const { return field_; }
  QLineEdit* edCondition() const { return condition_; }

 private:
  TDBGridEh& grid_;
  QComboBox* field_ = nullptr;
  QLineEdit* condition_ = nullptr;
};

}  // namespace klonar::framework::ui
