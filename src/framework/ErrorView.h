#pragma once

#include "framework/ErrorMessage.h"

namespace klonar::framework {

class ErrorCatalogue;

// The error window ("Ошибка") of an error catalogue component: the Qt window implements
// it. It is not modal: show() returns at once. The window keeps its own copy of the record
// (see ErrorFormState) and hands it back to the component when the user accepts.
class ErrorView {
 public:
  virtual ~ErrorView() = default;
  // Shows the record; owner is the component that asked and outlives the window.
  virtual void show(const ErrorMessage& record, ErrorCatalogue& owner) = 0;
};

}  // namespace klonar::framework
