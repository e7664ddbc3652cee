#include "framework/ui/GridCommands.h"

#include <QPrinter>

#include "base/DateTime.h"
#include "base/Error.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "formats/Exporter.h"
#include "framework/Events.h"
#include "framework/GridStateStore.h"
#include "framework/InsertScript.h"
#include "framework/Prompter.h"
#include "framework/SaveDialog.h"
#include "framework/SelectionExport.h"
#include "framework/SettingsStore.h"
#include "framework/SqlText.h"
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

// The export columns of a grid's block: titles as shown, the fields' descriptions, the
// widths on screen.
std::vector<formats::ExportColumn> columnsOf(const TDBGridEh& grid, const std::vector<int>& cols) {
  std::vector<formats::ExportColumn> out;
  db::DataSet* ds = grid.dataSet();
  for (int c : cols) {
    const db::Field& f = ds->field(c);
    formats::ExportColumn col;
    col.name = f.name();
    col.title = ss(grid.columnTitle(c));
    col.info = f.info();
    col.width = grid.columnWidth(c);
    out.push_back(std::move(col));
  }
  return out;
}

// "Сохранить выделенный текст как ...": the block in the chosen one of the six formats. The
// first five go through the export writers (every value exact, the file whole or not at all);
// the dataset file is written from the table.
std::string saveBlock(TDBGridEh& grid, const TDBGridEh::Block& block, Prompter& prompter,
                      platform::FileSystem& fs, const std::string& title) {
  FileChoice choice;
  choice.title = title;
  choice.initialPath = "file1";
  choice.filter = SelectionExport::filter();
  auto chosen = SaveDialog::choose(prompter, choice);
  if (!chosen) return {};
  std::string path = SelectionExport::fileName(chosen->path, chosen->filterIndex);
  static const formats::ExportFormat kFormats[] = {
      formats::ExportFormat::Text, formats::ExportFormat::Csv, formats::ExportFormat::Html,
      formats::ExportFormat::Rtf, formats::ExportFormat::Xls};
  int i = chosen->filterIndex;
  if (i < 1 || i > 5) {
    writeFile(fs, path, GridExport::format(i, tableOf(grid, block)));
    return path;
  }
  formats::ExportJob job;
  job.format = kFormats[i - 1];
  job.path = path;
  job.options.selectionSave = true;
  job.options.title = job.format == formats::ExportFormat::Xls ? "Sheet1" : "";
  job.columns = columnsOf(grid, block.columns);
  job.total = static_cast<long long>(block.rows.size());
  formats::DataSetRows rows(*grid.dataSet(), block.rows, block.columns);
  framework::NoEvents events;
  formats::Exporter(fs, events).run(job, rows);
  return path;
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
  return saveBlock(grid, grid.selectedBlock(), prompter, fs, "Сохранить выделенный текст как ...");
}

int GridCommands::loadFromFile(TDBGridEh& grid, Prompter& prompter, platform::FileSystem& fs) {
  return loadInto(grid, prompter, fs, "Загрузить информацию из файла");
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
