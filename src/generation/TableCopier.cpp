#include "generation/TableCopier.h"

#include <vector>

#include "base/Error.h"
#include "base/Text.h"
#include "db/DataSet.h"
#include "db/DatabaseError.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "framework/Log.h"
#include "generation/GenDB.h"
#include "generation/RecipientTable.h"

namespace klonar::generation {
namespace {

// The text of the record's transferred fields: name "=" value "|" each.
std::string workingText(const db::Statement& source, const std::vector<int>& assigned) {
  std::string text;
  for (int i : assigned)
    text += source.column(i).name + "=" + source.value(i).text() + "|";
  return text;
}

}  // namespace

std::string TableCopier::sourceQuery(const std::string& table, const std::string& filter,
                                     const std::string& columns) {
  std::string f = text::trim(filter);
  return "select " + (columns.empty() ? table + ".*" : columns) + " from " + table + " " + table +
         " " + (f.empty() ? std::string() : " " + f) + " ";
}

std::string TableCopier::recipientQuery(const std::string& table) {
  return "select " + table + ".* from " + table + " " + table + " ";
}

std::string TableCopier::notOpenedLine(const std::string& table, bool inSource) {
  return "Не открылась таблица " + table + (inSource ? " в источнике." : " в получателе");
}

void TableCopier::Convert(const std::string& table, const std::string& filter) {
  RunServices& s = w_.services();
  std::string sourceText = sourceQuery(table, filter);
  std::string recipientText = recipientQuery(table);
  s.plain("SQL: " + sourceText + "\r\n");

  db::Transaction readOnly(s.cnSource, db::Transaction::Access::ReadOnly);
  db::Statement source(s.cnSource, readOnly);
  bool hasRow = false;
  try {
    source.prepare(sourceText, db::ParamStyle::Unscanned);
    source.execute();
    hasRow = source.fetch();
  } catch (const Error& e) {
    s.LogError(notOpenedLine(table, true));
    s.refresh();
    s.haltOnFault(e, s.cnSource);
    return;
  }
  RecipientTable recipient(s.cnRecipient);
  try {
    recipient.open(table, recipientText);
  } catch (const Error& e) {
    s.LogError(notOpenedLine(table, false));
    s.refresh();
    s.haltOnFault(e, s.cnRecipient);
    return;
  }
  CopyOld(table, source, hasRow, recipient);
}

void TableCopier::CopyOld(const std::string& table, db::Statement& source, bool hasRow,
                          RecipientTable& recipient) {
  RunServices& s = w_.services();
  RunCounters& c = s.counters;
  db::DataSet& catalogue = w_.catalogue();
  std::string label =
      "Копирование таблицы " +
      (catalogue.isActive() && !catalogue.isEmpty() ? catalogue["TABLENAME"].asText()
                                                    : std::string()) +
      " запись ";
  std::vector<int> target;
  for (int i = 0; i < source.columnCount(); ++i)
    target.push_back(recipient.columnIndex(source.column(i).name));

  // Whatever was stored is committed however the loop ends.
  auto commit = [&] {
    try {
      recipient.finish();
    } catch (const Error& e) {
      s.countError(e);
    }
  };
  // A fault halts the run; the records stored are committed unless the new database is
  // the one lost.
  auto haltOn = [&](const Error& e, db::Connection& where) {
    if (!s.haltsOn(e)) return;
    bool lost = db::faultOf(e) == db::DatabaseError::Fault::ConnectionLost;
    if (!(lost && &where == &s.cnRecipient)) {
      try {
        recipient.finish();
      } catch (const Error&) {
      }
    }
    s.halt(e, where);
  };
  std::vector<int> assigned;
  long long n = 0;
  while (hasRow) {
    try {
      recipient.append();
    } catch (const Error& e) {
      haltOn(e, s.cnRecipient);
      ++c.ErrorCount;
      s.plain("Ошибка №" + std::to_string(c.ErrorCount) + "\rЗапись не добавляется в получателе.");
      s.refresh();
      commit();
      return;
    }
    assigned.clear();
    ++n;
    s.log().setLabel(label + std::to_string(n));
    for (int i = 0; i < source.columnCount(); ++i) {
      const db::Value& v = source.value(i);
      if (v.isNull()) continue;
      if (target[static_cast<size_t>(i)] < 0 ||
          !recipient.assign(target[static_cast<size_t>(i)], v)) {
        ++c.WarningCount;
        s.plain("Предупреждение №" + std::to_string(c.WarningCount) + "Поле не найдено " +
                source.column(i).name + " в получателе.");
        s.refresh();
        continue;
      }
      assigned.push_back(i);
    }
    s.processEvents();
    try {
      recipient.post();
    } catch (const Error& e) {
      haltOn(e, s.cnRecipient);
      s.plain(e.text());
      ++c.ErrorCount;
      s.LogError("Ошибка №" + std::to_string(c.ErrorCount) + "\r");
      s.LogError(errorText("Abort", Abort().what()));
      s.LogError("Запись не вставилась в таблице " + table);
      s.LogError("Текст: " + workingText(source, assigned));
      s.refresh();
      recipient.cancel();
    }
    if (s.stopRequested()) {
      commit();
      s.plain("Копирование таблицы " + table + " остановлено после записи " + std::to_string(n));
      s.refresh();
      s.stopByUser();
    }
    try {
      hasRow = source.fetch();
    } catch (const Error& e) {
      haltOn(e, s.cnSource);
      s.countError(e);
      commit();
      return;
    }
  }
  commit();
  s.plain("Работа с таблицей " + table + " завершена");
  s.refresh();
}

}  // namespace klonar::generation
