#pragma once

#include <QString>
#include <string>

class QMdiArea;
class QPrinter;

namespace klonar::framework {
class Prompter;
class SettingsStore;
}  // namespace klonar::framework
namespace klonar::platform {
class FileSystem;
}

namespace klonar::framework::ui {

class GridPrinter;
class TDBGridEh;
struct ExportTable;

// The commands of the shared grid menu, on one grid (the focused one; the actions find it).
// Every command that writes or reads a file takes the prompter for its dialogs and boxes.
class GridCommands {
 public:
  // The part of the grid a selection export writes: the selected cells' rows and columns
  // (every row and visible column without a selection), titles as shown.
  static ExportTable selectionTable(const TDBGridEh& grid);

  // "%[Today]" becomes today's date ("dd.mm.yyyy"), then the preview.
  static void preview(TDBGridEh& grid, GridPrinter& printer);
  // Prints at once (the default printer unless one is given).
  static void print(TDBGridEh& grid, GridPrinter& printer, QPrinter* target = nullptr);
  // "Сохранить выделенный текст как ...": the save dialog ("file1", the six formats),
  // then the selection in the chosen format under the chosen name with its extension.
  // Returns the path written, "" when cancelled.
  static std::string saveSelection(TDBGridEh& grid, Prompter& prompter, platform::FileSystem& fs);
  // "&Загрузить информацию из файла ...": the open dialog ("file1"; "Text File (*.txt)",
  // "Borland Database Format (*.VCLDBIF)", "All files (*.*)"); the first two append the
  // file's rows to the grid's dataset, the third does nothing. Returns the rows appended.
  static int loadFromFile(TDBGridEh& grid, Prompter& prompter, platform::FileSystem& fs);
  // "Сохранение всей информации в SQL-виде" (null grid: nothing).
  static std::string saveAsSQL(TDBGridEh* grid, Prompter& prompter, platform::FileSystem& fs);
  // The statement of the grid's dataset.
  static QString sqlText(const TDBGridEh& grid);
  // "&Свойства таблицы": the properties dialog; on OK the grid takes the new state and its
  // onSetProp fires. Returns whether it closed with OK.
  static bool properties(TDBGridEh& grid);
  // "Сохранить состояние таблицы" (when the grid has a saver and saving is allowed).
  static bool saveState(TDBGridEh& grid);
  // "Восстановить состояние таблицы": the saved state goes, with the message.
  static void restoreState(TDBGridEh& grid);
  // "Фильтрация по текущей позиции": the current column's filter becomes its value in the
  // current row (null: "null"), then the grid's filter applies.
  static void filterByCurrent(TDBGridEh& grid);
  // "Очистить фильтр": every column filter cleared, then applied.
  static void clearFilter(TDBGridEh& grid);
  // "Переподключиться": the connection of the grid's dataset is closed and opened again,
  // then the settings store's connection (when there is one).
  static void reconnect(TDBGridEh& grid, SettingsStore* store);
};

}  // namespace klonar::framework::ui
