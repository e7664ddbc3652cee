#include "generation/CopySchedule.h"

#include <algorithm>
#include <map>

#include "base/Text.h"
#include "db/Connection.h"
#include "db/TableStatistics.h"
#include "generation/CopyProgress.h"
#include "generation/RunServices.h"

namespace klonar::generation {

CopySchedule::CopySchedule(RunServices& s, std::vector<ParallelCopy::Row>& rows,
                           std::int64_t smallCopy)
    : smallCopy_(smallCopy) {
  std::vector<std::string> names;
  for (const ParallelCopy::Row& r : rows)
    if (!r.filters.empty()) names.push_back(text::upperAscii(text::trim(r.table)));
  db::ConnectionParams params = s.cnSource.params();
  params.database = db::Connection::clientPath(params.database, &s.fileSystem());
  std::map<std::string, std::int64_t> records = db::TableStatistics::records(params, names);
  for (ParallelCopy::Row& r : rows) {
    auto it = records.find(text::upperAscii(text::trim(r.table)));
    std::int64_t total = it == records.end() ? -1 : it->second;
    r.sizes.clear();
    r.bounds.clear();
    for (const std::string& filter : r.filters) {
      std::int64_t size = total;
      if (!text::trim(filter).empty())
        size = isSmall(total) ? CopyProgress::sourceRows(s.cnSource, r.table, filter) : -1;
      r.sizes.push_back(size);
      r.bounds.push_back(total);
      ++copies_;
      if (isSmall(total)) ++small_;
    }
  }
}

int CopySchedule::workers(int jobs) const {
  int copies = static_cast<int>(std::max<size_t>(copies_, 1));
  if (jobs >= 1) return std::min(jobs, copies);
  return small_ >= 2 ? std::min(kWorkers, copies) : 1;
}

}  // namespace klonar::generation
