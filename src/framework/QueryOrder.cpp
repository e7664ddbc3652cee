#include "framework/QueryOrder.h"

#include <algorithm>

#include "base/Error.h"
#include "base/Text.h"
#include "db/DataSet.h"
#include "framework/ColumnFilter.h"
#include "framework/Prompter.h"
#include "framework/SqlText.h"

namespace klonar::framework {
namespace {

constexpr std::string_view kMarker = " /*FILTER*/";

// Keeps a dataset's controls disabled while it lives.
class ControlsDisabled {
 public:
  explicit ControlsDisabled(db::DataSet& ds) : ds_(ds) { ds_.disableControls(); }
  ~ControlsDisabled() { ds_.enableControls(); }
  ControlsDisabled(const ControlsDisabled&) = delete;
  ControlsDisabled& operator=(const ControlsDisabled&) = delete;

 private:
  db::DataSet& ds_;
};

}  // namespace

QueryOrder::QueryOrder(Prompter& prompter) : prompter_(prompter) {}

std::string QueryOrder::cut(std::string_view commandText) {
  std::string_view s = commandText;
  if (size_t m = s.find(kMarker); m != std::string_view::npos) s = s.substr(0, m);
  if (size_t o = sqltext::findTrailingOrderBy(s); o != sqltext::npos) s = s.substr(0, o);
  return text::trimRight(s);
}

std::optional<std::string> QueryOrder::keyOf(const GridColumn& column) const {
  for (const std::string& line : FieldNames) {
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    if (text::sameText(text::trim(line.substr(0, eq)), text::trim(column.fieldName)))
      return line.substr(eq + 1);
  }
  if (column.dataField && !text::isBlank(column.fieldName)) return column.fieldName;
  return std::nullopt;
}

std::string QueryOrder::localSortError(std::string_view dataSetName) {
  return "TSQLDatasetFeaturesEh can not sort data in dataset \"" + std::string(dataSetName) +
         "\" in local mode";
}

std::string QueryOrder::filterClause(const std::string& base, const GridDescription& grid,
                                     db::DataSet* ds) const {
  std::vector<std::string> conditions;
  for (const GridColumn& c : grid.columns) {
    if (!c.titleButton) continue;
    auto key = keyOf(c);
    if (!key) continue;
    db::FieldType type = c.fieldType;
    if (type == db::FieldType::Unknown && ds)
      if (db::Field* f = ds->findField(c.fieldName)) type = f->type();
    if (auto cond = ColumnFilter::condition(*key, c.filterText, type)) conditions.push_back(*cond);
  }
  std::string conds = conditions.empty() ? "1=1" : text::join(conditions, " AND ");
  bool hasWhere = sqltext::findTopLevelWord(base, "WHERE") != sqltext::npos;
  return std::string(kMarker) + (hasWhere ? " And" : " Where ") + " (" + conds + ") ";
}

std::string QueryOrder::orderClause(const GridDescription& grid) const {
  std::vector<const GridColumn*> sorted;
  for (const GridColumn& c : grid.columns)
    if (c.sortMarker != SortMarker::None) sorted.push_back(&c);
  std::stable_sort(sorted.begin(), sorted.end(), [](const GridColumn* a, const GridColumn* b) {
    return a->sortIndex < b->sortIndex;
  });
  std::string list;
  for (const GridColumn* c : sorted) {
    auto key = keyOf(*c);
    if (!key) continue;
    list += *key + (c->sortMarker == SortMarker::Up ? " DESC , " : ", ");
  }
  if (list.empty()) return {};
  return " ORDER BY " + list.substr(0, list.size() - 2);
}

std::string QueryOrder::rewrite(std::string_view commandText, const GridDescription& grid,
                                db::DataSet* ds) const {
  std::string base = cut(commandText);
  return base + " " + "\r" + filterClause(base, grid, ds) + "\r" + " " + GroupText + "\r" + " " +
         orderClause(grid) + " ";
}

bool QueryOrder::apply(bool prepareOnly) {
  if (!DBGridEh) {
    prompter_.errorBox("Не указано свойство DBGridEh!");
    return false;
  }
  db::DataSet* ds = DBGridEh->dataSet;
  if (!ds) return false;
  ControlsDisabled guard(*ds);
  std::vector<std::pair<std::string, db::Value>> params;
  for (const std::string& name : ds->paramNames())
    params.emplace_back(name, ds->param(name));
  std::string sql = rewrite(ds->commandText(), *DBGridEh, ds);
  ds->close();
  ds->setCommandText(sql);
  if (RefreshParams)
    for (const auto& [name, value] : params)
      if (ds->hasParam(name)) ds->setParam(name, value);
  if (prepareOnly) return true;
  try {
    ds->open();
  } catch (const Error& e) {
    prompter_.errorBox(e.text());
    return false;
  }
  return true;
}

}  // namespace klonar::framework
