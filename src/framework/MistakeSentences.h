#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace klonar {
class Error;
}

namespace klonar::framework {

// Russian sentences for the ordinary mistakes that the dataset or the server refuse in their
// own terms: a required value left empty ("Поле 'PROJECTID' должно иметь значение") and a row
// that repeats the key of another ("violation of PRIMARY or UNIQUE KEY constraint ...").
// Each sentence names the columns as the window shows them and never a column it hides.
class MistakeSentences {
 public:
  // The caption a window shows a field's column under; "" for a field it does not show.
  using Captions = std::function<std::string(std::string_view field)>;

  // The sentence for an error, or nothing when the error is no such mistake.
  static std::optional<std::string> of(const Error& e, const Captions& captions);
  // The columns and values of a key the server names as repeated ("Problematic key value is
  // ("A" = 1, "B" = 'x')"), in its order; empty when the message names none.
  static std::vector<std::pair<std::string, std::string>> repeatedKey(std::string_view message);
};

}  // namespace klonar::framework
