#include "generation/RowObjects.h"

#include "base/Text.h"
#include "db/DataSet.h"
#include "generation/GenerationOptions.h"

namespace klonar::generation {
namespace {

bool named(const std::string& s) {
  return !text::trim(s).empty();
}

bool flagSet(const std::string& flag) {
  return text::trim(flag) == "Y";
}

}  // namespace

RowObjects::Row RowObjects::current(db::DataSet& t) {
  return {t["TABLEID"].asText(),       t["TABLENAME"].asText(),   t["PRIMARYINDFIELD"].asText(),
          t["GENNAME"].asText(),       t["PROCGENNAME"].asText(), t["GENTRIGGERKEY"].asText(),
          t["GENLOGTRIGGERS"].asText()};
}

RowObjects::RowObjects(Row row, const GenerationOptions& options, std::string logTable)
    : row_(std::move(row)), options_(options), logTable_(std::move(logTable)) {}

bool RowObjects::hasGenerator() const {
  return named(row_.generator);
}

bool RowObjects::setsGenerator() const {
  return hasGenerator() && named(row_.key);
}

bool RowObjects::asksKeyTrigger() const {
  return options_.generateKeyTriggers && flagSet(row_.keyTriggerFlag);
}

bool RowObjects::keyTriggerNamed() const {
  return named(row_.table) && named(row_.key) && named(row_.generator);
}

std::string RowObjects::keyTriggerError() const {
  return "Не задана таблица или триггер или генератор!(ID" + row_.tableId +
         " Таблица: " + text::trim(row_.table) + ")" + "\r" +
         "Триггер для заполнения первичного ключа не сгенерирован!" + "\r";
}

bool RowObjects::asksLogTriggers() const {
  return options_.generateChangeLog && flagSet(row_.logTriggersFlag);
}

bool RowObjects::logTriggersNamed() const {
  return named(row_.table) && named(row_.key) && named(logTable_);
}

std::vector<std::string> RowObjects::logTriggerNames() const {
  std::vector<std::string> names;
  for (char letter : {'I', 'U', 'D'})
    names.push_back(std::string("TB") + letter + "_UPD_" + row_.table);
  return names;
}

std::string RowObjects::logTriggersError() const {
  return "Не задана таблица логирования или первичный индекс!(ID" + row_.tableId +
         " Таблица: " + text::trim(row_.table) + ")" + "\r" +
         "Триггера для заполнения ведения лога не созданы!";
}

}  // namespace klonar::generation
