#include "formats/Exporter.h"

#include <system_error>

#include "base/Error.h"
#include "formats/XlsWorkbook.h"
#include "formats/XlsWriter.h"
#include "framework/Events.h"
#include "framework/Progress.h"
#include "platform/FileSystem.h"
#include "platform/PartialFileGuard.h"

namespace klonar::formats {

namespace {

namespace fs = std::filesystem;

constexpr long long kStep = 256;  // rows between two looks at the interface

// ".data.klonar-part.xlsx" beside "data.xlsx": the extension stays last, for the libraries
// that derive the names of files beside it from it.
fs::path partialOf(const fs::path& target) {
  return target.parent_path() /
         ("." + target.stem().string() + ".klonar-part" + target.extension().string());
}

// The file beside `file` with the extension of `side`.
fs::path withExtensionOf(const fs::path& file, const fs::path& side) {
  fs::path p = file;
  return p.replace_extension(side.extension());
}

void removeQuietly(const fs::path& p) {
  std::error_code ec;
  fs::remove(p, ec);
}

}  // namespace

Exporter::Exporter(platform::FileSystem& fs, framework::Events& events,
                   framework::Progress* progress)
    : fs_(fs), events_(events), progress_(progress) {}

ExportResult Exporter::run(const ExportJob& job, RowSource& rows) {
  if (job.format == ExportFormat::Xls && job.total >= 0 &&
      static_cast<size_t>(job.total + (job.options.header ? 1 : 0)) > XlsWorkbook::kMaxRows)
    throw Error(ErrorKind::Convert, XlsWriter::tooManyRows(job.total, job.options.header));
  std::string why;
  std::optional<fs::path> target = fs_.writablePath(job.path, &why);
  if (!target) throw Error(ErrorKind::File, "Не удаётся записать файл " + job.path + ": " + why);
  fs::path partial = partialOf(*target);
  removeQuietly(partial);
  platform::PartialFileGuard guard(partial);
  std::unique_ptr<TableWriter> writer;
  ExportResult result;
  auto cleanUp = [&] {
    std::vector<fs::path> sides = writer ? sideFilesOf(*writer) : std::vector<fs::path>{};
    writer.reset();
    removeQuietly(partial);
    for (const fs::path& s : sides)
      removeQuietly(s);
  };
  auto stopped = [&] { return events_.cancelled() || (progress_ && progress_->cancelled()); };
  try {
    if (progress_) progress_->start(job.total < 0 ? 0 : job.total, "Экспорт в файл " + job.path);
    writer = makeWriter(job.format, partial, job.options);
    writer->begin(job.columns);
    std::vector<db::Value> row;
    while (rows.next(row)) {
      writer->row(row);
      ++result.rows;
      if (result.rows % kStep == 0) {
        events_.processEvents();
        if (progress_) progress_->setPosition(result.rows);
      }
      if (stopped()) {
        result.cancelled = true;
        cleanUp();
        return result;
      }
    }
    writer->finish();
    if (progress_) progress_->setPosition(result.rows);
  } catch (...) {
    cleanUp();
    throw;
  }
  // Whole: the files beside it first, the file itself last; stale files of an earlier
  // export beside the target that this one does not write go.
  std::vector<fs::path> sides = sideFilesOf(*writer);
  writer.reset();
  for (const char* ext : {".dbt", ".cpg"}) {
    if (job.format != ExportFormat::Dbf) break;
    bool written = false;
    for (const fs::path& s : sides)
      written = written || s.extension() == ext;
    if (!written) removeQuietly(fs::path(*target).replace_extension(ext));
  }
  std::error_code ec;
  for (const fs::path& s : sides) {
    fs::rename(s, withExtensionOf(*target, s), ec);
    if (ec) break;
  }
  if (!ec) fs::rename(partial, *target, ec);
  if (ec) {
    removeQuietly(partial);
    for (const fs::path& s : sides)
      removeQuietly(s);
    throw Error(ErrorKind::File, "Не удаётся записать файл " + job.path + ": " + ec.message());
  }
  return result;
}

}  // namespace klonar::formats
