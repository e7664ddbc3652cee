#include "generation/DirectChannel.h"

#include "base/Error.h"
#include "framework/Log.h"
#include "generation/CopyProgress.h"
#include "generation/RecipientTable.h"
#include "generation/RunServices.h"
#include "generation/TableCopier.h"

namespace klonar::generation {

DirectChannel::DirectChannel(RunServices& services, const std::string& labelName,
                             CopyProgress* bars)
    : s_(services), label_("Копирование таблицы " + labelName + " запись "), bars_(bars) {}

void DirectChannel::write(CopyLine line) {
  line.writeTo(s_);
}

void DirectChannel::refresh() {
  s_.refresh();
}

void DirectChannel::progress(long long n) {
  s_.log().setLabel(label_ + std::to_string(n));
  if (bars_) bars_->record(n);
}

void DirectChannel::processEvents() {
  s_.processEvents();
}

bool DirectChannel::stopRequested() const {
  return s_.stopRequested();
}

bool DirectChannel::haltsOn(const Error& e) const {
  return s_.haltsOn(e);
}

void DirectChannel::commit(std::unique_ptr<RecipientTable> table, bool counted) {
  try {
    table->finish();
  } catch (const Error& e) {
    if (counted) s_.countError(e);
  }
}

void DirectChannel::stop(const std::string& table, long long n) {
  s_.plain(TableCopier::stoppedLine(table, n));
  s_.refresh();
  s_.stopByUser();
}

void DirectChannel::halt(const Error& e, Side side) {
  s_.halt(e, side == Side::Source ? s_.cnSource : s_.cnRecipient);
}

}  // namespace klonar::generation
