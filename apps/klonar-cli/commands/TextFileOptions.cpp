#include "commands/TextFileOptions.h"

namespace klonar::cli {

std::vector<OptionSpec> textFileOptionSpecs() {
  return {
      {.name = "csv-separator",
       .help = "CSV: the separator (default comma)",
       .kind = ValueKind::Choice,
       .choices = {"comma", "semicolon", "tab"}},
      {.name = "csv-quote",
       .help = "CSV: the quote (default double)",
       .kind = ValueKind::Choice,
       .choices = {"double", "single"}},
      {.name = "encoding",
       .help = "text, CSV and dBase: the encoding (default windows-1251)",
       .kind = ValueKind::Choice,
       .choices = {"windows-1251", "utf-8"}},
      {.name = "no-header", .takesValue = false, .help = "no header row (text, CSV, sheets)"},
  };
}

char separatorOf(const CliOptions& o) {
  std::string s = o.value("csv-separator", "comma");
  return s == "semicolon" ? ';' : s == "tab" ? '\t' : ',';
}

char quoteOf(const CliOptions& o) {
  return o.value("csv-quote", "double") == "single" ? '\'' : '"';
}

bool utf8Of(const CliOptions& o) {
  return o.value("encoding", "windows-1251") == "utf-8";
}

}  // namespace klonar::cli
