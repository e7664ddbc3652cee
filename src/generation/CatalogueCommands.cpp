#include "generation/CatalogueCommands.h"

#include <vector>

#include "base/Text.h"
#include "db/DataSet.h"
#include "framework/Prompter.h"
#include "generation/GenDB.h"
#include "shell/CatalogueColumns.h"

namespace klonar::generation {
namespace {

// The tables and views of the old database. Firebird's own monitoring and security
// tables (MON$..., SEC$...) do not begin with "RDB$" but are system tables all the same.
const char* const kOldTables =
    "select rdb$relation_name tablename\r\nfrom rdb$relations\r\n"
    "where not (rdb$relation_name like 'RDB$%')\r\n"
    "  and (coalesce(rdb$system_flag, 0) = 0)";

// Resumes a dataset's controls however the block is left.
class ControlsDisabled {
 public:
  explicit ControlsDisabled(db::DataSet& ds) : ds_(ds) { ds_.disableControls(); }
  ~ControlsDisabled() { ds_.enableControls(); }

 private:
  db::DataSet& ds_;
};

bool isFlagColumn(db::DataSet& ds, std::string_view field, const char* key) {
  static const std::vector<std::string_view> scriptFlags = {"ISISPOLZ", "BEFORECOPY"};
  bool flag = false;
  if (std::string_view(key) == shell::CatalogueColumns::kKey) {
    flag = shell::CatalogueColumns::isFlag(field);
  } else {
    for (std::string_view f : scriptFlags)
      flag = flag || text::sameText(f, field);
  }
  return flag && ds.findField(field) != nullptr;
}

}  // namespace

void CatalogueCommands::moveTable(bool down) {
  db::DataSet& t = w_.catalogue();
  if (!t.isActive() || (down ? t.eof() : t.bof())) return;
  ControlsDisabled guard(t);
  db::Value s = t["SORTTBL"].value();
  db::Value id = t["TABLEID"].value();
  if (down) {
    t.next();
  } else {
    t.prior();
  }
  t.edit();
  db::Value r = t["SORTTBL"].value();
  t["SORTTBL"].setValue(s);
  t.post();
  if (t.locate("TABLEID", id)) {
    t.edit();
    t["SORTTBL"].setValue(r);
    t.post();
  }
}

void CatalogueCommands::setUsedFlagAll(std::string_view v) {
  db::DataSet& t = w_.catalogue();
  t.first();
  while (!t.eof()) {
    if (t["ISISPOLZ"].isNull() || t["ISISPOLZ"].asText() != v) {
      t.edit();
      t["ISISPOLZ"].setText(v);
      t.post();
    }
    t.next();
  }
}

void CatalogueCommands::copyFlagToUsed(std::string_view sourceField) {
  db::DataSet& t = w_.catalogue();
  t.first();
  while (!t.eof()) {
    t.edit();
    t["ISISPOLZ"].setValue(t[sourceField].value());
    t.post();
    t.next();
  }
  t.first();
}

void CatalogueCommands::setColumnFlagAll(db::DataSet& ds, std::string_view field,
                                         std::string_view v) {
  const char* key = &ds == &w_.scripts() ? "SCRIPTFILEID" : "TABLEID";
  if (field.empty() || !ds.isActive() || !isFlagColumn(ds, field, key)) return;
  ControlsDisabled guard(ds);
  long long remembered = ds.isEmpty() ? 0 : ds[key].value().toInt();
  ds.first();
  while (!ds.eof()) {
    ds.edit();
    ds[field].setText(v);
    ds.post();
    ds.next();
  }
  ds.locate(key, db::Value::integer(remembered));
}

void CatalogueCommands::syncTableNames() {
  RunServices& s = w_.services();
  w_.resetRun();
  w_.connectSource();
  struct Disconnect {
    GenDB& w;
    ~Disconnect() { w.disconnectRecipient(); }
  } disconnect{w_};

  std::vector<std::string> names;
  {
    auto list = db::openQuery(s.cnSource, kOldTables);
    for (int r = 0; r < list->recordCount(); ++r)
      names.push_back(text::trim(list->valueAt(r, 0).text()));
  }
  db::DataSet& t = w_.catalogue();
  auto inCatalogue = [&t](const std::string& name) {
    int col = t.field("TABLENAME").index();
    for (int r = 0; r < t.recordCount(); ++r)
      if (text::sameText(text::trim(t.valueAt(r, col).text()), name)) return true;
    return false;
  };
  for (const std::string& n : names) {
    if (inCatalogue(n)) continue;
    t.append();
    t["TABLENAME"].setText(n);
  }
  t.checkBrowseMode();

  auto inOldDatabase = [&names](const std::string& name) {
    for (const std::string& n : names)
      if (text::sameText(n, name)) return true;
    return false;
  };
  t.first();
  while (!t.eof()) {
    std::string name = text::trim(t["TABLENAME"].asText());
    if (inOldDatabase(name)) {
      t.next();
      continue;
    }
    framework::Answer a =
        s.prompter().askYesNoCancel("Таблицы " + name + " нет в новой базе данных. Удалить её ?",
                                    "Удаление", framework::Icon::Question);
    if (a == framework::Answer::Cancel) break;
    if (a == framework::Answer::Yes) {
      t.remove();
    } else {
      t.next();
    }
  }
}

}  // namespace klonar::generation
