#include "generation/CarriedGenerators.h"

#include "base/Error.h"
#include "base/Text.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "generation/GenDB.h"
#include "generation/SqlNames.h"

namespace klonar::generation {
namespace {

const char* const kUserGenerators =
    "select RDB$GENERATOR_NAME from RDB$GENERATORS "
    "where RDB$SYSTEM_FLAG = 0 or RDB$SYSTEM_FLAG is null";

}  // namespace

std::string CarriedGenerators::carriedLine(const std::string& name, long long oldValue,
                                           long long newValue) {
  return "Генератор " + name + " получил значение старой базы данных " + std::to_string(oldValue) +
         " (было " + std::to_string(newValue) + ")";
}

bool CarriedGenerators::readValues(db::Connection& c, std::map<std::string, long long>& values) {
  RunServices& s = w_.services();
  try {
    db::Transaction readOnly(c, db::Transaction::Access::ReadOnly);
    std::vector<std::string> names;
    {
      db::Statement list(c, readOnly);
      list.prepare(kUserGenerators, db::ParamStyle::Unscanned);
      list.execute();
      while (list.fetch()) {
        std::string name = text::trimRight(list.value(0).text());
        if (isRegularIdentifier(name) && !text::startsWith(name, "RDB$")) names.push_back(name);
      }
    }
    for (const std::string& name : names) {
      db::Statement value(c, readOnly);
      value.prepare("select gen_id(" + name + ", 0) from RDB$DATABASE", db::ParamStyle::Unscanned);
      value.execute();
      if (value.fetch()) values[name] = value.value(0).toInt();
      value.close();
    }
    readOnly.commit();
    return true;
  } catch (const Error& e) {
    s.haltOnFault(e, c);
    s.countScriptError(e);
    return false;
  }
}

std::set<std::string> CarriedGenerators::catalogueGenerators() {
  std::set<std::string> names;
  db::DataSet& t = w_.catalogue();
  GenDB::QuietCatalogue quiet(w_);
  if (!t.isActive()) t.open();
  for (t.first(); !t.eof(); t.next()) {
    std::string gen = text::trim(t["GENNAME"].asText());
    if (!gen.empty() && !text::trim(t["PRIMARYINDFIELD"].asText()).empty())
      names.insert(text::upperAscii(gen));
  }
  return names;
}

void CarriedGenerators::carry() {
  RunServices& s = w_.services();
  if (!s.cnSource.isOpen()) return;
  std::map<std::string, long long> oldValues, newValues;
  if (!readValues(s.cnSource, oldValues) || !readValues(s.cnRecipient, newValues)) return;
  std::set<std::string> catalogue = catalogueGenerators();
  for (const auto& [name, oldValue] : oldValues) {
    auto there = newValues.find(name);
    if (there == newValues.end() || catalogue.count(name) || oldValue <= there->second) continue;
    try {
      db::Statement set(s.cnRecipient);
      set.prepare("SET GENERATOR " + name + " TO " + std::to_string(oldValue),
                  db::ParamStyle::Unscanned);
      set.execute();
      s.plain(carriedLine(name, oldValue, there->second));
      s.processEvents();
    } catch (const Error& e) {
      s.countScriptError(e);
    }
  }
  s.refresh();
}

}  // namespace klonar::generation
