#pragma once

#include <QWizard>
#include <memory>
#include <vector>

#include "framework/ui/FormRows.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QTableWidget;

namespace klonar::formats {
class RowReader;
}

namespace klonar::framework::ui {

class TDBGridEh;

// "Импорт данных": rows of a file loaded into the grid's dataset, so that the table's own
// rules apply, in one transaction. Pages: "Файл и формат" (the file, its format among the
// four, the options of a CSV or text file), "Соответствие полей" (each field of the grid
// and the file column it takes, by name at first, with the first rows of the file),
// "Отказанные строки" (go on after a refused row, or stop and load nothing), "Загрузка"
// (the run with its progress, the log of refused rows and the counts at the end). "Отмена"
// during the run rolls everything back; pressed again the run is not started twice.
class ImportWizard : public QWizard {
  Q_OBJECT

 public:
  ImportWizard(TDBGridEh& grid, QWidget* parent = nullptr);
  ~ImportWizard() override;

  // The file read with the current options (for the mapping page); throws Error.
  std::unique_ptr<formats::RowReader> openFile() const;
  // Loads the file; false when nothing was loaded (an error, a cancel, a stop).
  bool runImport();
  QString log() const;
  QString status() const;

 private:
  void browse();
  void fillMapping();
  void reject() override;
  void initializePage(int id) override;
  bool validateCurrentPage() override;

  TDBGridEh& grid_;
  QLineEdit* file_;
  QComboBox* format_;
  CsvRows csv_;
  QCheckBox* header_;
  QTableWidget *mapping_, *preview_;
  QRadioButton *skip_, *stop_;
  QProgressBar* bar_;
  QLabel* status_;
  QPlainTextEdit* log_;
  std::vector<QComboBox*> choices_;
  bool running_ = false, cancelled_ = false, done_ = false;
};

}  // namespace klonar::framework::ui
