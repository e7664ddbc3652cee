#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace klonar::generation {

// Reads an SQL script as isql does: string literals ('...', "..." and q'{...}') and quoted
// names are text; "/* */" and "--" comments are comments; statements end at the current
// terminator (";" until SET TERM names another); isql's own commands (SET TERM, SET SQL
// DIALECT, SET NAMES, SET AUTODDL, SET ECHO and the like, COMMIT, ROLLBACK, SHOW, QUIT,
// EXIT) are commands of the client and never statements of the server.
class ScriptSplitter {
 public:
  enum class CommentError { None, NoStart, NoEnd };

  // The text without its comments: a block comment goes (a blank keeps apart the words it
  // separated), a line comment goes up to its line break. A "/*" without its end, or a
  // "*/" outside any comment, is an error and out is left empty.
  static CommentError removeComments(std::string_view text, std::string& out);

  struct Item {
    enum class Kind { Statement, SetDialect, Quit };
    Kind kind = Kind::Statement;
    // A statement as it stands in the script, untrimmed; it keeps its ";" but not any other
    // terminator.
    std::string text;
    int dialect = 0;  // SetDialect
  };
  // The statements and the client commands that change how later ones run, in order.
  // Blank statements and the other client commands are left out; QUIT and EXIT end it.
  static std::vector<Item> split(std::string_view text);
};

}  // namespace klonar::generation
