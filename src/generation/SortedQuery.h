#pragma once

#include <string>
#include <vector>

namespace klonar::generation {

// A grid's sort marking turned into the ORDER BY of its dataset's query: the base text
// (without an ORDER BY) followed by the marked fields in their sort order.
class SortedQuery {
 public:
  struct Key {
    std::string field;
    bool descending = false;
  };

  SortedQuery() = default;
  SortedQuery(std::string base, std::vector<Key> keys)
      : base_(std::move(base)), keys_(std::move(keys)) {}

  void setBase(std::string base) { base_ = std::move(base); }
  const std::string& base() const { return base_; }
  void setKeys(std::vector<Key> keys) { keys_ = std::move(keys); }
  const std::vector<Key>& keys() const { return keys_; }

  // The base, then a line "order by F1, F2 desc" when any field is marked.
  std::string text() const;

 private:
  std::string base_;
  std::vector<Key> keys_;
};

}  // namespace klonar::generation
