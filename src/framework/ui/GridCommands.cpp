#include "framework/ui/GridCommands.h"

#include <QPrinter>

#include "base/DateTime.h"
#include "base/Error.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "framework/InsertScript.h"
#include "framework/Prompter.h"
#include "framework/SaveDialog.h"
#include "framework/SelectionExport.h"
#include "framework/SettingsStore.h"
#include "framework/SqlText.h"
#include "framework/TSaveDBGridEh.h"
#include "framework/ui/GridExport.h"
#include "framework/ui/GridPrinter.h"
#include "framework/ui/QtText.h"
#include "framework/ui/TDBGridEh.h"
#include "framework/ui/TfmGridProps.h"
#include "platform/FileSystem.h"

namespace klonar::framework::ui {

namespace {

void writeFile(platform::FileSystem& fs, const std::string& path, const std::string& bytes) {
  std::string why;
  if (!fs.writeFile(path, bytes, &why))
    throw Error(ErrorKind::File, "Не удаётся записать файл " + path + ": " + why);
}

std::string saveTable(const ExportTable& table, Prompter& prompter, platform::FileSystem& fs,
                      const std::string& title) {
  FileChoice choice;
  choice.title = title;
  choice.initialPath = "file1";
  choice.filter = SelectionExport::filter();
  auto chosen = SaveDialog::choose(prompter, choice);
  if (!chosen) return {};
  std::string path = SelectionExport::fileName(chosen->path, chosen->filterIndex);
  writeFile(fs, path, GridExport::format(chosen->filterIndex, table));
  return path;
}

ExportTable tableOf(const TDBGridEh& grid, const TDBGridEh::Block& block) {
  ExportTable t;
  db::DataSet* ds = grid.dataSet();
  for (int c : block.columns) {
    t.titles.push_back(ss(grid.columnTitle(c)));
    const db::Field& f = ds->field(c);
    t.fields.push_back(f.name());
    t.types.push_back(f.type());
    t.sizes.push_back(f.size());
  }
  for (int r : block.rows) {
    std::vector<std::string> row;
    std::vector<bool> nulls;
    for (int c : block.columns) {
      const db::Value& v = ds->valueAt(r, c);
      row.push_back(GridExport::cellText(v));
      nulls.push_back(v.isNull());
    }
    t.rows.push_back(std::move(row));
    t.nulls.push_back(std::move(nulls));
  }
  return t;
}

int loadInto(TDBGridEh& grid, Prompter& prompter, platform::FileSystem& fs, const char* title) {
  db::DataSet* ds = grid.dataSet();
  if (!ds || !ds->isActive()) return 0;
  FileChoice choice;
  choice.title = title;
  choice.initialPath = "file1";
  choice.filter =
      "Text File (*.txt)|*.txt|Borland Database Format (*.VCLDBIF)|*.VCLDBIF|All files (*.*)|*.*";
  auto chosen = prompter.chooseOpenFile(choice);
  if (!chosen || chosen->filterIndex == 3) return 0;
  std::string why;
  auto bytes = fs.readFile(chosen->path, &why);
  if (!bytes)
    throw Error(ErrorKind::File, "Не удаётся прочитать файл " + chosen->path + ": " + why);
  ExportTable t =
      chosen->filterIndex == 2 ? GridExport::readDataSetFile(*bytes) : GridExport::readText(*bytes);
  return GridExport::appendTo(*ds, t);
}

}  // namespace

ExportTable GridCommands::selectionTable(const TDBGridEh& grid) {
  if (!grid.dataSet() || !grid.dataSet()->isActive()) return {};
  return tableOf(grid, grid.selectedBlock());
}

void GridCommands::preview(TDBGridEh& grid, GridPrinter& printer) {
  printer.setSubstitution("Today", DateTime::today().dateText());
  printer.preview(grid);
}

void GridCommands::print(TDBGridEh& grid, GridPrinter& printer, QPrinter* target) {
  printer.setSubstitution("Today", DateTime::today().dateText());
  if (target) {
    printer.print(grid, *target);
    return;
  }
  QPrinter p;
  printer.print(grid, p);
}

std::string GridCommands::saveSelection(TDBGridEh& grid, Prompter& prompter,
                                        platform::FileSystem& fs) {
  if (!grid.dataSet() || !grid.dataSet()->isActive()) return {};
  return saveTable(selectionTable(grid), prompter, fs, "Сохранить выделенный текст как ...");
}

std::string GridCommands::exportAll(TDBGridEh& grid, Prompter& prompter, platform::FileSystem& fs) {
  db::DataSet* ds = grid.dataSet();
  if (!ds || !ds->isActive()) return {};
  TDBGridEh::Block all;
  for (int r = 0; r < ds->recordCount(); ++r)
    all.rows.push_back(r);
  for (int c = 0; c < ds->fieldCount(); ++c)
    all.columns.push_back(c);
  return saveTable(tableOf(grid, all), prompter, fs, "Экспорт данных");
}

int GridCommands::loadFromFile(TDBGridEh& grid, Prompter& prompter, platform::FileSystem& fs) {
  return loadInto(grid, prompter, fs, "Загрузить информацию из файла");
}

int GridCommands::importData(TDBGridEh& grid, Prompter& prompter, platform::FileSystem& fs) {
  return loadInto(grid, prompter, fs, "Импорт данных");
}

std::string GridCommands::saveAsSQL(TDBGridEh* grid, Prompter& prompter, platform::FileSystem& fs) {
  if (!grid) return InsertScript::save(nullptr, prompter, fs);
  return InsertScript::save(&grid->description(), prompter, fs);
}

QString GridCommands::sqlText(const TDBGridEh& grid) {
  return grid.dataSet() ? qs(grid.dataSet()->commandText()) : QString();
}

bool GridCommands::properties(TDBGridEh& grid) {
  TfmGridProps dialog(grid.description(), grid.window());
  if (dialog.exec() != QDialog::Accepted) return false;
  grid.description() = dialog.result();
  grid.applyDescription();
  if (grid.onSetProp) grid.onSetProp();
  return true;
}

bool GridCommands::saveState(TDBGridEh& grid) {
  return grid.stateSaver && grid.stateSaver->save(grid.description());
}

void GridCommands::restoreState(TDBGridEh& grid) {
  if (grid.stateSaver) grid.stateSaver->deleteState(grid.description());
}

void GridCommands::filterByCurrent(TDBGridEh& grid) {
  db::DataSet* ds = grid.dataSet();
  int c = grid.currentColumn();
  if (!ds || !ds->isActive() || ds->isEmpty() || c < 0) return;
  std::string field = grid.currentFieldName();
  const GridColumn* col = grid.column(field);
  if (!col || !col->titleButton || field.empty()) return;
  const db::Value& v = ds->field(c).value();
  grid.setColumnFilter(field, v.isNull() ? "null" : "=" + sqltext::quoted(v.text()));
  grid.applyFilter();
}

void GridCommands::clearFilter(TDBGridEh& grid) {
  grid.clearFilters();
  grid.applyFilter();
}

void GridCommands::reconnect(TDBGridEh& grid, SettingsStore* store) {
  if (db::DataSet* ds = grid.dataSet(); ds && ds->connection()) {
    ds->connection()->close();
    ds->connection()->open();
  }
  if (store) store->reconnect();
}

}  // namespace klonar::framework::ui
