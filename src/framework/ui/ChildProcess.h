#pragma once

#include <QString>
#include <QStringList>

class QProcess;

namespace klonar::framework::ui {

// Programs the interface starts: they get Ctrl+C and SIGTERM as usual, though the program
// keeps them blocked in its own threads (platform::StopSignals).
class ChildProcess {
 public:
  // Makes the process start with both signals unblocked.
  static void prepare(QProcess& process);
  // Starts a program that outlives the call; false when it cannot start.
  static bool startDetached(const QString& program, const QStringList& arguments);
};

}  // namespace klonar::framework::ui
