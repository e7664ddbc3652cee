#include "generation/RunJournal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/Error.h"
#include "base/Sha256.h"
#include "base/Text.h"

namespace klonar::generation {
namespace {

const char* const kMagic = "KLONAR-JOURNAL";
const char* const kVersion = "1";
constexpr size_t kCheckDigits = 16;

const char* kindCode(JournalStep::Kind k) {
  switch (k) {
    case JournalStep::Kind::ForcedWrites:
      return "forced-writes";
    case JournalStep::Kind::Trigger:
      return "trigger";
    case JournalStep::Kind::Index:
      return "index";
    case JournalStep::Kind::Constraint:
      return "constraint";
    case JournalStep::Kind::Generator:
      return "generator";
  }
  return "";
}

bool kindOf(const std::string& code, JournalStep::Kind& k) {
  for (JournalStep::Kind c :
       {JournalStep::Kind::ForcedWrites, JournalStep::Kind::Trigger, JournalStep::Kind::Index,
        JournalStep::Kind::Constraint, JournalStep::Kind::Generator})
    if (code == kindCode(c)) {
      k = c;
      return true;
    }
  return false;
}

std::vector<std::string> splitFields(const std::string& body) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t tab = body.find('\t', start);
    fields.push_back(text::unescapeBackslashes(body.substr(start, tab - start)));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

std::string check(const std::string& body) {
  return Sha256::of(body).substr(0, kCheckDigits);
}

// One record: its fields, a tab, the checksum of what stands before the tab, a line feed.
std::string recordLine(const std::vector<std::string>& fields) {
  std::string body;
  for (size_t i = 0; i < fields.size(); ++i)
    body += (i ? "\t" : "") + text::escapeBackslashes(fields[i]);
  return body + "\t" + check(body) + "\n";
}

std::string stepLine(char mark, const JournalStep& s) {
  return recordLine(
      {std::string(1, mark), kindCode(s.kind), s.name, s.table, s.column, s.statement, s.type});
}

[[noreturn]] void cannotWrite(const std::string& path, const std::string& why) {
  throw Error(ErrorKind::File, "Не удаётся записать журнал запуска " + path + ": " + why);
}

// Syncs a folder, so that a file made or removed in it stays so after a power cut.
void syncFolder(const std::string& folder, const std::string& path) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) cannotWrite(path, std::strerror(errno));
  int rc = ::fsync(fd);
  int err = errno;
  ::close(fd);
  if (rc != 0) cannotWrite(path, std::strerror(err));
}

// The file name part of a database text, the way a file name may hold it.
std::string fileNamePart(const std::string& database) {
  size_t cut = database.find_last_of("/\\:");
  std::string name = cut == std::string::npos ? database : database.substr(cut + 1);
  for (char& c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '.' || c == '_' || c == '-';
    if (!plain) c = '_';
  }
  return name.empty() ? "database" : name;
}

}  // namespace

JournalStep JournalStep::forcedWrites(const std::string& database) {
  return {Kind::ForcedWrites, database, {}, {}, {}, {}};
}

JournalStep JournalStep::trigger(const std::string& name) {
  return {Kind::Trigger, name, {}, {}, {}, {}};
}

JournalStep JournalStep::index(const std::string& name) {
  return {Kind::Index, name, {}, {}, {}, {}};
}

JournalStep JournalStep::constraint(const std::string& name, const std::string& table,
                                    const std::string& statement, const std::string& type) {
  return {Kind::Constraint, name, table, {}, statement, type};
}

JournalStep JournalStep::generator(const std::string& name, const std::string& table,
                                   const std::string& column) {
  return {Kind::Generator, name, table, column, {}, {}};
}

std::string RunJournal::pathFor(const std::string& folder, const std::string& database) {
  std::string name =
      "klonar-journal-" + fileNamePart(database) + "-" + Sha256::of(database).substr(0, 8) + ".log";
  return folder.empty() ? name : (std::filesystem::path(folder) / name).string();
}

RunJournal::RunJournal(std::string folder, std::string database)
    : folder_(std::move(folder)),
      database_(std::move(database)),
      path_(pathFor(folder_, database_)) {
  load();
}

