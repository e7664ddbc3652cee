#include "BashCompletion.h"

#include "Cli.h"
#include "base/Text.h"

namespace klonar::cli {
namespace {

// What completes a value: "file", "folder", "words A B..." or "text" (nothing to offer).
std::string completionOf(ValueKind kind, const std::vector<std::string>& choices) {
  switch (kind) {
    case ValueKind::File:
      return "file";
    case ValueKind::Folder:
      return "folder";
    case ValueKind::Choice:
      return "words " + text::join(choices, " ");
    default:
      return "text";
  }
}

std::string names(const std::vector<OptionSpec>& options) {
  std::vector<std::string> out;
  for (const OptionSpec& o : options)
    out.push_back("--" + o.name);
  return text::join(out, " ");
}

void valueCases(std::string& s, const std::string& pattern,
                const std::vector<OptionSpec>& options) {
  for (const OptionSpec& o : options)
    if (o.takesValue)
      s += "    \"" + pattern + "--" + o.name + "\") echo \"" + completionOf(o.kind, o.choices) +
           "\"; return ;;\n";
}

const char* kMain = R"(_klonar_cli_reply() {
  case "$1" in
    file) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- "$cur")) ;;
    folder) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -d -- "$cur")) ;;
    words\ *) COMPREPLY=($(compgen -W "${1#words }" -- "$cur")) ;;
    *) COMPREPLY=() ;;
  esac
}

_klonar_cli() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=""
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  local command="" argc=0 i w kind opt=""
  for ((i = 1; i < COMP_CWORD; i++)); do
    w=${COMP_WORDS[i]}
    if [[ $w == "=" ]]; then
      ((i++))
    elif [[ $w == --* ]]; then
      if [[ ${COMP_WORDS[i + 1]} == "=" ]]; then
        ((i += 2))
      elif _klonar_cli_value "$command" "$w" >/dev/null; then
        ((i++))
      fi
    elif [[ -z $command ]]; then
      command=$w
    else
      ((argc++))
    fi
  done
  if [[ $prev == "=" ]] && ((COMP_CWORD > 1)); then
    opt=${COMP_WORDS[COMP_CWORD - 2]}
  elif [[ $prev == --* ]]; then
    opt=$prev
  fi
  if [[ $opt == --* && $cur != --* ]] && kind=$(_klonar_cli_value "$command" "$opt"); then
    _klonar_cli_reply "$kind"
  elif [[ $cur == -* ]]; then
    if [[ -z $command ]]; then
      COMPREPLY=($(compgen -W "$_klonar_cli_global $_klonar_cli_program" -- "$cur"))
    else
      COMPREPLY=($(compgen -W "$_klonar_cli_global $(_klonar_cli_options "$command") --help" -- "$cur"))
    fi
  elif [[ -z $command ]]; then
    COMPREPLY=($(compgen -W "$_klonar_cli_commands help" -- "$cur"))
  elif kind=$(_klonar_cli_argument "$command" "$argc"); then
    _klonar_cli_reply "$kind"
  else
    COMPREPLY=()
  fi
}
complete -F _klonar_cli klonar-cli
)";

}  // namespace

std::string BashCompletion::script(const std::vector<std::unique_ptr<Command>>& commands) {
  std::vector<std::string> commandNames;
  for (const auto& c : commands)
    commandNames.push_back(c->name());
  std::string s =
      "# bash completion for klonar-cli, written by klonar-cli --bash-completion from its "
      "commands\n";
  s += "_klonar_cli_commands=\"" + text::join(commandNames, " ") + "\"\n";
  s += "_klonar_cli_global=\"" + names(globalOptions()) + "\"\n";
  s += "_klonar_cli_program=\"" + names(programOptions()) + " --help\"\n\n";

  s += "_klonar_cli_options() {\n  case \"$1\" in\n";
  for (const auto& c : commands)
    s += "    " + c->name() + ") echo \"" + names(c->options()) + "\" ;;\n";
  s += "  esac\n}\n\n";

  s += "# The completion of an option's value; fails for a flag or an unknown option.\n";
  s += "_klonar_cli_value() {\n  case \"$2\" in\n";
  valueCases(s, "", globalOptions());
  s += "  esac\n  case \"$1 $2\" in\n";
  for (const auto& c : commands)
    valueCases(s, c->name() + " ", c->options());
  s += "    *) return 1 ;;\n  esac\n}\n\n";

  s += "# The completion of argument number $2 (from 0); fails past the last one.\n";
  s += "_klonar_cli_argument() {\n  case \"$1 $2\" in\n";
  for (const auto& c : commands) {
    std::vector<ArgumentSpec> args = c->arguments();
    for (size_t i = 0; i < args.size(); ++i)
      s += "    \"" + c->name() + " " + std::to_string(i) + "\") echo \"" +
           completionOf(args[i].kind, args[i].choices) + "\" ;;\n";
  }
  s += "    *) return 1 ;;\n  esac\n}\n\n";
  return s + kMain;
}

}  // namespace klonar::cli
