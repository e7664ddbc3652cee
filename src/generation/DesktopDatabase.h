#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace klonar::platform {
class FileSystem;
class MachineProfile;
}  // namespace klonar::platform

namespace klonar::generation {

class DbfTable;

// The stand-in for the desktop database engine of the table copy: a named alias is a
// folder of dBase tables, named in the machine profile's [Aliases] section as
// alias=folder (the system's path form; a drive maps through the file system). A table
// is the file of its name, with or without ".dbf", letter case ignored. The profile and
// the file system must outlive the object.
class DesktopDatabase {
 public:
  DesktopDatabase(const platform::MachineProfile& profile, const platform::FileSystem& fs)
      : profile_(profile), fs_(fs) {}

  // The native folder of an alias. Throws Error (kind DatabaseError) for an alias that the
  // profile does not name or whose folder does not exist.
  std::filesystem::path folder(std::string_view alias) const;
  // The table's file in the alias's folder. Throws Error when there is none.
  std::filesystem::path tableFile(std::string_view alias, std::string_view table) const;
  // The table object on a table of the alias.
  std::unique_ptr<DbfTable> openTable(std::string_view alias, std::string_view table) const;
  // The count query: "select count(*) from NAME" (letter case and blanks free) gives the
  // number of records of the table that are not deleted. Any other text throws Error.
  long long count(std::string_view alias, std::string_view sql) const;

 private:
  const platform::MachineProfile& profile_;
  const platform::FileSystem& fs_;
};

}  // namespace klonar::generation