void RunJournal::load() {
  std::ifstream in(path_, std::ios::binary);
  if (!in) return;
  exists_ = true;
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t pos = 0;
  bool header = false;
  while (pos < bytes.size()) {
    size_t end = bytes.find('\n', pos);
    if (end == std::string::npos) break;
    std::string line = bytes.substr(pos, end - pos);
    size_t tab = line.rfind('\t');
    if (tab == std::string::npos || line.substr(tab + 1) != check(line.substr(0, tab))) break;
    std::vector<std::string> f = splitFields(line.substr(0, tab));
    if (!header) {
      // Another database's journal under the same name: nothing of it is ours.
      if (f.size() < 3 || f[0] != kMagic || f[2] != database_) break;
      header = true;
    } else if (f.size() >= 7 && (f[0] == "+" || f[0] == "-")) {
      JournalStep s;
      if (!kindOf(f[1], s.kind)) break;
      s.name = f[2];
      s.table = f[3];
      s.column = f[4];
      s.statement = f[5];
      s.type = f[6];
      std::erase_if(pending_, [&](const JournalStep& p) { return p.sameStep(s); });
      if (f[0] == "+") pending_.push_back(std::move(s));
    }
    pos = end + 1;
    goodSize_ = pos;
  }
  torn_ = goodSize_ < bytes.size();
  if (!header) pending_.clear();
}

void RunJournal::append(const std::string& bytes) {
  std::string all = bytes;
  bool fresh = !exists_ || goodSize_ == 0;
  if (fresh) all = recordLine({kMagic, kVersion, database_}) + bytes;
  if (!folder_.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
  }
  int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) cannotWrite(path_, std::strerror(errno));
  auto fail = [&](int err) {
    ::close(fd);
    cannotWrite(path_, std::strerror(err));
  };
  // What a crash left torn (or another database's journal) is cut off first.
  if (::ftruncate(fd, static_cast<off_t>(fresh ? 0 : goodSize_)) != 0) fail(errno);
  if (::lseek(fd, 0, SEEK_END) < 0) fail(errno);
  const char* p = all.data();
  size_t left = all.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(errno);
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fdatasync(fd) != 0) fail(errno);
  if (::close(fd) != 0) cannotWrite(path_, std::strerror(errno));
  if (fresh) syncFolder(folder_, path_);
  exists_ = true;
  goodSize_ = (fresh ? 0 : goodSize_) + all.size();
  torn_ = false;
}

void RunJournal::removeFile() {
  if (!exists_) return;
  if (::unlink(path_.c_str()) != 0 && errno != ENOENT) cannotWrite(path_, std::strerror(errno));
  syncFolder(folder_, path_);
  exists_ = false;
  goodSize_ = 0;
}

void RunJournal::record(const std::vector<JournalStep>& steps) {
  if (steps.empty()) return;
  std::string bytes;
  for (const JournalStep& s : steps)
    bytes += stepLine('+', s);
  append(bytes);
  for (const JournalStep& s : steps) {
    std::erase_if(pending_, [&](const JournalStep& p) { return p.sameStep(s); });
    pending_.push_back(s);
  }
}

void RunJournal::undone(const std::vector<JournalStep>& steps) {
  std::string bytes;
  std::vector<JournalStep> done;
  for (const JournalStep& s : steps) {
    bool isPending = false;
    for (const JournalStep& p : pending_)
      isPending = isPending || p.sameStep(s);
    if (isPending) done.push_back(s);
  }
  if (done.empty()) return;
  size_t left = pending_.size();
  for (const JournalStep& p : pending_)
    for (const JournalStep& s : done)
      if (p.sameStep(s)) --left;
  if (left == 0) {
    removeFile();
    pending_.clear();
    return;
  }
  for (const JournalStep& s : done)
    bytes += stepLine('-', s);
  append(bytes);
  for (const JournalStep& s : done)
    std::erase_if(pending_, [&](const JournalStep& p) { return p.sameStep(s); });
}

std::vector<JournalStep> RunJournal::pendingOf(JournalStep::Kind kind) const {
  std::vector<JournalStep> out;
  for (const JournalStep& s : pending_)
    if (s.kind == kind) out.push_back(s);
  return out;
}

}  // namespace klonar::generation
