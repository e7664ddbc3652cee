#pragma once

#include "db/ConnectionParams.h"

namespace klonar::generation {

class RunServices;
struct GenerationOptions;

// The new database's forced writes switched off while a run or an import loads it, as a
// restore of a backup does, and back on at its end. The switch only touches what it
// found: forced writes that were off stay off, and nothing is switched when the option
// "Синхронная запись при загрузке" keeps them on. The services must
// outlive the object.
class ForcedWritesSwitch {
 public:
  explicit ForcedWritesSwitch(RunServices& services) : s_(services) {}

  // Switches them off on the database cnRecipient is open on. When they cannot be read or
  // switched (a user who is neither the owner nor SYSDBA, a connection that did not open)
  // nothing happens: the load is only slower.
  void switchOff(const GenerationOptions& options);
  // Switches them back on when switchOff turned them off. A failure (the new database lost
  // meanwhile) is an error line naming the database and the command that switches them on
  // by hand. Does nothing the second time.
  void restore();
  bool switchedOff() const { return off_; }

 private:
  RunServices& s_;
  db::ConnectionParams params_;
  bool off_ = false;
};

}  // namespace klonar::generation
