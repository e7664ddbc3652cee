#include "generation/Generators.h"

#include "base/Text.h"
#include "db/DataSet.h"
#include "generation/GenDB.h"
#include "generation/RowObjects.h"

namespace klonar::generation {
namespace {

const char* const kCrLf = "\r\n";

std::string keyProcedure(const std::string& proc, const std::string& gen) {
  return "CREATE PROCEDURE " + proc + kCrLf + " RETURNS (NEWID INTEGER) " + kCrLf + "AS " + kCrLf +
         " BEGIN " + kCrLf + "    NEWID=GEN_ID(" + gen + ",1);" + kCrLf + "    SUSPEND;" + kCrLf +
         " END " + kCrLf;
}

std::string logTrigger(char letter, const std::string& t, const std::string& k,
                       const std::string& l) {
  const char* when = letter == 'I' ? "INSERT" : letter == 'U' ? "UPDATE" : "DELETE";
  const char* row = letter == 'D' ? "',OLD." : "',NEW.";
  return std::string("CREATE TRIGGER TB") + letter + "_UPD_" + t + kCrLf + " FOR " + t + " AFTER " +
         when + " POSITION 0 AS " + kCrLf + "BEGIN " + kCrLf + " INSERT INTO " + l +
         " (TABLENAME, FIELDIDNAME, IDVALUE, DATEIZM, TYPEOPER) " + kCrLf + " VALUES ('" + t +
         "','" + k + row + k + ",\"NOW\", \"" + letter + "\"); " + kCrLf + "END " + kCrLf;
}

}  // namespace

void Generators::openCatalogue() {
  db::DataSet& t = w_.catalogue();
  if (!t.isActive()) t.open();
  t.first();
}

void Generators::create() {
  RunServices& s = w_.services();
  s.plain("---");
  s.plain("Создание генераторов");
  GenDB::QuietCatalogue quiet(w_);
  openCatalogue();
  db::DataSet& t = w_.catalogue();
  while (!t.eof()) {
    RowObjects row = rowObjects();
    const std::string& gen = row.row().generator;
    if (row.hasGenerator()) {
      w_.executeStatement("CREATE GENERATOR " + gen);
      if (row.setsGenerator())
        w_.executeStatement("SET GENERATOR " + gen + " TO " + std::to_string(w_.maxKeyValue()));
      w_.executeStatement(keyProcedure(row.row().procedure, gen));
    }
    keyTrigger();
    logTriggers();
    t.next();
  }
  s.plain("---");
}

void Generators::remove() {
  RunServices& s = w_.services();
  s.plain("---");
  s.plain("Удаление генераторов");
  GenDB::QuietCatalogue quiet(w_);
  openCatalogue();
  db::DataSet& t = w_.catalogue();
  while (!t.eof()) {
    std::string gen = t["GENNAME"].asText();
    if (!text::trim(gen).empty()) {
      w_.executeStatement("DROP GENERATOR " + text::upper(text::trim(gen)));
      s.processEvents();
    }
    t.next();
  }
  s.plain("---");
}

void Generators::update() {
  RunServices& s = w_.services();
  s.plain("---");
  s.plain("Обновление значений генераторов");
  GenDB::QuietCatalogue quiet(w_);
  openCatalogue();
  db::DataSet& t = w_.catalogue();
  while (!t.eof()) {
    std::string gen = t["GENNAME"].asText();
    if (!text::trim(gen).empty() && !text::trim(t["PRIMARYINDFIELD"].asText()).empty())
      w_.executeStatement("SET GENERATOR " + gen + " TO " + std::to_string(w_.maxKeyValue()));
    t.next();
  }
  s.plain("---");
}

RowObjects Generators::rowObjects() {
  return RowObjects(RowObjects::current(w_.catalogue()), w_.options(),
                    w_.projectValue("LOGTABLENAME"));
}

void Generators::countRowError(const std::string& text) {
  RunServices& s = w_.services();
  ++s.counters.ErrorCount;
  s.logError("Ошибка №" + std::to_string(s.counters.ErrorCount) + "\r");
  s.logError(text);
  s.logError("");
}

void Generators::keyTrigger() {
  RowObjects row = rowObjects();
  if (!row.asksKeyTrigger()) return;
  if (!row.keyTriggerNamed()) {
    countRowError(row.keyTriggerError());
    return;
  }
  const std::string &table = row.row().table, &key = row.row().key, &gen = row.row().generator;
  w_.executeStatement("CREATE TRIGGER  " + row.keyTriggerName() + kCrLf + " FOR " + table +
                      " BEFORE INSERT POSITION 0 AS " + " BEGIN " + kCrLf + " NEW." + key +
                      "=GEN_ID(" + gen + ",1); " + kCrLf + " END " + kCrLf);
}

void Generators::logTriggers() {
  RowObjects row = rowObjects();
  if (!row.asksLogTriggers()) return;
  if (!row.logTriggersNamed()) {
    countRowError(row.logTriggersError());
    return;
  }
  for (char letter : {'I', 'U', 'D'})
    w_.executeStatement(logTrigger(letter, row.row().table, row.row().key, row.logTable()));
}

}  // namespace klonar::generation
