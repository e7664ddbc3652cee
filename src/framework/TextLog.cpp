#include "framework/TextLog.h"

namespace klonar::framework {

void TextLog::append(std::string_view line) {
  size_t start = 0;
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i == line.size() || line[i] == '\r' || line[i] == '\n') {
      lines_.push_back(Line{std::string(line.substr(start, i - start)), style_});
      if (i < line.size() && line[i] == '\r' && i + 1 < line.size() && line[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
}

void TextLog::clear() {
  lines_.clear();
}

std::vector<std::string> TextLog::texts() const {
  std::vector<std::string> out;
  for (const Line& l : lines_)
    out.push_back(l.text);
  return out;
}

std::string TextLog::joined() const {
  std::string out;
  for (const Line& l : lines_)
    out += l.text + "\r\n";
  return out;
}

}  // namespace klonar::framework
