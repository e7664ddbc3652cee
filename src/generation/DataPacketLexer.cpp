#include "generation/DataPacketLexer.h"

#include <algorithm>
#include <cstring>

#include "base/Text.h"
#include "generation/DataPacketValues.h"

namespace klonar::generation {
namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

long long lines(const char* p, size_t n) {
  return std::count(p, p + n, '\n');
}

// Makes room for `needed` bytes: half as much again, never more than `limit`. An exact
// reservation, so that a long value takes no more than its limit.
void grow(std::string& value, size_t needed, size_t limit) {
  std::string grown;
  grown.reserve(std::min(limit, std::max(value.capacity() + value.capacity() / 2, needed)));
  grown.append(value);
  value.swap(grown);
}

}  // namespace

DataPacketLexer::DataPacketLexer(bool utf8File, std::function<size_t(const std::string&)> limit,
                                 std::function<void()> beforeRowValue)
    : utf8_(utf8File), limit_(std::move(limit)), beforeRowValue_(std::move(beforeRowValue)) {}

std::optional<DataPacketLexer::HeldTag> DataPacketLexer::take(long long ordinal) {
  while (!held_.empty() && held_.front().ordinal < ordinal)
    held_.pop_front();
  if (held_.empty() || held_.front().ordinal != ordinal) return std::nullopt;
  HeldTag tag = std::move(held_.front());
  held_.pop_front();
  return tag;
}

void DataPacketLexer::countMarkup(size_t n, const std::string& what) {
  markup_ += n;
  if (markup_ > kMarkupLimit) packet::mismatch(what, line_);
}

void DataPacketLexer::lex(const char* p, size_t n) {
  size_t i = 0;
  while (i < n) {
    char c = p[i];
    switch (state_) {
      case State::Text: {
        const char* lt = static_cast<const char*>(std::memchr(p + i, '<', n - i));
        size_t end = lt ? static_cast<size_t>(lt - p) : n;
        line_ += lines(p + i, end - i);
        // The parser keeps a text until the next tag: no text is longer than markup.
        text_ += end - i;
        if (text_ > kMarkupLimit) packet::mismatch("слишком длинный текст между элементами", line_);
        out_.append(p + i, end - i);
        i = end;
        if (lt) {
          out_ += '<';
          ++i;
          text_ = 0;
          state_ = State::Open;
        }
        break;
      }
      case State::Open:
        markup_ = 0;
        mark_.clear();
        if (c == '!' || c == '?' || c == '/') {
          out_ += c;
          ++i;
          state_ = c == '!' ? State::Bang : c == '?' ? State::Pi : State::EndTag;
        } else {
          ++ordinal_;
          tagName_.clear();
          state_ = State::TagName;
        }
        break;
      case State::Bang:
        // "<!--" opens a comment, "<![CDATA[" character data; anything else is refused.
        mark_ += c;
        out_ += c;
        ++i;
        if (mark_ == "--") {
          state_ = State::Comment;
        } else if (mark_ == "[CDATA[") {
          state_ = State::CData;
        } else if (!text::startsWith("--", mark_) && !text::startsWith("[CDATA[", mark_)) {
          packet::mismatch("объявления типа документа не допускаются", line_);
        }
        if (state_ != State::Bang) mark_.clear();
        break;
      case State::Comment:
      case State::CData:
      case State::Pi:
      case State::EndTag:
        lexMarkup(p, n, i);
        break;
      case State::TagName:
      case State::AttrName:
        lexName(c, i);
        break;
      case State::InTag:
        if (isSpace(c) || c == '/') {
          if (c == '\n') ++line_;
          out_ += c;
          ++i;
        } else if (c == '>') {
          out_ += c;
          ++i;
          inRow_ = false;
          state_ = State::Text;
        } else {
          attrName_.clear();
          state_ = State::AttrName;
        }
        break;
      case State::AfterName:
      case State::AfterEq:
        if (isSpace(c)) {
          if (c == '\n') ++line_;
          out_ += c;
          ++i;
        } else if (state_ == State::AfterName && c == '=') {
          out_ += c;
          ++i;
          state_ = State::AfterEq;
        } else if (state_ == State::AfterEq && (c == '"' || c == '\'')) {
          out_ += c;
          ++i;
          quote_ = c;
          markup_ = 0;
          if (inRow_) beginHeld();
          state_ = State::Value;
        } else {
          // Not well-formed: the parser says so.
          state_ = State::InTag;
          if (c != '>') {
            out_ += c;
            ++i;
          }
        }
        break;
      case State::Value:
        lexValue(p, n, i);
        break;
    }
  }
}

