#pragma once

#include <string>

#include "generation/CopyChannel.h"

namespace klonar::generation {

class CopyProgress;
class RunServices;

// The channel of a copy made on its own: every line goes to the run's log as it comes,
// the progress label shows the record being copied, the interface processes its events
// between records, and what the copy stored is committed at once. The services must
// outlive the object.
class DirectChannel : public CopyChannel {
 public:
  // The label names labelName ("Копирование таблицы " + labelName + " запись " + n); the
  // records also move the part bar of bars when given (it must outlive the object).
  DirectChannel(RunServices& services, const std::string& labelName, CopyProgress* bars = nullptr);

  void write(CopyLine line) override;
  void refresh() override;
  void progress(long long n) override;
  void processEvents() override;
  bool stopRequested() const override;
  bool haltsOn(const Error& e) const override;
  void commit(std::unique_ptr<RecipientTable> table, bool counted) override;
  [[noreturn]] void stop(const std::string& table, long long n) override;
  [[noreturn]] void halt(const Error& e, Side side) override;

 private:
  RunServices& s_;
  std::string label_;
  CopyProgress* bars_;
};

}  // namespace klonar::generation
