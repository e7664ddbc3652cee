#include "db/TableStatistics.h"

#include <ibase.h>

#include <cstdlib>
#include <cstring>

#include "base/Text.h"
#include "db/Connection.h"

namespace klonar::db {
namespace {

void addString(std::string& spb, char tag, const std::string& value, bool wide) {
  spb += tag;
  if (wide) {
    spb += static_cast<char>(value.size() & 0xFF);
    spb += static_cast<char>((value.size() >> 8) & 0xFF);
  } else {
    spb += static_cast<char>(value.size());
  }
  spb += value;
}

// The service's text: "NAME (id)" opens a table, "total records: N" is in its lines.
void parse(const std::string& text, std::map<std::string, std::int64_t>& out) {
  std::string table;
  for (const std::string& raw : text::splitLines(text)) {
    std::string line = text::trim(raw);
    size_t open = line.rfind(" (");
    if (!raw.empty() && raw[0] != ' ' && raw[0] != '\t' && open != std::string::npos &&
        line.back() == ')') {
      table = line.substr(0, open);
      continue;
    }
    size_t at = line.find("total records: ");
    if (at == std::string::npos || table.empty()) continue;
    out[table] = std::atoll(line.c_str() + at + std::strlen("total records: "));
  }
}

}  // namespace

std::map<std::string, std::int64_t> TableStatistics::records(
    const ConnectionParams& params, const std::vector<std::string>& tables) {
  std::map<std::string, std::int64_t> out;
  if (tables.empty()) return out;
  bool remote = Connection::onServer(params.database);
  size_t colon = params.database.find(':');
  std::string service = remote ? params.database.substr(0, colon) + ":service_mgr" : "service_mgr";
  std::string file = remote ? params.database.substr(colon + 1) : params.database;

  std::string attach;
  attach += static_cast<char>(isc_spb_version);
  attach += static_cast<char>(isc_spb_current_version);
  addString(attach, isc_spb_user_name, params.user, false);
  addString(attach, isc_spb_password, params.password, false);
  ISC_STATUS_ARRAY status;
  isc_svc_handle handle = 0;
  if (isc_service_attach(status, 0, service.c_str(), &handle,
                         static_cast<unsigned short>(attach.size()), attach.data()))
    return out;
  std::string start;
  start += static_cast<char>(isc_action_svc_db_stats);
  addString(start, isc_spb_dbname, file, true);
  start += static_cast<char>(isc_spb_options);
  std::uint32_t options = isc_spb_sts_data_pages | isc_spb_sts_record_versions;
  for (int i = 0; i < 4; ++i)
    start += static_cast<char>((options >> (8 * i)) & 0xFF);
  for (const std::string& t : tables)
    addString(start, isc_spb_sts_table, t, true);
  std::string text;
  if (start.size() < 65535 &&
      !isc_service_start(status, &handle, nullptr, static_cast<unsigned short>(start.size()),
                         start.data())) {
    char request[] = {isc_info_svc_to_eof};
    std::string buffer(32768, '\0');
    for (;;) {
      if (isc_service_query(status, &handle, nullptr, 0, nullptr, sizeof request, request,
                            static_cast<unsigned short>(buffer.size()), buffer.data()))
        break;
      const char* p = buffer.data();
      if (*p != isc_info_svc_to_eof) break;
      ++p;
      auto n = static_cast<unsigned short>(isc_vax_integer(p, 2));
      p += 2;
      text.append(p, n);
      p += n;
      // The output goes on in the next answer while the buffer was too small for it.
      if (*p != isc_info_truncated) break;
    }
  }
  isc_service_detach(status, &handle);
  parse(text, out);
  return out;
}

}  // namespace klonar::db
