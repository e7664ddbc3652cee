#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/Prompter.h"

namespace klonar::framework {

// Every save dialog of the program goes through here, so a file typed without an extension
// gets the one of the filter it was saved with, as in every desktop program: "check_I"
// saved as "XML|*.xml" is "check_I.xml", and the open dialog filtered on *.xml lists it.
class SaveDialog {
 public:
  // The prompter's save dialog; the chosen name with the extension of the chosen filter
  // when it has none. Nothing when the user cancels.
  static std::optional<ChosenFile> choose(Prompter& prompter, const FileChoice& choice);
  // The rule alone: `path` with the first extension of filter number filterIndex (from 1)
  // of a "Name|*.ext|Name|*.a;*.b" filter, unless its name part has an extension already.
  // A filter of any file ("*.*", "*") or an index outside the filter adds nothing; a name
  // ending in a dot gets the extension after that dot.
  static std::string withExtension(std::string_view path, std::string_view filter, int filterIndex);
  // The first extension ("." + letters) of filter number filterIndex; "" for none.
  static std::string filterExtension(std::string_view filter, int filterIndex);
};

}  // namespace klonar::framework
