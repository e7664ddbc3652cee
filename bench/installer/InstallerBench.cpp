// The installer build against `cp -r` of the same payload, in the same run.
//
// The payload is 1 GiB (--mib N changes it): ten large files (--large N for another number)
// and 20,000 small ones (512 to 8192 bytes) in 1,000 nested folders. The project copies the
// large files as file rows and the tree of small ones as one folder row. Each side runs three
// times, alternating, after a sync and with its output removed first; the best time counts.
// Target: the build takes at most 1.25 times as long as cp -r. "--only large" or
// "--only small" times one half of the payload on both sides.
//
// With --setup the setup program (beside this one) then installs the last build silently
// into drive C: of a machine in the temporary folder, with the installer's checksum list and
// without it, three times each against cp -r of the same payload.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "db/Connection.h"
#include "designer/InstallerBuilder.h"
#include "designer/SetupProjects.h"
#include "framework/Events.h"
#include "framework/Log.h"
#include "framework/ScriptedPrompter.h"
#include "platform/LocalFileSystem.h"
#include "platform/SystemInfo.h"
#include "platform/TempFolder.h"
#include "shell/MetadataSchema.h"

using namespace klonar;
namespace stdfs = std::filesystem;

namespace {

int largeFiles = 10;
constexpr int kSmallFiles = 20000;

// A log that keeps nothing: what is measured is the copy, not a terminal.
class NullLog : public framework::Log {
 public:
  void append(std::string_view) override { ++lines; }
  void clear() override {}
  void setStyle(int s) override { style_ = s; }
  int style() const override { return style_; }
  long long lines = 0;

 private:
  int style_ = 0;
};

void writeFile(const stdfs::path& p, std::size_t size, std::mt19937_64& rng) {
  static std::vector<char> block(1 << 20);
  std::ofstream out(p, std::ios::binary);
  while (size > 0) {
    for (std::size_t i = 0; i < block.size(); i += 8)
      *reinterpret_cast<std::uint64_t*>(&block[i]) = rng();
    std::size_t n = std::min(size, block.size());
    out.write(block.data(), static_cast<std::streamsize>(n));
    size -= n;
  }
}

// Fills root/payload; returns the bytes of the small files and of the large ones.
std::pair<std::uint64_t, std::uint64_t> makePayload(const stdfs::path& root, std::uint64_t total) {
  std::mt19937_64 rng(42);
  std::uniform_int_distribution<std::size_t> smallSize(512, 8192);
  std::uint64_t small = 0;
  int n = 0;
  for (int a = 0; a < 10; ++a)
    for (int b = 0; b < 10; ++b)
      for (int c = 0; c < 10; ++c) {
        stdfs::path dir = root / "payload" / "tree" / ("d" + std::to_string(a)) /
                          ("e" + std::to_string(b)) / ("f" + std::to_string(c));
        stdfs::create_directories(dir);
        for (int k = 0; k < kSmallFiles / 1000; ++k, ++n) {
          std::size_t size = smallSize(rng);
          writeFile(dir / ("s" + std::to_string(k) + ".dat"), size, rng);
          small += size;
        }
      }
  // The small files take about 90 MiB; a smaller payload gets empty large files rather than
  // (total - small) wrapping round to a file that fills the disk.
  std::uint64_t large = total > small ? (total - small) / largeFiles : 0;
  stdfs::create_directories(root / "payload" / "big");
  for (int i = 0; i < largeFiles; ++i)
    writeFile(root / "payload" / "big" / ("b" + std::to_string(i) + ".bin"), large, rng);
  return {small, large * largeFiles};
}

std::string quoted(const std::string& s) {
  return "'" + s + "'";
}

// Which rows the project copies: "all", "large" (the ten file rows) or "small" (the tree).
std::string only = "all";

void makeProject(db::Connection& c, const stdfs::path& root) {
  c.execute(
      "insert into PROJECT (PROJECTID, NAMEPROJECT, PROJECTFILENAME) values (1, 'Bench', 'bench')");
  c.execute(
      "insert into GENERALINFO (PROJECTID, DEFAULTINSTALLDIR, INSTALLLOCATION) "
      "values (1, 'Bench', 'Install\\Bench')");
  c.execute("insert into GROUPSETUP values (1, 1, 'All', 'Y', 'Y')");
  c.execute("insert into TYPEDIRINST values (1, 'File', '', 'Y')");
  c.execute("insert into TYPEDIRINST values (2, 'Folder', '', 'N')");
  // The directory and setup type pages, so that the setup program can be told where to
  // install, and installs every group.
  c.execute("insert into DIRECTORYINST values ('{INSTALLDIR}', 1, 2, 'Program', '{INSTALLDIR}')");
  c.execute("insert into DIALOGS values (6, 'Directories')");
  c.execute("insert into DIALOGS values (7, 'Types')");
  c.execute("insert into SETUPDIALOGS values (1, 6)");
  c.execute("insert into SETUPDIALOGS values (1, 7)");
  for (int i = 0; i < largeFiles && only != "small"; ++i)
    c.execute("insert into COPYFILES values (1, 1, " + std::to_string(i + 1) + ", " +
              quoted((root / "payload" / "big" / ("b" + std::to_string(i) + ".bin")).string()) +
              ", '{INSTALLDIR}\\big', 1)");
  if (only == "large") return;
  c.execute("insert into COPYFILES values (1, 1, 100, " +
            quoted((root / "payload" / "tree").string()) + ", '{INSTALLDIR}', 2)");
}

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void clean(const stdfs::path& p) {
  std::error_code ec;
  stdfs::remove_all(p, ec);
  ::sync();
}

// Seconds of one shell command, or a negative number when it fails.
double timed(const std::string& command) {
  auto t0 = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) return -1;
  return seconds(t0);
}

