#pragma once

#include <filesystem>
#include <fstream>
#include <memory>

#include "formats/TableWriter.h"

namespace klonar::formats {

// A dBase table (.dbf) written through shapelib, with a dBase III memo file (.dbt) beside it
// for long text (shapelib writes no memos). Field names are the first ten bytes of the
// column names, made unique; text is Windows-1251 (language driver 201) or UTF-8 (named by
// a .cpg file beside the table).
//
// Types: integers N(6), N(11), N(20); exact numbers N(20, scale) with their exact digits;
// doubles F(24) with the shortest digits that read back as the same double; DATE D;
// timestamps and times C of the grid's text (dBase has no such types); Booleans L; strings
// C of their width when it fits 254 bytes, else memo M like text blobs. A null is the
// format's empty field (like an empty text).
class DbfWriter : public TableWriter {
 public:
  DbfWriter(const std::filesystem::path& file, const ExportOptions& options);
  ~DbfWriter() override;

  void begin(const std::vector<ExportColumn>& columns) override;
  void row(const std::vector<db::Value>& values) override;
  void finish() override;

  // The files written besides the table: the memo file, the code page file.
  std::vector<std::filesystem::path> sideFiles() const;

 private:
  struct Handle;
  std::string memo(const std::string& bytes);
  [[noreturn]] void fail(const std::string& what) const;

  std::filesystem::path file_;
  ExportOptions options_;
  std::unique_ptr<Handle> handle_;
  std::vector<ExportColumn> columns_;
  std::vector<char> types_;
  std::vector<int> widths_, decimals_;
  std::ofstream memo_;
  std::uint32_t nextBlock_ = 1;
  bool hasMemo_ = false;
  int rows_ = 0;
};

}  // namespace klonar::formats
