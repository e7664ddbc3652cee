#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QTableWidget;

namespace klonar::db {
class DataSet;
}

namespace klonar::framework::ui {

// "Список полей": for a dataset one row per field with "№" (from 0), "Название поля" (the
// display label, or the physical name when "Физические названия" is ticked) and
// "Значение" (the current value as text). "Обновить" and the box read again; "Закрыть"
// closes. Shown modally; the dataset must outlive the window.
class TfmFieldList : public QDialog {
  Q_OBJECT

 public:
  TfmFieldList(db::DataSet& ds, QWidget* parent = nullptr);
  void reread();

  QTableWidget* grid() const { return grid_; }
  QCheckBox* cbPhysical() const { return physical_; }

 private:
  db::DataSet& ds_;
  QTableWidget* grid_ = nullptr;
  QCheckBox* physical_ = nullptr;
};

}  // namespace klonar::framework::ui
