// The checks before the copy run: the payload against the installer's checksum list, and
// the free space of the target file systems.

#include <map>
#include <set>

#include "base/Text.h"
#include "base/WinPath.h"
#include "install_common/PayloadChecksums.h"
#include "platform/DigestPool.h"
#include "platform/SystemPath.h"
#include "setup/engine/SetupEngine.h"

namespace klonar::setup {
namespace {

// A payload path as the checksum list and the copy list can both be matched by.
std::string key(std::string_view path) {
  return winpath::resolveDots(path);
}

// "12 КБ", "3,4 МБ", "1,2 ГБ".
std::string sizeText(std::uint64_t bytes) {
  constexpr std::uint64_t kKb = 1024, kMb = kKb * 1024, kGb = kMb * 1024;
  if (bytes < kMb) return std::to_string((bytes + kKb - 1) / kKb) + " КБ";
  std::uint64_t unit = bytes < kGb ? kMb : kGb;
  std::uint64_t tenths = (bytes * 10 + unit / 2) / unit;
  return std::to_string(tenths / 10) + "," + std::to_string(tenths % 10) +
         (unit == kMb ? " МБ" : " ГБ");
}

// The space a file takes: its size in whole blocks.
std::uint64_t onDisk(std::int64_t size, std::uint64_t block) {
  std::uint64_t s = size < 0 ? 0 : static_cast<std::uint64_t>(size);
  return block ? (s + block - 1) / block * block : s;
}

}  // namespace

bool SetupEngine::checkBeforeCopy() {
  return checkDriveRoots() && checkPayload() && checkFreeSpace();
}

bool SetupEngine::checkPayload() {
  std::optional<std::string> text =
      fs_.readFile(install::PayloadChecksums::pathFor(progress_.scriptPath));
  if (!text) return true;
  // The list names the payload relative to the installer folder, which is the folder the
  // payload is looked up below: the working folder.
  struct Listed {
    std::string path, sha256;
  };
  std::map<std::string, Listed> listed;
  const std::string base = winpath::directoryForm(services_.workingFolder);
  for (const install::PayloadChecksums::Entry& e :
       install::PayloadChecksums::parse(*text).entries) {
    std::string path = base + text::replaceAll(e.path, "/", "\\");
    listed[key(path)] = Listed{path, e.sha256};
  }

  // What is wrong, in the order the files come; a file read whole is judged once its digest
  // is done (the pool hashes several beside the reading).
  struct Finding {
    std::string file, sha256;
    std::optional<platform::DigestPool::Ticket> read;
  };
  std::vector<Finding> findings;
  std::set<std::string> checked;
  platform::DigestPool& digests = fs_.digests();
  auto check = [&](const std::string& file, const std::string& sha256) {
    if (!checked.insert(key(file)).second) return;
    findings.push_back(Finding{file, sha256, digests.read(fs_, file)});
  };
  auto need = [&](const std::string& path, bool folder) {
    std::string k = key(path);
    bool any = false;
    if (auto it = listed.find(k); it != listed.end() && !folder) {
      check(path, it->second.sha256);
      return;
    }
    if (folder)
      for (auto it = listed.lower_bound(k + "\\");
           it != listed.end() && text::startsWith(it->first, k + "\\"); ++it, any = true)
        check(it->second.path, it->second.sha256);
    if (!any && !(folder ? fs_.isDirectory(path) : fs_.isFile(path)) && checked.insert(k).second)
      findings.push_back(Finding{path, "", std::nullopt});
  };
  db::DataSet& info = tables().mtSetupInfo;
  forEachRecord(info, [&] {
    need(fieldText(info, "FileFrom"), text::trim(fieldText(info, "IsFile")) == "N");
  });
  db::DataSet& ini = tables().mtGen_IniFiles;
  forEachRecord(ini, [&] { need(payloadFolder() + fieldText(ini, "LocationScript"), false); });
  std::vector<std::string> problems;
  for (const Finding& f : findings) {
    std::optional<platform::FileDigest> d = f.read ? digests.digest(*f.read) : std::nullopt;
    if (!d)
      problems.push_back("нет файла " + platform::shownPath(f.file));
    else if (d->sha256 != f.sha256)
      problems.push_back("изменён файл " + platform::shownPath(f.file));
  }
  if (problems.empty()) return true;
  showError("Инсталляция повреждена, файлы не скопированы:\r" + text::join(problems, "\r"));
  return false;
}

bool SetupEngine::checkFreeSpace() {
  struct Need {
    std::string folder;  // the first target folder on that file system
    std::uint64_t bytes = 0;
    std::uint64_t available = 0;
  };
  std::map<std::uint64_t, Need> needs;
  std::vector<std::uint64_t> order;
  auto add = [&](const std::string& folder, std::uint64_t bytes) {
    std::optional<platform::VolumeSpace> v =
        fs_.onMappedDrive(folder) ? fs_.volume(folder) : std::nullopt;
    if (!v) return;  // refused as an invalid path when the copy gets there
    auto [it, fresh] = needs.try_emplace(v->device, Need{folder, 0, v->available});
    if (fresh) order.push_back(v->device);
    it->second.bytes += bytes;
  };
  auto sizeOf = [&](const std::string& path, std::uint64_t block) {
    std::uint64_t total = 0;
    std::vector<std::string> pending{path};
    while (!pending.empty()) {
      std::string p = std::move(pending.back());
      pending.pop_back();
      if (!fs_.isDirectory(p)) {
        total += onDisk(fs_.fileSize(p), block);
        continue;
      }
      for (const platform::DirEntry& e : fs_.list(p))
        pending.push_back(winpath::directoryForm(p) + e.name);
    }
    return total;
  };
  db::DataSet& info = tables().mtSetupInfo;
  forEachRecord(info, [&] {
    std::string from = fieldText(info, "FileFrom"), to = fieldText(info, "FileTo");
    bool folder = text::trim(fieldText(info, "IsFile")) == "N";
    std::string dest = folder ? to : winpath::folderDir(targetOf(from, to));
    std::optional<platform::VolumeSpace> v = fs_.volume(dest);
    add(dest, sizeOf(from, v ? v->blockSize : 0));
  });
  for (std::uint64_t device : order) {
    const Need& n = needs[device];
    if (n.bytes <= n.available) continue;
    showError("Недостаточно места на диске для " + platform::shownPath(n.folder) + ": нужно " +
              sizeText(n.bytes) + ", свободно " + sizeText(n.available) + ".");
    return false;
  }
  return true;
}

}  // namespace klonar::setup
