#pragma once

#include <string>
#include <string_view>

#include "framework/ErrorMessage.h"

namespace klonar::framework {

class ErrorCatalogue;

// What the error window ("Ошибка") and its explanation editor ("Редактирование описания")
// do with a record, apart from their widgets. The window keeps its own copy of the record;
// "Принять" hands it back to the component, which saves it only when it was edited.
class ErrorFormState {
 public:
  // The window was given a record by its component (which outlives the window).
  void showRecord(const ErrorMessage& record, ErrorCatalogue& owner);
  const ErrorMessage& record() const { return record_; }

  // The editor's "Выбрать": stores the edited explanation and marks the record changed.
  // (The editor's "Отмена" calls nothing and leaves the record as it was.)
  void explanationEdited(std::string_view explanation);
  // "Принять": hands the record back to the component as its current record. "Отмена" of
  // the window hands nothing back.
  void accept();

 private:
  ErrorMessage record_;
  ErrorCatalogue* owner_ = nullptr;
};

}  // namespace klonar::framework
