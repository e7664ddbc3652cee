#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace klonar::db {
class DataSet;
}

namespace klonar::framework::ui {

// "Поиск": finds the first row of a dataset whose field has the value typed ("С начала
// значения" matches the beginning only, "Без учёта регистра" ignores letter case). "Найти"
// moves the cursor there, or says "Запись не найдена". The dataset must outlive it.
class TfmLocateDialog : public QDialog {
  Q_OBJECT

 public:
  TfmLocateDialog(db::DataSet& ds, const std::string& field, QWidget* parent = nullptr);
  // "Найти": true when a row was found.
  bool find();

  QComboBox* cbField() const { return field_; }
  QLineEdit* edValue() const { return value_; }
  QCheckBox* cbPartial() const { return partial_; }
  QCheckBox* cbNoCase() const { return noCase_; }

 private:
  db::DataSet& ds_;
  QComboBox* field_ = nullptr;
  QLineEdit* value_ = nullptr;
  QCheckBox* partial_ = nullptr;
  QCheckBox* noCase_ = nullptr;
};

}  // namespace klonar::framework::ui
