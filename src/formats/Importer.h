#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/FieldType.h"
#include "db/Value.h"
#include "formats/RowReader.h"

namespace klonar::framework {
class Events;
class Log;
class Progress;
}  // namespace klonar::framework

namespace klonar::formats {

// Where imported rows go: a table through an INSERT (the command line), a grid's dataset
// (the wizard). All of one import goes in one transaction.
class RowSink {
 public:
  virtual ~RowSink() = default;
  // The columns the rows go to.
  virtual const std::vector<db::ColumnInfo>& columns() const = 0;
  // One row: a value per column, nothing for a column the file does not fill (its default
  // applies). Throws Error with the reason when the row is refused (by the table's rules or
  // the server); a refused row leaves nothing behind.
  virtual void insert(const std::vector<std::optional<db::Value>>& row) = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;
};

// What to do with a row the table refuses.
enum class OnRefusal {
  Skip,  // log it, count it and go on; the rows that went in are committed
  Stop,  // log it and end the import: nothing is loaded
};

struct ImportResult {
  long long loaded = 0;
  long long refused = 0;
  bool cancelled = false;  // by the user: nothing loaded
  bool stopped = false;    // at a refused row (OnRefusal::Stop): nothing loaded
};

// Loads the rows of a file into a sink, each file column to the sink column the mapping
// names (mapping[sink column] = file column, -1 for none), values converted to the
// column's type. A refused row is logged with its line, the reason and its values
// ("Строка 7 не загружена: ... Значения: ID=3; NAME=Чай"), counted, and then skipped or
// the import stops, as chosen. The end is logged: "Загружено строк: N", "Не загружено строк:
// M" (or that nothing was loaded). A cancel (the events or the progress form) rolls back.
// The progress shows rows read of the total. Errors reading the file roll back and throw.
class Importer {
 public:
  Importer(framework::Log& log, framework::Events& events, framework::Progress* progress = nullptr);

  ImportResult run(RowReader& reader, const std::vector<int>& mapping, RowSink& sink,
                   OnRefusal onRefusal, const std::string& prompt = {});

  // The default mapping: every sink column to the file column of the same name (ignoring
  // case), else -1. titles, when given, are also tried (a grid's column captions).
  static std::vector<int> mappingByName(const std::vector<std::string>& fileColumns,
                                        const std::vector<db::ColumnInfo>& sinkColumns,
                                        const std::vector<std::string>& titles = {});

  // The log line of a refused row.
  static std::string refusedLine(long long line, const std::string& why,
                                 const std::vector<std::string>& columns,
                                 const std::vector<db::Value>& values);

 private:
  framework::Log& log_;
  framework::Events& events_;
  framework::Progress* progress_;
};

}  // namespace klonar::formats
