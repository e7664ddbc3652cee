#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/TDBInfo.h"

namespace klonar::platform {
class FileSystem;
}

namespace klonar::shell {

// One line of the database list file "klonar.ini": 13 columns separated by "|", trimmed.
struct DatabaseListEntry {
  static constexpr int kColumns = 13;
  // Columns 1 to 13 as read (0-based here); missing trailing columns are empty.
  std::string column[kColumns];
  // Column 3 is "Да".
  bool isDefault() const { return column[2] == "Да"; }
  // Copies columns 2 and 4 to 13 into the entry record.
  void copyTo(TDBInfo& info) const;
  // Both the name (column 1) and the path (column 2) are blank: the line is not saved.
  bool isBlankEntry() const;
  // The line as saved: the 13 trimmed columns joined by "|", column 3 "Да" for the default
  // entry and "Нет" for any other.
  std::string line() const;
};

// Reads the list file: the data folder + "klonar.ini" unless another is given. The
// file is Windows-1251 text; lines are separated by CR LF (LF alone is accepted too);
// blank lines are skipped; each line is split at "|" into trimmed columns.
class DatabaseList {
 public:
  // The default list file "klonar.ini" in the program's data folder (platform::DataFolder).
  static std::string defaultPath();
  // The entries of the file, or nothing when the file does not exist.
  static std::optional<std::vector<DatabaseListEntry>> read(const platform::FileSystem& fs,
                                                            std::string_view path);
  // Parses Windows-1251 text.
  static std::vector<DatabaseListEntry> parse(std::string_view cp1251);
  // The saved form of entries (Windows-1251): one line per entry that is not blank, each
  // ended by CR LF.
  static std::string format(const std::vector<DatabaseListEntry>& entries);
  // Rewrites the file with format(entries). False (and why) when it cannot be written.
  static bool write(platform::FileSystem& fs, std::string_view path,
                    const std::vector<DatabaseListEntry>& entries, std::string* why = nullptr);
  // Loads the default entry the way the login does: every line marked "Да" is copied into
  // info in turn, so the last one wins; without one info keeps what it held. Returns false
  // (info untouched) when the file does not exist.
  static bool loadDefault(const platform::FileSystem& fs, std::string_view path, TDBInfo& info);
};

}  // namespace klonar::shell
