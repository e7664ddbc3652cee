#pragma once

#include <QString>
#include <map>
#include <string>

class QPrinter;
class QTextDocument;

namespace klonar::framework::ui {

class TDBGridEh;

// The shared grid printer: prints a grid (its visible columns and every row) as a table
// under a page header, with a page footer, in the print font "Arial", margins in
// millimetres. Header and footer texts may hold substitutions such as "%[Today]", which
// the commands set to today's date in the short date format before each print.
class GridPrinter {
 public:
  GridPrinter();

  // Texts above and below the table; the title defaults to the grid window's caption.
  QString pageHeader;
  QString pageFooter = "%[Today]";
  // Margins in millimetres.
  double marginMm = 15;

  void setSubstitution(const std::string& name, const std::string& value);
  // A text with every "%[name]" of the substitutions replaced.
  QString substituted(const QString& text) const;

  // The document printed for a grid: title, header, table, footer (substitutions done).
  void buildDocument(TDBGridEh& grid, QTextDocument& doc) const;
  // Prints at once on the given printer.
  void print(TDBGridEh& grid, QPrinter& printer) const;
  // The print preview dialog, modal; the user prints from it.
  void preview(TDBGridEh& grid) const;

 private:
  std::map<std::string, std::string> substitutions_;
};

}  // namespace klonar::framework::ui
