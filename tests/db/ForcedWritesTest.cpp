#include <gtest/gtest.h>

#include "db/DatabaseError.h"
#include "db/ForcedWrites.h"
#include "support/TempDatabase.h"

using namespace klonar;
using namespace klonar::db;
using klonar::test::TempDatabase;

// Forced writes read from the header and switched by an attachment, while another one
// stays attached.
TEST(ForcedWrites, SwitchOffAndOnWhileAttached) {
  TempDatabase db;
  auto c = db.connect();
  EXPECT_TRUE(ForcedWrites::read(*c));
  ForcedWrites::set(db.params(), false);
  EXPECT_FALSE(ForcedWrites::read(*c));
  ForcedWrites::set(db.params(), true);
  EXPECT_TRUE(ForcedWrites::read(*c));
  ConnectionParams missing = db.params();
  missing.database += ".missing";
  EXPECT_THROW(ForcedWrites::set(missing, false), DatabaseError);
}
