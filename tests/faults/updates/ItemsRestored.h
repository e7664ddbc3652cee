#pragma once

#include <gtest/gtest.h>

#include "support/TempDatabase.h"

namespace klonar::test {

// The recipient of the import fault tests has its trigger ITEMS_BI and its index
// ITEMS_NAME active and its one foreign key, as before the import.
inline void expectItemsRestored(const TempDatabase& db) {
  EXPECT_EQ(db.scalar("select rdb$trigger_inactive from rdb$triggers where "
                      "rdb$trigger_name = 'ITEMS_BI'"),
            "0");
  EXPECT_EQ(db.scalar("select coalesce(rdb$index_inactive, 0) from rdb$indices where "
                      "rdb$index_name = 'ITEMS_NAME'"),
            "0");
  EXPECT_EQ(db.scalar("select count(*) from rdb$relation_constraints where "
                      "rdb$constraint_type = 'FOREIGN KEY'"),
            "1");
}

}  // namespace klonar::test
