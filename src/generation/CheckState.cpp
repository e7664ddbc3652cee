#include "generation/CheckState.h"

#include "base/Error.h"
#include "db/DataSet.h"
#include "framework/Prompter.h"
#include "framework/SaveDialog.h"
#include "framework/TCheck_Collection.h"
#include "framework/XmlList.h"

namespace klonar::generation {
namespace {

framework::FileChoice choice() {
  framework::FileChoice c;
  c.filter = CheckState::kFilter;
  c.defaultExtension = "*.xml";
  return c;
}

bool hasFocusedField(db::DataSet& grid, std::string_view focused) {
  return grid.isActive() && !focused.empty() && grid.findField(focused) != nullptr;
}

// Suspends the dataset's controls and, however the walk ends, puts the cursor back on the
// remembered row and resumes them.
class Walk {
 public:
  Walk(db::DataSet& ds, std::string_view key) : ds_(ds), key_(key) {
    if (!ds_.isEmpty()) remembered_ = ds_[key_].value();
    ds_.disableControls();
  }
  ~Walk() {
    try {
      if (!remembered_.isNull()) ds_.locate(key_, remembered_);
    } catch (const Error&) {
    }
    ds_.enableControls();
  }
  Walk(const Walk&) = delete;
  Walk& operator=(const Walk&) = delete;

 private:
  db::DataSet& ds_;
  std::string key_;
  db::Value remembered_;
};

}  // namespace

void CheckState::save(db::DataSet& grid, std::string_view keyField, std::string_view focused) {
  if (!hasFocusedField(grid, focused)) return;
  auto file = framework::SaveDialog::choose(prompter_, choice());
  if (!file) return;
  framework::TCheck_Collection list;
  {
    Walk walk(grid, keyField);
    grid.first();
    while (!grid.eof() && !grid.isEmpty()) {
      framework::TCheck_CollectionItem item;
      item.ID = static_cast<int>(grid[keyField].value().toInt());
      item.Checked = grid[focused].asText();
      list.items.push_back(std::move(item));
      grid.next();
    }
    framework::xml::saveXmlFile(fs_, file->path, list);
  }
}

void CheckState::load(db::DataSet& grid, std::string_view keyField, std::string_view focused) {
  if (!hasFocusedField(grid, focused)) return;
  auto file = prompter_.chooseOpenFile(choice());
  if (!file) return;
  auto list = framework::xml::loadXmlFile<framework::TCheck_Collection>(fs_, file->path);
  Walk walk(grid, keyField);
  for (const auto& item : list.items) {
    if (!grid.locate(keyField, db::Value::integer(item.ID))) continue;
    if (grid.state() != db::DataSet::State::Edit && grid.state() != db::DataSet::State::Insert)
      grid.edit();
    // An empty state was saved from a null (or empty) value and goes back as null.
    if (item.Checked.empty()) {
      grid[focused].setNull();
    } else {
      grid[focused].setText(item.Checked);
    }
    grid.post();
  }
}

}  // namespace klonar::generation
