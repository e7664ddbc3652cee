#include "framework/ui/QtText.h"

#include <QStringList>

#include "base/Text.h"

namespace klonar::framework::ui {

namespace {

QStringList qtFilters(std::string_view filter) {
  QStringList out;
  std::vector<std::string> parts = text::split(filter, '|');
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    QString name = qs(parts[i]);
    QString mask = qs(parts[i + 1]).replace(';', ' ');
    if (name.contains('(' + mask + ')') || name.contains('(' + qs(parts[i + 1]) + ')')) {
      // "Text files (*.txt)": Qt reads the mask from the parentheses.
      name.replace('(' + qs(parts[i + 1]) + ')', '(' + mask + ')');
      out << name;
    } else {
      out << name + " (" + mask + ")";
    }
  }
  return out;
}

}  // namespace

QString qtFilter(std::string_view filter) {
  return qtFilters(filter).join(";;");
}

int qtFilterIndex(std::string_view filter, const QString& chosen) {
  int i = static_cast<int>(qtFilters(filter).indexOf(chosen));
  return i < 0 ? 1 : i + 1;
}

}  // namespace klonar::framework::ui
