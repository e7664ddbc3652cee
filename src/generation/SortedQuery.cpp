#include "generation/SortedQuery.h"

namespace klonar::generation {

std::string SortedQuery::text() const {
  if (keys_.empty()) return base_;
  std::string order;
  for (const Key& k : keys_)
    order += (order.empty() ? "" : ", ") + k.field + (k.descending ? " desc" : "");
  return base_ + "\r\norder by " + order;
}

}  // namespace klonar::generation