void DataPacketLexer::lexMarkup(const char* p, size_t n, size_t& i) {
  const char* end = state_ == State::Comment ? "-->"
                    : state_ == State::CData ? "]]>"
                    : state_ == State::Pi    ? "?>"
                                             : ">";
  const char* gt = static_cast<const char*>(std::memchr(p + i, '>', n - i));
  size_t stop = gt ? static_cast<size_t>(gt - p) + 1 : n;
  line_ += lines(p + i, stop - i);
  countMarkup(stop - i, state_ == State::Comment ? "слишком длинный комментарий"
                                                 : "слишком длинная разметка");
  out_.append(p + i, stop - i);
  mark_.append(p + i, stop - i);
  if (mark_.size() > 8) mark_.erase(0, mark_.size() - 8);
  i = stop;
  if (gt && text::endsWith(mark_, end)) state_ = State::Text;
}

void DataPacketLexer::lexName(char c, size_t& i) {
  if (isSpace(c) || c == '=' || c == '>' || c == '/') {
    if (state_ == State::TagName) {
      inRow_ = tagName_ == "ROW";
      state_ = State::InTag;
    } else {
      state_ = State::AfterName;
    }
    return;
  }
  std::string& name = state_ == State::TagName ? tagName_ : attrName_;
  if (name.size() >= kNameLimit) packet::mismatch("слишком длинное имя", line_);
  name += c;
  out_ += c;
  ++i;
}

void DataPacketLexer::beginHeld() {
  beforeRowValue_();
  if (held_.empty() || held_.back().ordinal != ordinal_) {
    held_.push_back({ordinal_, {}});
    held_.back().attributes.reserve(16);
  }
  Held h;
  bool ascii = std::all_of(attrName_.begin(), attrName_.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  h.name = utf8_ || ascii ? attrName_ : text::fromCp1251(attrName_);
  h.line = line_;
  held_.back().attributes.push_back(std::move(h));
}

void DataPacketLexer::lexValue(const char* p, size_t n, size_t& i) {
  const char* q = static_cast<const char*>(std::memchr(p + i, quote_, n - i));
  size_t end = q ? static_cast<size_t>(q - p) : n;
  size_t len = end - i;
  long long breaks = lines(p + i, len);
  line_ += breaks;
  if (!inRow_) {
    countMarkup(len, "слишком длинный атрибут " + attrName_);
    out_.append(p + i, len);
  } else {
    Held& h = held_.back().attributes.back();
    if (std::memchr(p + i, '<', len))
      packet::mismatch("неверный символ «<» в значении атрибута " + h.name, line_);
    size_t limit = limit_(h.name);
    if (h.whole && h.raw.size() + len > limit) {
      h.whole = false;
      std::string().swap(h.raw);
    } else if (h.whole) {
      if (h.raw.size() + len > h.raw.capacity()) grow(h.raw, h.raw.size() + len, limit);
      h.raw.append(p + i, len);
    }
    out_.append(static_cast<size_t>(breaks), '\n');
  }
  i = end;
  if (q) {
    out_ += quote_;
    ++i;
    state_ = State::InTag;
  }
}

}  // namespace klonar::generation
