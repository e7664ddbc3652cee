#include "framework/GridStateStore.h"

#include "base/Text.h"
#include "framework/Prompter.h"
#include "framework/SettingsStore.h"
#include "framework/UserSettings.h"
#include "framework/XmlList.h"
#include "platform/SystemInfo.h"

namespace klonar::framework {
namespace {

GridColumn* findColumn(GridDescription& grid, std::string_view fieldName) {
  std::string wanted = text::trim(fieldName);
  for (GridColumn& c : grid.columns)
    if (text::sameText(text::trim(c.fieldName), wanted)) return &c;
  return nullptr;
}

}  // namespace

GridStateStore::GridStateStore(SettingsStore& store, std::string programName)
    : store_(store),
      programName_(programName.empty() ? platform::programFileName() : std::move(programName)) {}

std::string GridStateStore::section(const GridDescription& grid) const {
  std::string s = IniSection.empty() ? grid.ownerClassName + "." + grid.name : IniSection;
  if (!text::isBlank(RazdelIniSection)) s += "[" + RazdelIniSection + "]";
  return s;
}

TMyEhGridRepozitor_Collection GridStateStore::collect(const GridDescription& grid) {
  TMyEhGridRepozitor_Collection state;
  state.AutoFitColWidths = grid.autoFitColWidths;
  state.FilterRowVisible = grid.filterRowVisible;
  state.FilterServerRun = grid.filterServerRun;
  state.FooterRowCount = grid.footerRowCount;
  state.FrozenCols = grid.frozenCols;
  state.RowLines = grid.rowLines;
  state.SumListActive = grid.sumListActive;
  for (const GridColumn& c : grid.columns) {
    TMyEhGridRepozitor_CollectionItem item;
    item.AvtoSize = c.autoSize;
    item.ChangeTitleName = c.ownCaption;
    item.FieldName = c.fieldName;
    if (c.ownCaption) item.Title_Caption = c.titleCaption;
    item.Title_SortIndex = c.sortIndex;
    item.Title_SortMarker = c.sortMarker;
    item.Visible = c.visible;
    item.Width = c.width;
    state.items.push_back(std::move(item));
  }
  return state;
}

void GridStateStore::apply(const TMyEhGridRepozitor_Collection& state,
                           GridDescription& grid) const {
  if (state.items.empty()) return;
  grid.rowLines = state.RowLines;
  grid.frozenCols = state.FrozenCols;
  grid.footerRowCount = state.FooterRowCount;
  grid.sumListActive = state.SumListActive;
  grid.filterRowVisible = state.FilterRowVisible;
  grid.filterServerRun = state.FilterServerRun;
  grid.autoFitColWidths = false;
  for (size_t i = 0; i < state.items.size() && i < grid.columns.size(); ++i) {
    const TMyEhGridRepozitor_CollectionItem& item = state.items[i];
    GridColumn* c = findColumn(grid, item.FieldName);
    if (!c) {
      store_.prompter().errorBox("Поле в таблице не найдено!");
      store_.prompter().message(item.FieldName);
      continue;
    }
    c->width = item.Width;
    c->sortMarker = item.Title_SortMarker;
    c->sortIndex = item.Title_SortIndex;
    c->visible = item.Visible;
    c->autoSize = item.AvtoSize;
    if (item.ChangeTitleName) {
      c->titleCaption = item.Title_Caption;
      c->ownCaption = true;
    }
  }
  if (OnTitleProp)
    for (GridColumn& c : grid.columns)
      OnTitleProp(c);
  grid.autoFitColWidths = state.AutoFitColWidths;
}

void GridStateStore::open(const GridDescription& grid) {
  store_.setStoreType(IniType);
  store_.setStoreName(store_.nameFor(IniFileName, programName_));
  store_.connect();
  store_.selectProgram(programName_);
  store_.selectSection(section(grid));
}

bool GridStateStore::restore(GridDescription& grid) {
  if (restored_) return false;
  restored_ = true;
  open(grid);
  apply(xml::fromXmlText<TMyEhGridRepozitor_Collection>(store_.readText()), grid);
  return true;
}

bool GridStateStore::save(const GridDescription& grid) {
  const UserSettings* sets = store_.userSets();
  if (!sets || !sets->Security.CanSaveTable) return false;
  open(grid);
  store_.writeText(xml::toXmlText(collect(grid)));
  return true;
}

bool GridStateStore::saveAtClose(const GridDescription& grid) {
  const UserSettings* sets = store_.userSets();
  if (!sets || !sets->AvtoSavePropTable) return false;
  return save(grid);
}

void GridStateStore::deleteState(const GridDescription& grid) {
  open(grid);
  store_.deleteSection();
  store_.prompter().message(
      "При следующей загрузке формы состояние \rтаблицы будет в первоначальном виде");
}

}  // namespace klonar::framework
