#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "base/Error.h"
#include "framework/TextLog.h"
#include "install_common/FileCopy.h"
#include "platform/DigestPool.h"
#include "platform/TempDriveFileSystem.h"
#include "support/TestPaths.h"

using namespace klonar;
using namespace klonar::install;
namespace stdfs = std::filesystem;

namespace {

// Records every position the per-file bar is given.
struct Bar : framework::TextLog {
  std::vector<std::pair<std::int64_t, std::int64_t>> steps;
  void setFileProgress(std::int64_t position, std::int64_t max) override {
    steps.emplace_back(position, max);
  }
};

std::string failure(platform::FileSystem& fs, std::string_view from, std::string_view to,
                    Placement placement = Placement::Whole) {
  try {
    copyFileWithProgress(fs, from, to, nullptr, {}, placement);
  } catch (const Error& e) {
    return e.text();
  }
  return "copied";
}

class FileCopy : public ::testing::Test {
 protected:
  // Writes a file, making its folder first.
  bool put(std::string_view path, std::string_view bytes) {
    std::string p(path);
    return fs.createDirectories(p.substr(0, p.rfind('\\'))) && fs.writeFile(p, bytes);
  }
  std::string content(std::string_view path) { return fs.readFile(path).value_or("<none>"); }
  // What sha256sum says of a file.
  std::string sha256sum(std::string_view path) {
    std::string out;
    EXPECT_EQ(test::runCommand("sha256sum '" + fs.native(path).string() + "'", &out), 0);
    return out.substr(0, 64);
  }
  // The digest a pool recorded for a path, if any.
  static std::optional<platform::FileDigest> recorded(platform::DigestPool& pool,
                                                      const stdfs::path& native) {
    auto all = pool.digests();
    auto it = all.find(platform::DigestPool::keyOf(native.native()));
    if (it == all.end()) return std::nullopt;
    return it->second;
  }
  platform::TempDriveFileSystem fs;
};

// Sets a file size limit for its lifetime, so that a write fails half-way as on a full disk.
struct SizeLimit {
  rlimit before{};
  sighandler_t handler;
  explicit SizeLimit(rlim_t bytes) : handler(::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &small);
  }
  ~SizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &before);
    ::signal(SIGXFSZ, handler);
  }
};

}  // namespace

TEST_F(FileCopy, CopiesInBlocksWithProgressAndTheSourcesTime) {
  std::string data(20000, '\0');
  for (size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<char>(i * 7);
  ASSERT_TRUE(put("C:\\src\\Программа.exe", data));
  auto when = stdfs::file_time_type::clock::now() - std::chrono::hours(240);
  stdfs::last_write_time(fs.native("C:\\src\\Программа.exe"), when);

  Bar bar;
  copyFileWithProgress(fs, "C:\\src\\Программа.exe", "C:\\new\\deep\\prog.exe", &bar);
  EXPECT_EQ(content("C:\\new\\deep\\prog.exe"), data);
  EXPECT_EQ(bar.steps, (std::vector<std::pair<std::int64_t, std::int64_t>>{
                           {0, 20000}, {8192, 20000}, {16384, 20000}, {20000, 20000}, {0, 20000}}));
  EXPECT_EQ(stdfs::last_write_time(fs.native("C:\\new\\deep\\prog.exe")), when);

  // Into an existing folder under the source's name, overwriting what was there.
  ASSERT_TRUE(put("C:\\new\\Программа.exe", std::string(50000, 'x')));
  bar.steps.clear();
  copyFileWithProgress(fs, "C:\\src\\Программа.exe", "C:\\new", &bar);
  EXPECT_EQ(content("C:\\new\\Программа.exe"), data);
  EXPECT_EQ(bar.steps.size(), 5u);

  // An empty file: the bar goes to 0 of 0 and back.
  ASSERT_TRUE(put("C:\\src\\empty", ""));
  bar.steps.clear();
  copyFileWithProgress(fs, "C:\\src\\empty", "C:\\new\\empty", &bar);
  EXPECT_EQ(content("C:\\new\\empty"), "");
  EXPECT_EQ(bar.steps, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 0}, {0, 0}}));
}

