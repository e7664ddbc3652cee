#include "formats/CsvReader.h"

#include <cstring>

#include "base/Error.h"
#include "base/Text.h"

namespace klonar::formats {

CsvReader::CsvReader(const std::filesystem::path& file, const CsvOptions& options)
    : file_(file), options_(options), in_(file, std::ios::binary), utf8_(options.utf8) {
  if (!in_)
    throw Error(ErrorKind::File,
                "Не удаётся прочитать файл " + file.string() + ": " + std::strerror(errno));
  char bom[3] = {};
  in_.read(bom, 3);
  if (in_.gcount() == 3 && std::memcmp(bom, "\xEF\xBB\xBF", 3) == 0) {
    utf8_ = true;
  } else {
    in_.clear();
    in_.seekg(0);
  }
  std::vector<std::string> fields;
  std::vector<bool> quoted;
  if (options_.header && record(fields, quoted)) {
    for (const std::string& f : fields)
      columns_.push_back(utf8_ ? f : text::fromCp1251(f));
  } else if (!options_.header) {
    std::streampos at = in_.tellg();
    long long line = physicalLine_;
    if (record(fields, quoted))
      for (size_t i = 0; i < fields.size(); ++i)
        columns_.push_back(std::to_string(i + 1));
    in_.clear();
    in_.seekg(at);
    physicalLine_ = line;
  }
}

int CsvReader::get() {
  int c = in_.get();
  if (c == '\n') ++physicalLine_;
  return c;
}

bool CsvReader::record(std::vector<std::string>& out, std::vector<bool>& quoted) {
  out.clear();
  quoted.clear();
  int c = get();
  if (c == EOF) return false;
  const char sep = options_.separator, q = options_.quote;
  std::string field;
  bool isQuoted = false, inQuotes = false;
  for (;; c = get()) {
    if (inQuotes) {
      if (c == EOF)
        throw Error(ErrorKind::File, "Файл " + file_.string() + " обрывается внутри кавычек");
      if (c == q) {
        if (in_.peek() == q) {
          field += static_cast<char>(get());
        } else {
          inQuotes = false;
        }
      } else {
        field += static_cast<char>(c);
      }
      continue;
    }
    if (c == q && q && field.empty() && !isQuoted) {
      inQuotes = isQuoted = true;
    } else if (c == sep || c == '\r' || c == '\n' || c == EOF) {
      out.push_back(std::move(field));
      quoted.push_back(isQuoted);
      field.clear();
      isQuoted = false;
      if (c == sep) continue;
      if (c == '\r' && in_.peek() == '\n') get();
      return true;
    } else {
      field += static_cast<char>(c);
    }
  }
}

bool CsvReader::next() {
  std::vector<std::string> fields;
  std::vector<bool> quoted;
  for (;;) {
    line_ = physicalLine_;
    if (!record(fields, quoted)) return false;
    // A blank line is no row.
    if (!(fields.size() == 1 && fields[0].empty() && !quoted[0])) break;
  }
  if (columns_.size() < fields.size())
    for (size_t i = columns_.size(); i < fields.size(); ++i)
      columns_.push_back(std::to_string(i + 1));
  values_.assign(columns_.size(), db::Value());
  for (size_t i = 0; i < fields.size(); ++i) {
    if (fields[i].empty() && !quoted[i]) continue;
    values_[i] = db::Value::text(utf8_ ? fields[i] : text::fromCp1251(fields[i]));
  }
  return true;
}

long long CsvReader::total() {
  if (total_ != -2) return total_;
  CsvReader counter(file_, options_);
  long long n = 0;
  while (counter.next())
    ++n;
  total_ = n;
  return total_;
}

}  // namespace klonar::formats
