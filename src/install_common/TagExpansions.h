#pragma once

#include <string>
#include <string_view>

#include "install_common/TagData.h"

namespace klonar::install {

// The five tag expansions of the setup program, each built on substituteTag. The data comes
// from a TagData, which must outlive this object.
class TagExpansions {
 public:
  explicit TagExpansions(const TagData& data) : data_(data) {}

  // "{INSTALLDIR}" by the default installation folder, then "{INTERBASEDIR}" by the
  // database server's folder.
  std::string expandBuiltInTags(std::string_view text) const;

  // Directory variables of the defaults table: the result starts empty; when text differs
  // from skipName and the table has been filled, it starts as text and every variable
  // whose name differs from skipName puts its real path in place of its name, in table
  // order. An empty result gives fallback. Callers that skip nothing pass " " as skipName
  // and the text as fallback, so an unfilled table leaves the text as it is.
  std::string expandDirectoryTags(std::string_view skipName, std::string_view text,
                                  std::string_view fallback) const;
  // The same over the directory table of the installation-folders page.
  std::string expandGridDirectoryTags(std::string_view skipName, std::string_view text,
                                      std::string_view fallback) const;

  // "{Program menu}" by the user's program-menu folder.
  std::string expandProgramMenuTag(std::string_view text) const;

  // name + ".lnk" with every menu-folder variable (in "[FoldersMenu]" order) put in place,
  // then "{SturtUp}", "{Desktop}" and "{Start Menu}".
  std::string expandShortcutPath(std::string_view name) const;

 private:
  const TagData& data_;
};

}  // namespace klonar::install
