#include "generation/CopyProgress.h"

#include <algorithm>

#include "base/Error.h"
#include "base/Text.h"
#include "db/Statement.h"
#include "framework/Log.h"

namespace klonar::generation {

void CopyProgress::begin(std::int64_t tables) {
  log_.setBarTitles("Записи таблицы", "Скопировано таблиц");
  log_.resetOverall();
  log_.setOverallMax(tables);
  log_.setFileProgress(0, 0);
  log_.showBars();
}

void CopyProgress::table(const std::string& name, std::int64_t rows) {
  rows_ = rows;
  log_.setBarTitles("Записи таблицы " + name, "Скопировано таблиц");
  log_.setFileProgress(0, rows_ > 0 ? rows_ : 0);
}

void CopyProgress::record(std::int64_t n) {
  // A table that has grown since it was counted keeps its bar full.
  if (rows_ > 0) log_.setFileProgress(std::min(n, rows_), rows_);
}

void CopyProgress::tableDone() {
  log_.stepOverall();
}

void CopyProgress::end() {
  log_.hideBars();
}

std::int64_t CopyProgress::sourceRows(db::Connection& source, const std::string& table,
                                      const std::string& filter) {
  // The source query of the copy, counted: the same alias and filter.
  std::string sql = "select count(*) from " + table + " " + table + "  " + text::trim(filter);
  try {
    db::Statement st(source);
    st.prepare(sql, db::ParamStyle::Unscanned);
    st.execute();
    std::int64_t n = st.fetch() ? st.value(0).toInt() : -1;
    st.close();
    return n;
  } catch (const Error&) {
    return -1;
  }
}

}  // namespace klonar::generation
