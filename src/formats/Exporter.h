#pragma once

#include <string>
#include <vector>

#include "formats/ExportFormat.h"
#include "formats/RowSource.h"

namespace klonar::framework {
class Events;
class Progress;
}  // namespace klonar::framework
namespace klonar::platform {
class FileSystem;
}

namespace klonar::formats {

// One export: the format, the file (a path in the system's form), the options and columns,
// and the number of rows when known (-1: unknown), for the progress and for refusing up
// front what the format cannot hold.
struct ExportJob {
  ExportFormat format = ExportFormat::Csv;
  std::string path;
  ExportOptions options;
  std::vector<ExportColumn> columns;
  long long total = -1;
};

struct ExportResult {
  long long rows = 0;
  bool cancelled = false;
};

// Runs an export. The file is written under a partial name beside it (".NAME.klonar-part.EXT",
// removed when the process is ended by a signal) and renamed into place, with the files
// the format writes beside it, only when it is whole; an existing file stays as it was
// until then. A cancel (the events' flag or the progress form's button), a value the
// format cannot hold and a write error leave nothing behind. The progress (when given)
// shows the rows written of the total.
class Exporter {
 public:
  Exporter(platform::FileSystem& fs, framework::Events& events,
           framework::Progress* progress = nullptr);

  // Throws Error: kind ConvertError for what the format cannot hold, FileError for a file
  // that cannot be written.
  ExportResult run(const ExportJob& job, RowSource& rows);

 private:
  platform::FileSystem& fs_;
  framework::Events& events_;
  framework::Progress* progress_;
};

}  // namespace klonar::formats
