#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace klonar::framework::ui {

// The program keeps UTF-8 std::string; Qt keeps QString. These two cross the boundary.
inline QString qs(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string ss(const QString& text) {
  return text.toStdString();
}

// A file filter of the "Name|*.ext|Name|*.ext" form as Qt writes it: "Name (*.ext);;...".
// A name that already shows its mask keeps it as it is; "*.a;*.b" masks become "*.a *.b".
QString qtFilter(std::string_view filter);
// The 1-based index of a Qt filter string among those of qtFilter(filter); 1 when absent.
int qtFilterIndex(std::string_view filter, const QString& chosen);

}  // namespace klonar::framework::ui