// The setup program installs the installer in media (the last build) into root/target,
// with and without its checksum list, against cp.
int timeSetup(const stdfs::path& root, const stdfs::path& media, const std::string& cp,
              double copied) {
  std::error_code ec;
  stdfs::create_hard_link(platform::programFolder() / "setup", media / "setup", ec);
  if (ec) stdfs::copy_file(platform::programFolder() / "setup", media / "setup", ec);
  const stdfs::path profile = root / "machine.ini", target = root / "target";
  std::ofstream(profile) << "[Drives]\nC=" << target.string() << "\n";
  const std::string setup = "cd '" + media.string() + "' && KLONAR_MACHINE='" + profile.string() +
                            "' ./setup --silent --dir '{INSTALLDIR}=C:\\Bench' > '" +
                            (root / "setup.log").string() + "' 2>&1";
  const stdfs::path list = media / "bench.sha256", aside = root / "bench.sha256";
  double bestCp = 1e9, bestList = 1e9, bestNoList = 1e9;
  for (int run = 1; run <= 3; ++run) {
    clean(root / "cp-out");
    double tCp = timed(cp);
    clean(target);
    stdfs::create_directories(target);
    double tList = timed(setup);
    stdfs::rename(list, aside);
    clean(target);
    stdfs::create_directories(target);
    double tNoList = timed(setup);
    stdfs::rename(aside, list);
    if (tCp < 0 || tList < 0 || tNoList < 0) {
      std::printf("the setup failed:\n%s\n",
                  bench::lastLines((root / "setup.log").string(), 40).c_str());
      return 1;
    }
    std::printf("run %d: cp -r %.3f s, setup %.3f s with the checksum list, %.3f s without\n", run,
                tCp, tList, tNoList);
    std::fflush(stdout);
    bestCp = std::min(bestCp, tCp);
    bestList = std::min(bestList, tList);
    bestNoList = std::min(bestNoList, tNoList);
  }
  std::printf(
      "best: cp -r %.3f s (%.0f MiB/s), setup %.3f s with the checksum list (ratio %.2f), "
      "%.3f s without (ratio %.2f)\n",
      bestCp, copied / 1048576.0 / bestCp, bestList, bestList / bestCp, bestNoList,
      bestNoList / bestCp);
  clean(target);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t mib = 1024;
  bool setup = false;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--setup")
      setup = true;
    else if (i + 1 == argc)
      break;
    else if (std::string(argv[i]) == "--mib")
      mib = std::strtoull(argv[i + 1], nullptr, 10);
    else if (std::string(argv[i]) == "--only")
      only = argv[i + 1];
    else if (std::string(argv[i]) == "--large")
      largeFiles = std::max(1, std::atoi(argv[i + 1]));

  platform::TempFolder work("klonar-bench");
  const stdfs::path root = work.path();
  std::printf("payload: %llu MiB, %d large files, %d small files in 1000 folders (%s)\n",
              static_cast<unsigned long long>(mib), largeFiles, kSmallFiles, root.c_str());
  std::fflush(stdout);
  auto [smallBytes, largeBytes] = makePayload(root, mib << 20);
  const double copied = static_cast<double>(only == "small"   ? smallBytes
                                            : only == "large" ? largeBytes
                                                              : smallBytes + largeBytes);

  platform::LocalFileSystem& fs = platform::LocalFileSystem::instance();
  db::ConnectionParams params{.database = (root / "meta.fdb").string(),
                              .user = "SYSDBA",
                              .password = "masterkey",
                              .charset = "WIN1251"};
  shell::MetadataSchema::create(params, fs);
  db::Connection conn(params);
  conn.open();
  makeProject(conn, root);

  framework::ScriptedPrompter prompter;
  framework::NoEvents events;
  designer::InstallerBuilder builder(conn, fs, prompter, events);
  builder.setDesignerFolder((root / "designer").string());
  builder.dmSetup().selectProject(1);

  const std::string from = (root / "payload" /
                            (only == "large"   ? "big"
                             : only == "small" ? "tree"
                                               : ""))
                               .string();
  const std::string cp = "cp -r " + from + " " + (root / "cp-out").string();
  double bestCp = 1e9, bestBuild = 1e9;
  for (int run = 1; run <= 3; ++run) {
    clean(root / "cp-out");
    auto t0 = std::chrono::steady_clock::now();
    if (std::system(cp.c_str()) != 0) return 1;
    double tCp = seconds(t0);

    clean(root / "designer");
    NullLog log;
    t0 = std::chrono::steady_clock::now();
    designer::BuildResult r = builder.buildInstaller(log);
    double tBuild = seconds(t0);
    if (r.status != designer::BuildResult::Status::Saved || r.failedRows != 0) {
      std::printf("the build failed\n");
      return 1;
    }
    std::printf("run %d: cp -r %.3f s, build %.3f s (%lld log lines)\n", run, tCp, tBuild,
                log.lines);
    std::fflush(stdout);
    bestCp = std::min(bestCp, tCp);
    bestBuild = std::min(bestBuild, tBuild);
  }
  double ratio = bestBuild / bestCp;
  std::printf(
      "best: cp -r %.3f s (%.0f MiB/s), build %.3f s (%.0f MiB/s), ratio %.2f; target "
      "at most 1.25: %s\n",
      bestCp, copied / 1048576.0 / bestCp, bestBuild, copied / 1048576.0 / bestBuild, ratio,
      ratio <= 1.25 ? "met" : "missed");
  std::fflush(stdout);
  if (setup && timeSetup(root, root / "designer" / "Installs", cp, copied) != 0) return 1;
  clean(root / "cp-out");
  clean(root / "designer");
  return 0;
}