// A large file goes in whole numbers of blocks at a time; the bar still ends at the size
// and returns to 0, and every position is a block boundary or the end.
TEST_F(FileCopy, LargeFilesKeepTheBlockProgressContract) {
  const std::int64_t size = 3 * 1024 * 1024 + 123;
  std::string data(static_cast<size_t>(size), '\0');
  for (size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<char>((i * 31) >> 3);
  ASSERT_TRUE(put("C:\\src\\big.bin", data));
  Bar bar;
  copyFileWithProgress(fs, "C:\\src\\big.bin", "C:\\dst\\big.bin", &bar);
  EXPECT_EQ(content("C:\\dst\\big.bin"), data);
  ASSERT_GE(bar.steps.size(), 3u);
  EXPECT_EQ(bar.steps.front(), std::make_pair(std::int64_t{0}, size));
  EXPECT_EQ(bar.steps[bar.steps.size() - 2], std::make_pair(size, size));
  EXPECT_EQ(bar.steps.back(), std::make_pair(std::int64_t{0}, size));
  for (size_t i = 1; i + 1 < bar.steps.size(); ++i) {
    std::int64_t p = bar.steps[i].first;
    EXPECT_TRUE(p == size || p % static_cast<std::int64_t>(kCopyBlockSize) == 0) << p;
    EXPECT_GT(p, bar.steps[i - 1].first);
  }
}

TEST_F(FileCopy, ReportsTheFourFailures) {
  ASSERT_TRUE(put("C:\\src\\a.txt", "a"));
  ASSERT_TRUE(fs.createDirectories("C:\\src\\folder"));
  ASSERT_TRUE(put("C:\\plainfile", "x"));
  struct Case {
    const char *from, *to, *error;
  } cases[] = {
      {"C:\\src\\missing.txt", "C:\\out\\a.txt",
       "FileError: Cannot open file C:\\src\\missing.txt."},
      {"C:\\src\\folder", "C:\\out\\f", "FileError: Cannot open file C:\\src\\folder."},
      {"", "C:\\out\\x", "FileError: Cannot open file ."},
      {"C:\\src\\a.txt", "C:\\plainfile\\a.txt",
       "FileError: Cannot create file C:\\plainfile\\a.txt."},
      // A folder in the way of the target name inside the destination folder.
      {"C:\\src\\a.txt", "C:\\", "FileError: Cannot create file C:\\a.txt."},
      // Writing to this device always fails.
      {"C:\\src\\a.txt", "/dev/full", "FileError: Stream write error."},
  };
  ASSERT_TRUE(fs.createDirectories("C:\\a.txt"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(failure(fs, c.from, c.to), c.error);
  }
  EXPECT_FALSE(fs.exists("C:\\out\\a.txt"));
  // The loopback device's speed has a size but cannot be read.
  const char* unreadable = "/sys/class/net/lo/speed";
  if (fs.isFile(unreadable)) {
    EXPECT_EQ(failure(fs, unreadable, "C:\\out\\speed"), "FileError: Stream read error.");
  }
}

// Either way a copy takes its place.
TEST_F(FileCopy, NeverOverwritesAReadOnlyFileOrTheSourceItself) {
  ASSERT_TRUE(put("C:\\src\\a.txt", "new"));
  ASSERT_TRUE(put("C:\\out\\a.txt", "old"));
  ::chmod(fs.native("C:\\out\\a.txt").c_str(), 0444);
  for (Placement placement : {Placement::Whole, Placement::InPlace}) {
    SCOPED_TRACE(placement == Placement::Whole ? "whole" : "in place");
    EXPECT_EQ(failure(fs, "C:\\src\\a.txt", "C:\\out\\a.txt", placement),
              "FileError: Cannot create file C:\\out\\a.txt.");
    EXPECT_EQ(content("C:\\out\\a.txt"), "old");
    EXPECT_EQ(failure(fs, "C:\\src\\a.txt", "C:\\src", placement),
              "FileError: Cannot create file C:\\src\\a.txt.");
    // The message writes the path one way.
    EXPECT_EQ(failure(fs, "C:\\src\\a.txt", "c:/src/a.txt", placement),
              "FileError: Cannot create file c:\\src\\a.txt.");
    EXPECT_EQ(content("C:\\src\\a.txt"), "new");
  }
  // In place, an existing file is emptied and written, keeping its permissions.
  ASSERT_TRUE(put("C:\\out\\b.txt", "a longer old content"));
  ::chmod(fs.native("C:\\out\\b.txt").c_str(), 0640);
  EXPECT_EQ(failure(fs, "C:\\src\\a.txt", "C:\\out\\b.txt", Placement::InPlace), "copied");
  EXPECT_EQ(content("C:\\out\\b.txt"), "new");
  EXPECT_EQ(stdfs::status(fs.native("C:\\out\\b.txt")).permissions() & stdfs::perms::all,
            stdfs::perms::owner_read | stdfs::perms::owner_write | stdfs::perms::group_read);
}

// The copy goes to a partial file and takes the destination's place only when whole: the
// step before the rename sees the old file still in place and the whole copy beside it.
TEST_F(FileCopy, TheDestinationIsTheOldFileUntilTheWholeCopyReplacesIt) {
  std::string data(50000, 'n');
  ASSERT_TRUE(put("C:\\src\\prog", data));
  ::chmod(fs.native("C:\\src\\prog").c_str(), 0755);
  ASSERT_TRUE(put("C:\\out\\prog", "old"));
  std::string seenTarget, seenOld, seenPartial;
  copyFileWithProgress(fs, "C:\\src\\prog", "C:\\out", nullptr, [&](const std::string& t) {
    seenTarget = t;
    seenOld = content(t);
    seenPartial = content("C:\\out\\.prog.klonar-part");
  });
  EXPECT_EQ(seenTarget, "C:\\out\\prog");
  EXPECT_EQ(seenOld, "old");
  EXPECT_EQ(seenPartial, data);
  EXPECT_EQ(content("C:\\out\\prog"), data);
  EXPECT_FALSE(fs.exists("C:\\out\\.prog.klonar-part"));

  // A new file is executable where the source is.
  copyFileWithProgress(fs, "C:\\src\\prog", "C:\\new\\prog", nullptr);
  EXPECT_NE(stdfs::status(fs.native("C:\\new\\prog")).permissions() & stdfs::perms::owner_exec,
            stdfs::perms::none);
  // A read-only file that the step before the rename moves away does not stop the copy.
  ::chmod(fs.native("C:\\out\\prog").c_str(), 0444);
  copyFileWithProgress(fs, "C:\\src\\prog", "C:\\out\\prog", nullptr,
                       [&](const std::string& t) { fs.move(t, "C:\\out\\prog.bak"); });
  EXPECT_EQ(content("C:\\out\\prog"), data);
}

// A write that fails half-way (here: the file size limit, as a full disk would) leaves the
// old destination whole and no partial file.
TEST_F(FileCopy, AFailedWriteLeavesTheOldFileAndNoPartialOne) {
  ASSERT_TRUE(put("C:\\src\\big", std::string(200000, 'b')));
  ASSERT_TRUE(put("C:\\out\\big", "old"));
  bool replaced = false;
  std::string error;
  {
    SizeLimit limit(100000);
    try {
      copyFileWithProgress(fs, "C:\\src\\big", "C:\\out\\big", nullptr,
                           [&](const std::string&) { replaced = true; });
    } catch (const Error& e) {
      error = e.text();
    }
  }
  EXPECT_EQ(error, "FileError: Stream write error.");
  EXPECT_FALSE(replaced);
  EXPECT_EQ(content("C:\\out\\big"), "old");
  EXPECT_FALSE(fs.exists("C:\\out\\.big.klonar-part"));
}

// A copy that hashes on the way gives the digest sha256sum gives the file it wrote, whichever
// way the bytes went (the pool's pieces, or a kernel copy read back by a worker, or hashed on
// the copying thread without workers), and moves the bar exactly as a copy without it.
TEST_F(FileCopy, TheDigestOfACopyIsSha256sumsOfTheFileWritten) {
  const std::size_t sizes[] = {
      0, 1, kCopyBlockSize + 1, platform::DigestPool::kPieceSize, 200001, 3 * 1024 * 1024 + 123};
  for (std::size_t size : sizes) {
    std::string data(size, '\0');
    for (size_t i = 0; i < data.size(); ++i)
      data[i] = static_cast<char>((i * 131) ^ (i >> 9));
    ASSERT_TRUE(put("C:\\src\\f.bin", data));
    Bar plain;
    copyFileWithProgress(fs, "C:\\src\\f.bin", "C:\\plain\\f.bin", &plain);
    for (unsigned workers : {0u, 2u})
      for (Placement placement : {Placement::Whole, Placement::InPlace}) {
        SCOPED_TRACE(std::to_string(size) + " bytes, " + std::to_string(workers) + " workers, " +
                     (placement == Placement::Whole ? "whole" : "in place"));
        const std::string to = "C:\\out\\" + std::to_string(workers) + "\\f.bin";
        platform::DigestPool pool(workers);
        Bar bar;
        copyFileWithProgress(fs, "C:\\src\\f.bin", to, &bar, {}, placement, &pool);
        EXPECT_EQ(content(to), data);
        EXPECT_EQ(bar.steps, plain.steps);
        std::optional<platform::FileDigest> d = recorded(pool, fs.native(to));
        ASSERT_TRUE(d);
        EXPECT_EQ(d->size, static_cast<std::int64_t>(size));
        EXPECT_EQ(d->sha256, sha256sum(to));
      }
  }
}

// A copy that fails half-way, in either path, records no digest and forgets the one an
// earlier copy recorded for that path; in place it leaves no file cut short.
TEST_F(FileCopy, ACopyThatFailsHalfWayLeavesNoDigest) {
  for (std::size_t size : {std::size_t{200000}, std::size_t{3 * 1024 * 1024}}) {
    ASSERT_TRUE(put("C:\\src\\big", std::string(size, 'b')));
    ASSERT_TRUE(put("C:\\src\\small", "small"));
    for (Placement placement : {Placement::Whole, Placement::InPlace}) {
      SCOPED_TRACE(std::to_string(size) + (placement == Placement::Whole ? " whole" : " in place"));
      platform::DigestPool pool(2);
      copyFileWithProgress(fs, "C:\\src\\small", "C:\\out\\f", nullptr, {}, placement, &pool);
      ASSERT_TRUE(recorded(pool, fs.native("C:\\out\\f")));
      std::string error;
      {
        SizeLimit limit(100000);
        try {
          copyFileWithProgress(fs, "C:\\src\\big", "C:\\out\\f", nullptr, {}, placement, &pool);
        } catch (const Error& e) {
          error = e.text();
        }
      }
      EXPECT_EQ(error, "FileError: Stream write error.");
      EXPECT_FALSE(recorded(pool, fs.native("C:\\out\\f")));
      EXPECT_EQ(content("C:\\out\\f"), placement == Placement::Whole ? "small" : "<none>");
      EXPECT_FALSE(fs.exists("C:\\out\\.f.klonar-part"));
    }
  }
}
