#include "framework/MistakeSentences.h"

#include <regex>
#include <vector>

#include "base/Error.h"
#include "base/Text.h"
#include "db/DataSet.h"
#include "db/DatabaseError.h"

namespace klonar::framework {
namespace {

// The server's codes of a repeated primary or unique key, and of a repeated unique index.
constexpr long kUniqueKeyViolation = 335544665;
constexpr long kNoDuplicates = 335544349;

std::string quoted(const std::string& caption) {
  return "«" + caption + "»";
}

std::string requiredSentence(const db::RequiredFieldError& e, const MistakeSentences::Captions& c) {
  std::string caption = c ? c(e.field()) : std::string();
  if (caption.empty())
    return "Запись не сохранена: в ней не заполнено обязательное значение, которое в этом окне "
           "не показывается. Отмените запись.";
  return "Заполните " + quoted(caption) + ": без этого значения запись не сохранить.";
}

std::string repeatedSentence(const db::DatabaseError& e, const MistakeSentences::Captions& c) {
  std::vector<std::string> shown;
  for (const auto& [field, value] : MistakeSentences::repeatedKey(e.message())) {
    std::string caption = c ? c(field) : std::string();
    if (!caption.empty()) shown.push_back(quoted(caption) + " = " + value);
  }
  if (shown.empty())
    return "Такая запись уже есть: строка с теми же ключевыми значениями уже сохранена. "
           "Отмените эту запись.";
  return "Такая запись уже есть: строка с " + text::join(shown, ", ") +
         " уже сохранена. Измените значение или отмените эту запись.";
}

}  // namespace

std::vector<std::pair<std::string, std::string>> MistakeSentences::repeatedKey(
    std::string_view message) {
  std::vector<std::pair<std::string, std::string>> out;
  const std::string_view lead = "Problematic key value is (";
  size_t start = message.find(lead);
  if (start == std::string_view::npos) return out;
  std::string list(message.substr(start + lead.size()));
  if (size_t end = list.rfind(')'); end != std::string::npos) list.resize(end);
  // Entries are "NAME" = value; a value ends where the next entry's name begins.
  static const std::regex name("(^|, )\"([^\"]+)\" = ");
  std::vector<std::smatch> found;
  for (auto it = std::sregex_iterator(list.begin(), list.end(), name); it != std::sregex_iterator();
       ++it)
    found.push_back(*it);
  for (size_t i = 0; i < found.size(); ++i) {
    size_t from = static_cast<size_t>(found[i].position(0) + found[i].length(0));
    size_t to = i + 1 < found.size() ? static_cast<size_t>(found[i + 1].position(0)) : list.size();
    out.emplace_back(found[i][2].str(), list.substr(from, to - from));
  }
  return out;
}

std::optional<std::string> MistakeSentences::of(const Error& e, const Captions& captions) {
  if (const auto* required = dynamic_cast<const db::RequiredFieldError*>(&e))
    return requiredSentence(*required, captions);
  if (const auto* database = dynamic_cast<const db::DatabaseError*>(&e))
    if (database->gdsCode() == kUniqueKeyViolation || database->gdsCode() == kNoDuplicates)
      return repeatedSentence(*database, captions);
  return std::nullopt;
}

}  // namespace klonar::framework
