#include "db/ForcedWrites.h"

#include "db/Connection.h"
#include "db/Statement.h"

namespace klonar::db {

bool ForcedWrites::read(Connection& connection) {
  Statement st(connection);
  st.prepare("select MON$FORCED_WRITES from MON$DATABASE", ParamStyle::Unscanned);
  st.execute();
  bool on = st.fetch() && st.value(0).toInt() != 0;
  st.close();
  return on;
}

void ForcedWrites::set(const ConnectionParams& params, bool on, const platform::FileSystem* fs) {
  ConnectionParams p = params;
  p.forcedWrites = on ? 1 : 0;
  Connection c(p);
  c.setFileSystem(fs);
  c.open();
  c.close();
}

}  // namespace klonar::db
