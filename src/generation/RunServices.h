#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "db/Connection.h"
#include "generation/PasswordsPage.h"
#include "generation/RunCounters.h"

namespace klonar {
class Error;
}
namespace klonar::framework {
class Events;
class Log;
class Prompter;
}  // namespace klonar::framework
namespace klonar::platform {
class FileSystem;
}

namespace klonar::generation {

// The working objects every generation command shares (the generation window, the table
// copy, the update files): the two working connections cnSource (old database) and
// cnRecipient (new database), the three run counters, and the one log with its
// conventions. The log, prompter, events and file system must outlive the object.
class RunServices {
 public:
  RunServices(framework::Log& log, framework::Prompter& prompter, framework::Events& events,
              platform::FileSystem& fs);
  RunServices(const RunServices&) = delete;
  RunServices& operator=(const RunServices&) = delete;

  framework::Log& log() { return log_; }
  framework::Prompter& prompter() { return prompter_; }
  framework::Events& events() { return events_; }
  platform::FileSystem& fileSystem() { return fs_; }

  db::Connection cnSource;
  db::Connection cnRecipient;
  RunCounters counters;

  // Called wherever a command "creates the log window if none exists": the windows show
  // the log there; the command line has it on stdout already.
  std::function<void()> showLog;
  void ensureLog();

  // The three counters := 0; the log made and cleared.
  void resetRun();
  // Close the connection, set Database (as given, logged as "DatabaseName=..."), dialect
  // and character set (trimmed), user and password (as typed), and open it: "Connect Ok"
  // (and an empty line for the source), or "Connect False" and the server's reason on one
  // line ("%s: %s.") as error lines. A failure is logged only; the caller goes on and later
  // statements try to open it again.
  void connectSource(const std::string& database, const LoginFields& login);
  void connectRecipient(const std::string& database, const LoginFields& login);
  // Why the last connectSource (connectRecipient) could not open its database: the server's
  // message on one line (oneLine); "" when it opened.
  const std::string& sourceFailure() const { return sourceFailure_; }
  const std::string& recipientFailure() const { return recipientFailure_; }
  // The parameters those two set on a working connection (which they do not open).
  static void applyLogin(db::Connection& c, const std::string& database, const LoginFields& login);
  // Close cnRecipient; "Получатель отсоединён."; refresh.
  void disconnectRecipient();
  // Close cnSource; "Источник отсоединён."; refresh.
  void disconnectSource();
  // An error line: bold italic, the previous style put back.
  void logError(std::string_view text);

  // Log conventions.
  void plain(std::string_view line);
  void emptyLine() { plain(""); }
  // Bold is added to the current style and stays.
  void bold(std::string_view line);
  void refresh();
  void processEvents();
  // The end of a run: an empty line, the three counters in bold, refresh.
  void logCounters();
  // A database message on one line: its lines joined by ": ", without a closing full stop.
  static std::string oneLine(const std::string& message);

  // ErrorCount += 1; error lines "Ошибка №" + count + CR and "%s: %s." of the error.
  // During a run, a fault of the new database halts it instead (haltOnFault).
  void countError(const Error& e);
  // ScriptErrorCount += 1; error lines "Ошибка выполнения скрипта №" + count + CR and
  // "%s: %s." of the error (followed by CR LF when asked). During a run, a fault of the
  // new database halts it instead (haltOnFault).
  void countScriptError(const Error& e, bool lineBreakAfter = false);

  // --- how a full run ends early ---------------------------------------------------------
  // While a full run works (Working), a stop request of the events and a fault (a lost
  // connection, a database file that cannot grow) halt it; while it restores the new
  // database (Restoring), only a fault does. Outside a run (Idle) neither does: every
  // failure is logged and counted as the commands always do. The events' cancel flag is
  // only read, never cleared.
  enum class RunPhase { Idle, Working, Restoring };
  // Why the run ended early; kept until the next beginRun.
  struct HaltCause {
    bool byUser = false;
    std::string fault;           // one line naming the first fault, "" when none
    bool recipientFull = false;  // a fault said the new database's file cannot grow
    bool any() const { return byUser || !fault.empty(); }
  };
  // A run begins: phase Working, no halt cause.
  void beginRun();
  void setRunPhase(RunPhase phase) { phase_ = phase; }
  RunPhase runPhase() const { return phase_; }
  const HaltCause& haltCause() const { return halt_; }

  // The run halts on this error: a run is in progress and the error is a fault.
  bool haltsOn(const Error& e) const;
  // Logs the fault once (ErrorCount += 1, "Ошибка №" and "%s: %s."), keeps its one line
  // (the first one of the run) and throws RunHalt. `where` is the connection it came from;
  // a lost one is abandoned (nothing more is asked of it).
  [[noreturn]] void halt(const Error& e, db::Connection& where);
  void haltOnFault(const Error& e, db::Connection& where);
  // The user asked the working run to stop (the events' cancel flag).
  bool stopRequested() const;
  [[noreturn]] void stopByUser();
  void stopIfCancelled();

 private:
  bool connect(db::Connection& c, const std::string& database, const LoginFields& login);

  framework::Log& log_;
  framework::Prompter& prompter_;
  framework::Events& events_;
  platform::FileSystem& fs_;
  RunPhase phase_ = RunPhase::Idle;
  HaltCause halt_;
  std::string sourceFailure_, recipientFailure_;
};

}  // namespace klonar::generation
