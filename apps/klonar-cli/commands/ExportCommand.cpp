#include "commands/ExportCommand.h"

#include <filesystem>

#include "CliContext.h"
#include "CliEvents.h"
#include "CliLog.h"
#include "PdfModule.h"
#include "base/Error.h"
#include "base/Text.h"
#include "commands/DatabaseLogin.h"
#include "commands/TextFileOptions.h"
#include "db/Connection.h"
#include "db/Statement.h"
#include "db/Transaction.h"
#include "formats/Exporter.h"
#include "framework/TextProgress.h"

namespace klonar::cli {

namespace {

std::vector<std::string> exportNames() {
  std::vector<std::string> out;
  for (const auto& f : formats::exportFormats())
    out.push_back(f.name);
  return out;
}

// The first table after FROM of a select, in upper case (the default table of a script).
std::string tableOf(const std::string& sql) {
  std::string upper = text::upperAscii(sql);
  size_t from = upper.find(" FROM ");
  if (from == std::string::npos) return {};
  std::string rest = text::trim(sql.substr(from + 6));
  size_t end = rest.find_first_of(" \t\r\n;,)");
  return text::upperAscii(rest.substr(0, end));
}

}  // namespace

std::vector<OptionSpec> ExportCommand::options() const {
  std::vector<OptionSpec> specs = databaseOptionSpecs();
  specs.push_back({.name = "sql",
                   .help = "the select whose rows are written",
                   .valueName = "TEXT",
                   .required = true});
  specs.push_back({.name = "format",
                   .help = "the file's format",
                   .kind = ValueKind::Choice,
                   .choices = exportNames(),
                   .required = true});
  specs.push_back({.name = "output",
                   .help = "the file written (replaced when whole)",
                   .valueName = "FILE",
                   .kind = ValueKind::File,
                   .required = true});
  for (OptionSpec& o : textFileOptionSpecs())
    specs.push_back(std::move(o));
  specs.push_back({.name = "table",
                   .help = "SQL: the table of the INSERT statements (default: the select's)",
                   .valueName = "NAME"});
  specs.push_back({.name = "title", .help = "HTML and PDF: the title", .valueName = "TEXT"});
  return specs;
}

int ExportCommand::run(CliContext& context) {
  const CliOptions& o = context.options();
  formats::ExportJob job;
  job.format = *formats::exportFormatNamed(o.required("format"));
  job.path = o.required("output");
  job.options.header = !o.has("no-header");
  job.options.separator = separatorOf(o);
  job.options.quote = quoteOf(o);
  job.options.utf8 = utf8Of(o);
  job.options.title = o.value("title");
  std::string sql = o.required("sql");
  job.options.table = o.has("table") ? o.value("table") : tableOf(sql);
  if (job.format == formats::ExportFormat::Pdf) PdfModule::load();

  bool terminal = CliLog::stderrIsTerminal();
  CliLog log(context.out(), context.err(), terminal);
  CliEvents events;
  std::unique_ptr<db::Connection> c = openDatabase(o);
  job.options.dialect = c->dialect();
  db::Transaction tr(*c, db::Transaction::Access::ReadOnly);
  tr.start();
  if (terminal) {
    db::Statement count(*c, tr);
    count.prepare("select count(*) from (" + sql + ")", db::ParamStyle::Unscanned);
    count.execute();
    if (count.fetch()) job.total = count.value(0).toInt();
    count.close();
  }
  db::Statement select(*c, tr);
  select.prepare(sql, db::ParamStyle::Unscanned);
  if (!select.isSelect()) throw Error(ErrorKind::Usage, "--sql must be a select");
  for (const db::ColumnInfo& col : select.columns())
    job.columns.push_back({col.name, col.name, col, 0});
  select.execute();
  formats::StatementRows rows(select);
  std::unique_ptr<framework::TextProgress> progress;
  if (terminal) progress = std::make_unique<framework::TextProgress>(&context.err(), &events);
  formats::ExportResult r =
      formats::Exporter(context.fileSystem(), events, progress.get()).run(job, rows);
  progress.reset();
  if (r.cancelled) {
    log.append("Экспорт прерван: файл " + job.path + " не записан");
    return Exit::kError;
  }
  log.append("Записано строк: " + std::to_string(r.rows) + " в файл " + job.path);
  return Exit::kOk;
}

}  // namespace klonar::cli
