#pragma once

#include <string>
#include <vector>

namespace klonar::formats {

// The PDF writer as the core sees it: a table of texts laid out on pages. It speaks only
// in standard types and throws only std::exception (std::runtime_error with the reason),
// because the command line loads it from a module of its own (klonar-pdf.so).
class PdfTable {
 public:
  struct Column {
    std::string title;
    int width = 0;       // in screen pixels
    bool right = false;  // numbers stand to the right
  };
  virtual ~PdfTable() = default;
  virtual void begin(const std::vector<Column>& columns) = 0;
  virtual void row(const std::vector<std::string>& cells) = 0;
  virtual void finish() = 0;
};

}  // namespace klonar::formats

// The module's entry: a new table writing the PDF file at path (UTF-8) with the title above
// the table and, when header is not 0, the column titles on every page; null with the
// reason in error (at most errorSize bytes with its 0) when the file cannot be made.
extern "C" {
typedef klonar::formats::PdfTable* (*KlonarPdfOpen)(const char* path, const char* title, int header,
                                                    char* error, int errorSize);
}
