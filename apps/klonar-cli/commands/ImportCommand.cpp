#include "commands/ImportCommand.h"

#include <filesystem>

#include "CliContext.h"
#include "CliEvents.h"
#include "CliLog.h"
#include "base/Text.h"
#include "commands/DatabaseLogin.h"
#include "commands/TextFileOptions.h"
#include "db/Connection.h"
#include "formats/ImportFormat.h"
#include "formats/Importer.h"
#include "formats/TableSink.h"
#include "framework/TextProgress.h"
#include "platform/FileSystem.h"

namespace klonar::cli {

namespace {

std::vector<std::string> importNames() {
  std::vector<std::string> out;
  for (const auto& f : formats::importFormats())
    out.push_back(f.name);
  return out;
}

}  // namespace

std::vector<OptionSpec> ImportCommand::options() const {
  std::vector<OptionSpec> specs = databaseOptionSpecs();
  specs.push_back(
      {.name = "table", .help = "the table the rows go to", .valueName = "NAME", .required = true});
  specs.push_back({.name = "format",
                   .help = "the file's format",
                   .kind = ValueKind::Choice,
                   .choices = importNames(),
                   .required = true});
  specs.push_back({.name = "input",
                   .help = "the file read",
                   .valueName = "FILE",
                   .kind = ValueKind::File,
                   .required = true});
  for (OptionSpec& o : textFileOptionSpecs())
    specs.push_back(std::move(o));
  specs.push_back({.name = "stop-on-error",
                   .takesValue = false,
                   .help = "end the import at the first refused row, loading nothing"});
  return specs;
}

int ImportCommand::run(CliContext& context) {
  const CliOptions& o = context.options();
  formats::ImportFormat format = *formats::importFormatNamed(o.required("format"));
  formats::CsvOptions csv;
  csv.separator = separatorOf(o);
  csv.quote = quoteOf(o);
  csv.utf8 = utf8Of(o);
  csv.header = !o.has("no-header");
  std::string input = o.required("input");
  std::filesystem::path file = context.fileSystem().native(input);

  bool terminal = CliLog::stderrIsTerminal();
  CliLog log(context.out(), context.err(), terminal);
  CliEvents events;
  std::unique_ptr<db::Connection> c = openDatabase(o);
  std::unique_ptr<formats::RowReader> reader = formats::openReader(format, file, csv);
  formats::TableSink sink(*c, o.required("table"));
  std::vector<int> mapping = formats::Importer::mappingByName(reader->columns(), sink.columns());
  for (const std::string& column : reader->columns()) {
    bool used = false;
    for (size_t s = 0; s < mapping.size(); ++s)
      used =
          used || (mapping[s] >= 0 && reader->columns()[static_cast<size_t>(mapping[s])] == column);
    if (!used) log.append("Столбец " + column + " файла не найден в таблице: пропущен");
  }
  log.append("Импорт из файла " + input + " в таблицу " + text::upper(o.required("table")));
  std::unique_ptr<framework::TextProgress> progress;
  if (terminal) progress = std::make_unique<framework::TextProgress>(&context.err(), &events);
  formats::ImportResult r =
      formats::Importer(log, events, progress.get())
          .run(*reader, mapping, sink,
               o.has("stop-on-error") ? formats::OnRefusal::Stop : formats::OnRefusal::Skip,
               "Импорт из файла " + input);
  progress.reset();
  if (r.cancelled || r.stopped) return Exit::kError;
  return r.refused ? Exit::kCounted : Exit::kOk;
}

}  // namespace klonar::cli
