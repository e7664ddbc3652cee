#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace klonar::framework {

// "Сохранить выделенный текст как ...": the formats a grid's selection is saved in and the
// name rule of the saved file.
class SelectionExport {
 public:
  struct Format {
    std::string filter;     // "Text files (*.txt)"
    std::string extension;  // "txt"
  };
  // The six formats in the order of the save dialog's filters.
  static const std::vector<Format>& formats();
  // The dialog's filter text, "Name|*.ext|..." for the formats.
  static std::string filter();
  // The file name for the chosen format (1-based filter index): "." + its extension is
  // appended unless the name already ends with it (ignoring case). An index outside the
  // formats leaves the name as it is.
  static std::string fileName(std::string_view chosen, int filterIndex);
};

}  // namespace klonar::framework
