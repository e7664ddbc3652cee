#pragma once

#include <QDialog>

#include "framework/ui/FormRows.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace klonar::framework::ui {

class TDBGridEh;

// "Экспорт данных": the grid's dataset written to a file in one of the twelve formats.
// The user picks the format, the file, the columns (all fields, or the visible ones in the
// grid's order), the rows (all, or the selected ones), a header row, and the options of
// the format (separator, quote and encoding of text and CSV, the encoding of dBase, the
// table of an SQL script). "Экспорт" writes the file with a progress bar; "Отмена" stops
// it and no file is left; pressed again while it runs, "Экспорт" does nothing. The outcome
// shows under the bar ("Записано строк: N в файл ..."); an error in an error box.
class ExportDialog : public QDialog {
  Q_OBJECT

 public:
  ExportDialog(TDBGridEh& grid, QWidget* parent = nullptr);
  ~ExportDialog() override;

  // The PDF of the exports in this program: Qt's PDF writer linked into it.
  static void usePdfWriter();

  // Writes the file as the controls say; false when it was not written (error, cancel).
  bool exportNow();
  QString status() const;

  QComboBox* format() const { return format_; }
  QLineEdit* file() const { return file_; }

 private:
  void browse();
  void formatChanged();
  void reject() override;

  TDBGridEh& grid_;
  QComboBox* format_;
  QLineEdit* file_;
  QRadioButton *allColumns_, *visibleColumns_, *allRows_, *selectedRows_;
  QCheckBox* header_;
  CsvRows csv_;
  QLineEdit* table_;
  QProgressBar* bar_;
  QLabel* status_;
  QPushButton *run_, *cancel_, *close_;
  bool running_ = false;
  bool cancelled_ = false;
};

}  // namespace klonar::framework::ui
