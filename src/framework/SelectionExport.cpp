#include "framework/SelectionExport.h"

#include "base/Text.h"

namespace klonar::framework {

const std::vector<SelectionExport::Format>& SelectionExport::formats() {
  static const std::vector<Format> list = {
      {"Text files (*.txt)", "txt"},
      {"Comma separated values (*.csv)", "csv"},
      {"HTML file (*.htm)", "htm"},
      {"Rich Text Format (*.rtf)", "rtf"},
      {"Microsoft Excel Workbook (*.xls)", "xls"},
      {"Borland Database Format (*.VCLDBIF)", "VCLDBIF"},
  };
  return list;
}

std::string SelectionExport::filter() {
  std::vector<std::string> parts;
  for (const Format& f : formats()) {
    parts.push_back(f.filter);
    parts.push_back("*." + f.extension);
  }
  return text::join(parts, "|");
}

std::string SelectionExport::fileName(std::string_view chosen, int filterIndex) {
  if (filterIndex < 1 || filterIndex > static_cast<int>(formats().size()))
    return std::string(chosen);
  std::string ext = "." + formats()[static_cast<size_t>(filterIndex - 1)].extension;
  if (text::endsWithNoCase(chosen, ext)) return std::string(chosen);
  return std::string(chosen) + ext;
}

}  // namespace klonar::framework
