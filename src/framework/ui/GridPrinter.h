#pragma once

#include <QString>
#include <map>
#include <string>
#include <vector>

class QPrinter;

namespace klonar::framework::ui {

class TDBGridEh;

// The shared grid printer: prints a grid (every visible column in the order and at the
// widths shown, whatever is selected, and every row) as a table under the grid window's
// title and a page header, with a page footer, in the print font "Arial", margins in
// millimetres, laid out by TablePages as the PDF export lays it. Header and footer texts may hold
// substitutions such as "%[Today]", which the commands set to today's date in the short date format
// before each print.
class GridPrinter {
 public:
  GridPrinter();

  // What is printed of a grid: the title (its document window's caption), the columns with their
  // titles and widths (in screen pixels) and the cells as shown.
  struct Table {
    QString title;
    std::vector<QString> titles;
    std::vector<int> widths;
    std::vector<std::vector<QString>> rows;
  };
  static Table table(const TDBGridEh& grid);

  // Texts above and below the table; the title defaults to the grid window's caption.
  QString pageHeader;
  QString pageFooter = "%[Today]";
  // Margins in millimetres.
  double marginMm = 15;

  void setSubstitution(const std::string& name, const std::string& value);
  // A text with every "%[name]" of the substitutions replaced.
  QString substituted(const QString& text) const;

  // Prints at once on the given printer.
  void print(TDBGridEh& grid, QPrinter& printer) const;
  // The print preview dialog, modal; the user prints from it.
  void preview(TDBGridEh& grid) const;

 private:
  std::map<std::string, std::string> substitutions_;
};

}  // namespace klonar::framework::ui
