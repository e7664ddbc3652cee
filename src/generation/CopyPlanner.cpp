#include "generation/CopyPlanner.h"

#include <algorithm>

#include "base/Error.h"
#include "base/Text.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "framework/Events.h"
#include "framework/Log.h"
#include "generation/NarrowingRule.h"
#include "generation/RecipientTable.h"
#include "generation/TableCopier.h"

namespace klonar::generation {
namespace {

using Column = GenerationPlan::Column;
using Copy = GenerationPlan::Copy;

const char* const kIsView =
    "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = :T and RDB$VIEW_BLR is not null";
const char* const kActiveTriggers =
    "select count(*) from RDB$TRIGGERS where RDB$RELATION_NAME = :T "
    "and (RDB$SYSTEM_FLAG = 0 or RDB$SYSTEM_FLAG is null) "
    "and (RDB$TRIGGER_INACTIVE = 0 or RDB$TRIGGER_INACTIVE is null)";
// Columns an insert that leaves them out cannot store: NOT NULL, no default of their own
// or of their domain, not computed, not an identity.
const char* const kRequired =
    "select rf.RDB$FIELD_NAME from RDB$RELATION_FIELDS rf join RDB$FIELDS f "
    "on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE where rf.RDB$RELATION_NAME = :T "
    "and (rf.RDB$NULL_FLAG = 1 or f.RDB$NULL_FLAG = 1) and rf.RDB$DEFAULT_SOURCE is null "
    "and f.RDB$DEFAULT_SOURCE is null and f.RDB$COMPUTED_BLR is null "
    "and rf.RDB$IDENTITY_TYPE is null order by rf.RDB$FIELD_POSITION";

// Columns that refuse a null but take a value of their own when an insert leaves them
// out: NOT NULL with a default of their own or of their domain, or an identity. A null of
// the source is left out for them, so the default stands in.
const char* const kDefaultedNotNull =
    "select rf.RDB$FIELD_NAME from RDB$RELATION_FIELDS rf join RDB$FIELDS f "
    "on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE where rf.RDB$RELATION_NAME = :T "
    "and (((rf.RDB$NULL_FLAG = 1 or f.RDB$NULL_FLAG = 1) and (rf.RDB$DEFAULT_SOURCE is not null "
    "or f.RDB$DEFAULT_SOURCE is not null)) or rf.RDB$IDENTITY_TYPE is not null) "
    "and f.RDB$COMPUTED_BLR is null order by rf.RDB$FIELD_POSITION";

// Rows between two looks at the interface (progress label, events, cancel).
constexpr long long kRowsPerLook = 1000;

std::string systemTableName(const std::string& table) {
  return text::upperAscii(text::trim(table));
}

std::vector<std::string> names(db::Connection& c, db::Transaction& t, const char* sql,
                               const std::string& table) {
  db::Statement st(c, t);
  st.prepare(sql);
  st.setParam("T", db::Value::text(systemTableName(table)));
  st.execute();
  std::vector<std::string> out;
  while (st.fetch())
    out.push_back(text::trim(st.value(0).text()));
  return out;
}

bool contains(const std::vector<std::string>& list, const std::string& name) {
  return std::any_of(list.begin(), list.end(),
                     [&](const std::string& n) { return text::sameText(n, name); });
}

Copy notOpened(Copy c, bool inSource) {
  c.open = inSource ? Copy::Open::NoSource : Copy::Open::NoRecipient;
  c.openLine = TableCopier::notOpenedLine(c.table, inSource);
  return c;
}

}  // namespace

// A source column the plan reads: bound for a recipient column (target), or for none.
struct CopyPlanner::Measure {
  int sourceIndex = 0;
  int position = 0;  // in the statement that reads the rows
  int target = -1;
  db::ColumnInfo to;
  size_t entry = 0;  // its line in the copy's columns
  // The line that counts its nulls, for a NOT NULL column with a default; -1 for none.
  long long defaulted = -1;
};

// A recipient column that refuses a row it gets no value for.
struct CopyPlanner::Required {
  int target = 0;
  size_t entry = 0;
  bool alwaysFilled = false;  // from a NOT NULL source column whose values always fit
  bool fed = false;           // some source column has its name
};

// What the plan of one copy reads and where it counts.
struct CopyPlanner::Layout {
  std::vector<Measure> measures;
  std::vector<Required> required;
  std::vector<char> keep;  // per column line: shown even when nothing is counted
  std::string columns;     // the select list of the measured columns
};

CopyPlanner::CopyPlanner(db::Connection& source, db::Transaction& sourceReadOnly,
                         db::Connection& recipient, db::Transaction& recipientReadOnly,
                         framework::Events& events, framework::Log& log)
    : source_(source),
      sourceTr_(sourceReadOnly),
      recipient_(recipient),
      recipientTr_(recipientReadOnly),
      events_(events),
      log_(log) {}

long long CopyPlanner::scalar(db::Connection& c, db::Transaction& t, const std::string& sql,
                              const std::string& table) {
  db::Statement st(c, t);
  st.prepare(sql);
  st.setParam("T", db::Value::text(systemTableName(table)));
  st.execute();
  long long n = st.fetch() ? st.value(0).toInt() : 0;
  st.close();
  return n;
}

bool CopyPlanner::sourceRuns(const std::string& sql) {
  try {
    db::Statement st(source_, sourceTr_);
    st.prepare(sql, db::ParamStyle::Unscanned);
    st.execute();
    st.fetch();
    st.close();
    return true;
  } catch (const Error&) {
    return false;
  }
}

bool CopyPlanner::recipientHasRows(const std::string& table) {
  // A view that cannot be read has no rows in the way.
  try {
    db::Statement st(recipient_, recipientTr_);
    st.prepare("select first 1 1 from " + table, db::ParamStyle::Unscanned);
    st.execute();
    bool any = st.fetch();
    st.close();
    return any;
  } catch (const Error&) {
    return false;
  }
}

GenerationPlan::Copy CopyPlanner::plan(const std::string& table, const std::string& filter) {
  cancelled_ = false;
  Copy c;
  c.table = table;
  c.filter = filter;
  c.sql = TableCopier::sourceQuery(table, filter);
  db::Statement described(source_, sourceTr_);
  try {
    described.prepare(c.sql, db::ParamStyle::Unscanned);
  } catch (const Error&) {
    return notOpened(std::move(c), true);
  }
  RecipientTable recipient(recipient_, db::Transaction::Access::ReadOnly);
  try {
    recipient.open(table, TableCopier::recipientQuery(table));
  } catch (const Error&) {
    // The run reads the source first: a source that fails to run is the line it writes.
    bool inSource = !sourceRuns(c.sql);
    return notOpened(std::move(c), inSource);
  }
  c.sourceIsView = scalar(source_, sourceTr_, kIsView, table) > 0;
  c.recipientIsView = scalar(recipient_, recipientTr_, kIsView, table) > 0;
  c.insertable = recipient.insertable();
  c.recipientHasRows = recipientHasRows(table);
  c.triggersFire = !triggersLocked_ && scalar(recipient_, recipientTr_, kActiveTriggers, table) > 0;

  Layout layout = measure(c, described, recipient);
  db::Statement narrow(source_, sourceTr_);
  db::Statement* rows = &narrow;
  try {
    narrow.prepare(
        TableCopier::sourceQuery(table, filter, layout.columns.empty() ? "1" : layout.columns),
        db::ParamStyle::Unscanned);
  } catch (const Error&) {
    // Names the select list cannot take: the run's own text reads every column.
    rows = &described;
    for (Measure& m : layout.measures)
      m.position = m.sourceIndex;
  }
  if (!readRows(c, *rows, layout, recipient.columnCount())) return notOpened(std::move(c), true);

  std::vector<Column> kept;
  for (size_t i = 0; i < c.columns.size(); ++i) {
    const Column& col = c.columns[i];
    if (layout.keep[i] || col.warnings || col.changed || col.refusedRows || col.defaultedRows)
      kept.push_back(col);
  }
  c.columns = std::move(kept);
  return c;
}

CopyPlanner::Layout CopyPlanner::measure(Copy& c, const db::Statement& described,
                                         const RecipientTable& recipient) {
  Layout l;
  std::vector<std::string> computed =
      RecipientTable::computedColumns(recipient_, recipientTr_, c.table);
  for (const std::string& name : names(recipient_, recipientTr_, kRequired, c.table)) {
    int target = recipient.columnIndex(name);
    if (target < 0) continue;
    l.required.push_back({target, c.columns.size()});
    c.columns.push_back({Column::Kind::Unfilled, recipient.column(target).name});
  }
  l.keep.assign(c.columns.size(), 0);
  std::vector<std::string> defaulted = names(recipient_, recipientTr_, kDefaultedNotNull, c.table);
  for (int i = 0; i < described.columnCount(); ++i) {
    const db::ColumnInfo& from = described.column(i);
    int target = recipient.columnIndex(from.name);
    Measure m{i, static_cast<int>(l.measures.size()), target, {}, c.columns.size()};
    if (target < 0) {
      c.columns.push_back(
          {contains(computed, from.name) ? Column::Kind::Computed : Column::Kind::Missing,
           from.name});
      l.keep.push_back(1);
    } else {
      m.to = recipient.column(target);
      bool narrowing = NarrowingRule::isNarrowing(from, m.to);
      Required* req = nullptr;
      for (Required& r : l.required)
        if (r.target == target) req = &r;
      if (req) req->fed = true;
      bool countsNulls =
          !from.required && contains(defaulted, m.to.origin.empty() ? m.to.name : m.to.origin);
      // A value that always fits, from a column that is never null, needs no reading.
      if (!narrowing && !countsNulls && (!req || from.required)) {
        if (req) req->alwaysFilled = true;
        continue;
      }
      c.columns.push_back({Column::Kind::Narrowed, from.name, NarrowingRule::typeText(from),
                           NarrowingRule::typeText(m.to)});
      l.keep.push_back(narrowing ? 1 : 0);
      if (countsNulls) {
        m.defaulted = static_cast<long long>(c.columns.size());
        c.columns.push_back({Column::Kind::Defaulted, m.to.name});
        l.keep.push_back(0);
      }
    }
    l.measures.push_back(m);
    l.columns += (l.columns.empty() ? "" : ", ") + c.table + "." + from.name;
  }
  for (Required& r : l.required) {
    c.columns[r.entry].hasSource = r.fed;
    l.keep[r.entry] = r.fed ? 0 : 1;
  }
  return l;
}

bool CopyPlanner::readRows(Copy& c, db::Statement& st, const Layout& layout, int recipientColumns) {
  const std::vector<Measure>& measures = layout.measures;
  const std::vector<Required>& required = layout.required;
  try {
    st.execute();
  } catch (const Error&) {
    return false;
  }
  std::vector<char> filled(static_cast<size_t>(recipientColumns), 0);
  for (;;) {
    try {
      if (!st.fetch()) break;
    } catch (const Error& e) {
      if (c.rows == 0) return false;
      ++c.errors;
      c.readFailure = e.text();
      break;
    }
    ++c.rows;
    for (const Required& r : required)
      filled[static_cast<size_t>(r.target)] = r.alwaysFilled ? 1 : 0;
    for (const Measure& m : measures) {
      const db::Value& v = st.value(m.position);
      if (v.isNull()) {
        if (m.defaulted >= 0) ++c.columns[static_cast<size_t>(m.defaulted)].defaultedRows;
        continue;
      }
      Column& col = c.columns[m.entry];
      NarrowingRule::Fit fit =
          m.target < 0 ? NarrowingRule::Fit::Refused : NarrowingRule::fit(v, m.to);
      if (fit == NarrowingRule::Fit::Refused) {
        ++col.warnings;
        ++c.warnings;
        continue;
      }
      if (fit == NarrowingRule::Fit::Changed) {
        ++col.changed;
        ++c.changed;
      }
      filled[static_cast<size_t>(m.target)] = 1;
    }
    bool refused = !c.insertable;
    for (const Required& r : required) {
      if (filled[static_cast<size_t>(r.target)]) continue;
      ++c.columns[r.entry].refusedRows;
      refused = true;
    }
    if (refused) ++c.errors;
    if (c.rows % kRowsPerLook == 0) {
      log_.setLabel("План таблицы " + c.table + ": запись " + std::to_string(c.rows));
      events_.processEvents();
      if (events_.cancelled()) {
        cancelled_ = true;
        break;
      }
    }
  }
  return true;
}

}  // namespace klonar::generation
