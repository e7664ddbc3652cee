#include "generation/ForcedWritesSwitch.h"

#include "base/Error.h"
#include "db/ForcedWrites.h"
#include "generation/GenerationOptions.h"
#include "generation/RunServices.h"

namespace klonar::generation {

void ForcedWritesSwitch::switchOff(const GenerationOptions& options) {
  if (off_ || options.cbForcedWrites || !s_.cnRecipient.isOpen()) return;
  try {
    if (!db::ForcedWrites::read(s_.cnRecipient)) return;
    params_ = s_.cnRecipient.params();
    db::ForcedWrites::set(params_, false, &s_.fileSystem());
    off_ = true;
  } catch (const Error&) {
  }
}

void ForcedWritesSwitch::restore() {
  if (!off_) return;
  off_ = false;
  try {
    db::ForcedWrites::set(params_, true, &s_.fileSystem());
  } catch (const Error& e) {
    s_.LogError("Не удалось включить синхронную запись (Forced Writes) новой базы данных " +
                params_.database + " (" + RunServices::oneLine(e.message()) +
                "); включите её командой gfix -write sync " + params_.database);
    s_.refresh();
  }
}

}  // namespace klonar::generation
