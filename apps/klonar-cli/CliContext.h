#pragma once

#include <iosfwd>
#include <memory>
#include <string>

#include "CliOptions.h"
#include "db/ConnectionParams.h"

namespace klonar::platform {
class FileSystem;
}
namespace klonar::db {
class Connection;
}

namespace klonar::cli {

// What a command works with: its output streams, the parsed options (global and its own)
// and the file system. The global options are --metadata PATH, --list FILE, --user NAME,
// --password TEXT (else $KLONAR_PASSWORD), --rights TEXT and --home DIR (the data folder).
class CliContext {
 public:
  CliContext(std::ostream& out, std::ostream& err, CliOptions options, platform::FileSystem& fs);

  std::ostream& out() { return out_; }
  std::ostream& err() { return err_; }
  const CliOptions& options() const { return options_; }
  platform::FileSystem& fileSystem() { return fs_; }

  // --user, else the system's user name.
  std::string user() const;
  // --password, else $KLONAR_PASSWORD, else empty.
  std::string password() const;
  std::string rights() const;
  // --home, else the program's data folder (platform::DataFolder); an absolute path.
  std::string dataFolder() const;
  // --list, else "klonar.ini" in the data folder, which is made when missing; throws Error
  // naming the folder when it cannot be.
  std::string listFile() const;
  // The metadata database: --metadata, else PathDB of the list file's default entry.
  // Throws Error when neither gives a path.
  std::string metadataPath() const;
  // Parameters of a WIN1251 dialect-1 connection to the metadata database as this user.
  db::ConnectionParams metadataParams() const;
  // Opens the metadata connection (throws DatabaseError).
  std::unique_ptr<db::Connection> openMetadata() const;

 private:
  std::ostream& out_;
  std::ostream& err_;
  CliOptions options_;
  platform::FileSystem& fs_;
};

}  // namespace klonar::cli
