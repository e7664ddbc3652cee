#pragma once

#include <iosfwd>

#include "formats/TableWriter.h"

namespace klonar::formats {

// JSON: an array of objects, one per row, keyed by the field names; numbers as numbers with
// their exact digits (doubles with the shortest digits that read back the same), dates,
// times and timestamps as ISO 8601 strings, Booleans as true and false, null as null, text
// in UTF-8.
class JsonWriter : public TableWriter {
 public:
  explicit JsonWriter(std::ostream& out);

  void begin(const std::vector<ExportColumn>& columns) override;
  void row(const std::vector<db::Value>& values) override;
  void finish() override;

  static std::string quoted(std::string_view utf8);

 private:
  std::ostream& out_;
  std::vector<std::string> keys_;
  long long rows_ = 0;
};

}  // namespace klonar::formats
