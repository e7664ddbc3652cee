#include "framework/ui/ChildProcess.h"

#include <QProcess>

#include "platform/StopSignals.h"

namespace klonar::framework::ui {

void ChildProcess::prepare(QProcess& process) {
  process.setChildProcessModifier([] { platform::StopSignals::unblockInChild(); });
}

bool ChildProcess::startDetached(const QString& program, const QStringList& arguments) {
  QProcess p;
  p.setProgram(program);
  p.setArguments(arguments);
  prepare(p);
  return p.startDetached();
}

}  // namespace klonar::framework::ui
