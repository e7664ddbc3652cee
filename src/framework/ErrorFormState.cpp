#include "framework/ErrorFormState.h"

#include "framework/ErrorCatalogue.h"

namespace klonar::framework {

void ErrorFormState::showRecord(const ErrorMessage& record, ErrorCatalogue& owner) {
  record_ = record;
  owner_ = &owner;
}

void ErrorFormState::explanationEdited(std::string_view explanation) {
  record_.MessageNative = std::string(explanation);
  record_.Unchanged = false;
}

void ErrorFormState::accept() {
  if (owner_) owner_->setCurrent(record_);
}

}  // namespace klonar::framework
