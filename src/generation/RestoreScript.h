#pragma once

#include <string>
#include <vector>

namespace klonar {
class DateTime;
}
namespace klonar::platform {
class FileSystem;
}

namespace klonar::generation {

class GenDB;

// The statements a generation run left undone to restore the new database (foreign keys
// to re-create, triggers and indexes to switch on), as an isql script that a person runs
// once the cause is mended. The file is Windows-1251 with CR LF line ends. A run that
// keeps a journal writes the journal's pending steps this way (RunGuard::end), so the
// script is the journal's readable form.
class RestoreScript {
 public:
  std::string database;  // the new database, as the project names it
  std::vector<std::string> statements;

  // What the window's lists still hold: the keys and foreign keys not re-created, the triggers and
  // the indexes not switched on again.
  static RestoreScript pending(GenDB& window);
  bool empty() const { return statements.empty(); }

  // The script: comment lines (when, which database, how to run it), the statements, COMMIT.
  std::string text(const DateTime& when, const std::string& path) const;
  // Appends the script to the file at path, after whatever an earlier run left there.
  // False, with the reason in why, when it cannot be written.
  bool appendTo(platform::FileSystem& fs, const std::string& path, std::string* why) const;
};

}  // namespace klonar::generation
