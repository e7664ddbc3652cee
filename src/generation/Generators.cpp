#include "generation/Generators.h"

#include "base/Text.h"
#include "db/DataSet.h"
#include "generation/GenDB.h"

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

bool flagSet(db::DataSet& ds, const char* field) {
  return text::trim(ds[field].asText()) == "Y";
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
  openCatalogue();
  db::DataSet& t = w_.catalogue();
  while (!t.eof()) {
    std::string gen = t["GENNAME"].asText();
    if (!text::trim(gen).empty()) {
      w_.ExecStatement("CREATE GENERATOR " + gen);
      if (!text::trim(t["PRIMARYINDFIELD"].asText()).empty())
        w_.ExecStatement("SET GENERATOR " + gen + " TO " + std::to_string(w_.MaxKeyValue()));
      w_.ExecStatement(keyProcedure(t["PROCGENNAME"].asText(), gen));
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
  openCatalogue();
  db::DataSet& t = w_.catalogue();
  while (!t.eof()) {
    std::string gen = t["GENNAME"].asText();
    if (!text::trim(gen).empty()) {
      w_.ExecStatement("DROP GENERATOR " + text::upper(text::trim(gen)));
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
  openCatalogue();
  db::DataSet& t = w_.catalogue();
  while (!t.eof()) {
    std::string gen = t["GENNAME"].asText();
    if (!text::trim(gen).empty() && !text::trim(t["PRIMARYINDFIELD"].asText()).empty())
      w_.ExecStatement("SET GENERATOR " + gen + " TO " + std::to_string(w_.MaxKeyValue()));
    t.next();
  }
  s.plain("---");
}

void Generators::keyTrigger() {
  db::DataSet& t = w_.catalogue();
  if (!w_.options().cbGenTriggerFillKey || !flagSet(t, "GENTRIGGERKEY")) return;
  std::string table = t["TABLENAME"].asText(), key = t["PRIMARYINDFIELD"].asText(),
              gen = t["GENNAME"].asText();
  if (!text::trim(table).empty() && !text::trim(key).empty() && !text::trim(gen).empty()) {
    w_.ExecStatement("CREATE TRIGGER  TBI_KEY_" + table + kCrLf + " FOR " + table +
                     " BEFORE INSERT POSITION 0 AS " + " BEGIN " + kCrLf + " NEW." + key +
                     "=GEN_ID(" + gen + ",1); " + kCrLf + " END " + kCrLf);
    return;
  }
  RunServices& s = w_.services();
  ++s.counters.ErrorCount;
  s.LogError("Ошибка №" + std::to_string(s.counters.ErrorCount) + "\r");
  s.LogError("Не задана таблица или триггер или генератор!(ID" + t["TABLEID"].asText() +
             " Таблица: " + text::trim(table) + ")" + "\r" +
             "Триггер для заполнения первичного ключа не сгенерирован!" + "\r");
  s.LogError("");
}

void Generators::logTriggers() {
  db::DataSet& t = w_.catalogue();
  if (!w_.options().cbGenerateLogIzm || !flagSet(t, "GENLOGTRIGGERS")) return;
  std::string table = t["TABLENAME"].asText(), key = t["PRIMARYINDFIELD"].asText(),
              logTable = w_.projectValue("LOGTABLENAME");
  if (!text::trim(table).empty() && !text::trim(key).empty() && !text::trim(logTable).empty()) {
    for (char letter : {'I', 'U', 'D'})
      w_.ExecStatement(logTrigger(letter, table, key, logTable));
    return;
  }
  RunServices& s = w_.services();
  ++s.counters.ErrorCount;
  s.LogError("Ошибка №" + std::to_string(s.counters.ErrorCount) + "\r");
  s.LogError("Не задана таблица логирования или первичный индекс!(ID" + t["TABLEID"].asText() +
             " Таблица: " + text::trim(table) + ")" + "\r" +
             "Триггера для заполнения ведения лога не созданы!");
  s.LogError("");
}

}  // namespace klonar::generation
