#include "install_common/PayloadChecksums.h"

#include <cctype>
#include <set>

#include "base/Text.h"
#include "base/WinPath.h"
#include "install_common/InstallTags.h"
#include "platform/DigestPool.h"
#include "platform/FileSystem.h"

namespace klonar::install {
namespace {

bool isHexDigest(std::string_view s) {
  if (s.size() != 64) return false;
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string escaped(std::string_view path, bool& any) {
  std::string out;
  for (char c : path) {
    if (c == '\\' || c == '\n' || c == '\r') {
      any = true;
      out += c == '\\' ? "\\\\" : c == '\n' ? "\\n" : "\\r";
    } else {
      out += c;
    }
  }
  return out;
}

std::string unescaped(std::string_view path) {
  std::string out;
  for (size_t i = 0; i < path.size(); ++i) {
    if (path[i] == '\\' && i + 1 < path.size()) {
      char next = path[++i];
      out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    } else {
      out += path[i];
    }
  }
  return out;
}

}  // namespace

std::string PayloadChecksums::pathFor(std::string_view scriptPath) {
  return winpath::folderPart(scriptPath) + nameWithoutExtension(scriptPath) + ".sha256";
}

std::string PayloadChecksums::text() const {
  std::string out;
  for (const Entry& e : entries) {
    bool any = false;
    std::string path = escaped(e.path, any);
    out += (any ? "\\" : "") + e.sha256 + "  " + path + "\n";
  }
  return out;
}

PayloadChecksums PayloadChecksums::parse(std::string_view text) {
  PayloadChecksums list;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    std::string_view line =
        text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    start = end == std::string_view::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    bool escapedLine = !line.empty() && line[0] == '\\';
    if (escapedLine) line.remove_prefix(1);
    if (line.size() < 67 || !isHexDigest(line.substr(0, 64)) || line[64] != ' ' ||
        (line[65] != ' ' && line[65] != '*'))
      continue;
    std::string_view path = line.substr(66);
    list.entries.push_back(Entry{escapedLine ? unescaped(path) : std::string(path),
                                 text::lowerAscii(line.substr(0, 64))});
  }
  return list;
}

bool PayloadChecksums::add(const platform::FileSystem& fs, std::string_view root,
                           const std::vector<std::string>& paths, std::string* failed,
                           const Known& known) {
  const std::string base = winpath::resolveDots(root);
  std::set<std::string> seen;
  for (const Entry& e : entries)
    seen.insert(e.path);
  // Paths still to look at, each with whether it is known to be a folder (entries of a
  // listing say so; the paths given are asked) and, when known digests are looked up, its
  // native path (an entry's is its folder's and its name).
  struct Pending {
    std::string path;
    bool folder;
    std::string native;
  };
  auto nativeOf = [&](const std::string& path) {
    return known.empty() ? std::string() : fs.native(path).native();
  };
  std::vector<Pending> pending;
  for (auto it = paths.rbegin(); it != paths.rend(); ++it)
    pending.push_back(Pending{*it, fs.isDirectory(*it), nativeOf(*it)});
  while (!pending.empty()) {
    auto [path, folder, native] = std::move(pending.back());
    pending.pop_back();
    if (folder) {
      std::vector<platform::DirEntry> inside = fs.list(path);
      for (auto it = inside.rbegin(); it != inside.rend(); ++it)
        pending.push_back(Pending{winpath::directoryForm(path) + it->name, it->isDirectory,
                                  known.empty() ? std::string() : native + "/" + it->name});
      continue;
    }
    std::string full = winpath::resolveDots(path);
    if (full.size() <= base.size() || !text::startsWith(full, base) || full[base.size()] != '\\')
      continue;
    std::string relative = text::replaceAll(full.substr(base.size() + 1), "\\", "/");
    if (!seen.insert(relative).second) continue;
    auto it = known.empty() ? known.end() : known.find(platform::DigestPool::keyOf(native));
    std::optional<platform::FileDigest> digest =
        it != known.end() ? it->second : platform::digestOf(fs, path);
    if (!digest) {
      if (failed) *failed = path;
      return false;
    }
    entries.push_back(Entry{relative, digest->sha256});
  }
  return true;
}

}  // namespace klonar::install
