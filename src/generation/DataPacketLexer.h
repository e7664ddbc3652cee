#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace klonar::generation {

// The bytes of an update file on their way to the XML parser (DataPacketParser). The lexer
// passes every byte on but the values of the attributes of ROW tags: those it keeps apart,
// each no longer than the limit given for its attribute, and the parser gets them empty
// (with their line breaks, so that its lines stay the file's). So no value is built beyond
// what its field can hold (a 1 GB memo is passed over, not read into memory twice), and
// the reader takes the control-character references our files write in values, which XML
// 1.0 does not allow.
//
// Start tags are numbered in file order, as the parser numbers its elements: for a
// well-formed file both count the same tags (what is not well-formed the parser refuses).
// Comments, character data and processing instructions pass whole; a document type
// declaration is refused (a data packet has none, and it could declare entities); no piece
// of markup may be longer than kMarkupLimit, nor a name than kNameLimit. Failures throw
// packet::Mismatch.
class DataPacketLexer {
 public:
  // A value of a ROW tag as the lexer kept it.
  struct Held {
    std::string name;    // UTF-8
    std::string raw;     // as in the file; empty when not whole
    bool whole = true;   // false: longer than its limit, the rest passed over
    long long line = 0;  // where it starts
  };
  struct HeldTag {
    long long ordinal = 0;  // the number of the start tag in the file, from 1
    std::vector<Held> attributes;
  };

  static constexpr size_t kMarkupLimit = size_t(64) << 20;
  static constexpr size_t kNameLimit = size_t(1) << 12;

  // `limit` gives the most bytes a value of that ROW attribute (named in UTF-8) may take;
  // `beforeRowValue` is called before the lexer keeps the first byte of such a value, with
  // the output up to its opening quote, so that the parser can read what came before.
  DataPacketLexer(bool utf8File, std::function<size_t(const std::string&)> limit,
                  std::function<void()> beforeRowValue);

  // Lexes the next bytes of the file, appending what the parser is to get to output().
  void lex(const char* p, size_t n);
  // What the parser is to get next; the caller takes it and empties it.
  std::string& output() { return out_; }
  // The file so far ends between two pieces of markup.
  bool betweenMarkup() const { return state_ == State::Text; }
  long long line() const { return line_; }
  // The values kept for the start tag of that number, if it had any; those kept for tags
  // before it are dropped.
  std::optional<HeldTag> take(long long ordinal);

 private:
  enum class State {
    Text,
    Open,
    Bang,
    Comment,
    CData,
    Pi,
    EndTag,
    TagName,
    InTag,
    AttrName,
    AfterName,
    AfterEq,
    Value
  };
  void lexMarkup(const char* p, size_t n, size_t& i);
  void lexName(char c, size_t& i);
  void lexValue(const char* p, size_t n, size_t& i);
  void beginHeld();
  // Counts bytes of one piece of markup; past the limit, fails with `what`.
  void countMarkup(size_t n, const std::string& what);

  bool utf8_;
  std::function<size_t(const std::string&)> limit_;
  std::function<void()> beforeRowValue_;
  std::string out_;
  State state_ = State::Text;
  std::string tagName_, attrName_, mark_;
  char quote_ = '"';
  bool inRow_ = false;
  size_t markup_ = 0, text_ = 0;
  long long line_ = 1;
  long long ordinal_ = 0;
  std::deque<HeldTag> held_;
};

}  // namespace klonar::generation
