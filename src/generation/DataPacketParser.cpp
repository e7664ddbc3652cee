#include "generation/DataPacketParser.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "base/Text.h"
#include "generation/DataPacketReader.h"
#include "generation/DataPacketValues.h"

namespace klonar::generation {
namespace {

using Kind = DataPacketField::Kind;
using packet::mismatch;

// The file is read in blocks of this size.
constexpr size_t kBlock = 1 << 16;
// The text of a number, a date or a Boolean is never longer.
constexpr size_t kScalarLimit = 1024;
// A character takes at most ten bytes in the file ("&#1114111;").
constexpr size_t kBytesPerCharacter = 10;

// The file's bytes of a blob of that many bytes: base64, four for three, with room for
// line breaks.
constexpr size_t base64Bytes(size_t bytes) {
  return (bytes / 3 + 1) * 4 + bytes / 16 + 64;
}
// No attribute of a row takes more than a blob of the greatest size.
constexpr size_t kRowValueLimit = base64Bytes(DataPacketReader::kBlobLimit);

bool isBlob(Kind k) {
  return k == Kind::TextBlob || k == Kind::WideTextBlob || k == Kind::BinaryBlob;
}

bool isSpace(char c) {
  return c == ' ' || c == '\r' || c == '\n' || c == '\t';
}

bool isBlankText(const char* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (!isSpace(p[i])) return false;
  return true;
}

std::string xmlText(const xmlChar* s) {
  return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

// The first line of a message of the parser, without its line break.
std::string parserMessage(const xmlError* e) {
  std::string m = e && e->message ? e->message : "";
  size_t nl = m.find('\n');
  if (nl != std::string::npos) m.erase(nl);
  return text::trim(m);
}

// What a parser error says, in the words of the program's messages.
std::string reasonOf(const xmlError* e) {
  switch (e->code) {
    case XML_ERR_DOCUMENT_EMPTY:
    case XML_ERR_TAG_NOT_FINISHED:
    case XML_ERR_LTSLASH_REQUIRED:
      return "файл обрывается";
    case XML_ERR_DOCUMENT_END:
      return "данные после конца пакета";
    case XML_ERR_TAG_NAME_MISMATCH:
      return "закрывающий тег не совпадает с открывающим (" + parserMessage(e) + ")";
    case XML_ERR_ATTRIBUTE_REDEFINED:
      return "атрибут повторяется (" + parserMessage(e) + ")";
    case XML_ERR_SPACE_REQUIRED:
    case XML_ERR_ATTRIBUTE_WITHOUT_VALUE:
    case XML_ERR_ATTRIBUTE_NOT_STARTED:
    case XML_ERR_ATTRIBUTE_NOT_FINISHED:
    case XML_ERR_GT_REQUIRED:
      return "неверный тег (" + parserMessage(e) + ")";
    case XML_ERR_INVALID_CHAR:
    case XML_ERR_INVALID_CHARREF:
    case XML_ERR_INVALID_DEC_CHARREF:
    case XML_ERR_INVALID_HEX_CHARREF:
    case XML_ERR_INVALID_ENCODING:
    case XML_ERR_UNDECLARED_ENTITY:
      return "неверный символ (" + parserMessage(e) + ")";
    default:
      return "неверный XML (" + parserMessage(e) + ")";
  }
}

}  // namespace

DataPacketParser::DataPacketParser(std::unique_ptr<std::istream> in, std::string name)
    : name_(std::move(name)), in_(std::move(in)) {
  xmlInitParser();
  block_.resize(kBlock);
  in_->read(block_.data(), static_cast<std::streamsize>(block_.size()));
  if (in_->bad()) damaged(1, "ошибка чтения");
  block_.resize(static_cast<size_t>(in_->gcount()));
  sniffEncoding(block_);
  lexer_ = std::make_unique<DataPacketLexer>(
      utf8_, [this](const std::string& attribute) { return rawLimit(attribute); },
      [this] {
        // The limits come from the fields: the parser has them once it has read what came
        // before the first row.
        if (!fieldsKnown_) flush();
      });

  xmlSAXHandler sax;
  std::memset(&sax, 0, sizeof sax);
  sax.initialized = XML_SAX2_MAGIC;
  sax.startElementNs = onStartElement;
  sax.endElementNs = onEndElement;
  sax.characters = onCharacters;
  sax.cdataBlock = onCharacters;
  sax.ignorableWhitespace = onCharacters;
  sax.internalSubset = onInternalSubset;
  sax.serror = onError;
  context_.reset(xmlCreatePushParserCtxt(&sax, this, nullptr, 0, name_.c_str()));
  ctxt_ = context_.get();
  if (!ctxt_) throw std::bad_alloc();
  // No document type is let in (the lexer refuses it), so entities are only XML's own.
  xmlCtxtUseOptions(ctxt_, XML_PARSE_NOENT | XML_PARSE_NONET | XML_PARSE_HUGE);
  if (!utf8_) {
    // Windows-1251 also where the file declares no encoding (the classic writer's habit).
    xmlCharEncodingHandlerPtr cp = xmlFindCharEncodingHandler("windows-1251");
    if (!cp) damaged(1, "кодировка windows-1251 не поддерживается");
    xmlSwitchToEncoding(ctxt_, cp);
  }
  // The first block, then on until the fields are known.
  guarded([&] { lexer_->lex(block_.data(), block_.size()); });
  flush();
  check();
  while (!fieldsKnown_ && !ended_)
    readMore();
}

DataPacketParser::~DataPacketParser() = default;

void DataPacketParser::FreeContext::operator()(xmlParserCtxt* ctxt) const {
  if (ctxt->myDoc) xmlFreeDoc(ctxt->myDoc);
  xmlFreeParserCtxt(ctxt);
}

void DataPacketParser::sniffEncoding(std::string_view head) {
  if (head.size() >= 2 &&
      ((head[0] == '\xFE' && head[1] == '\xFF') || (head[0] == '\xFF' && head[1] == '\xFE')))
    damaged(1, "кодировка UTF-16 не поддерживается");
  if (text::startsWith(head, "\xEF\xBB\xBF")) {
    utf8_ = true;
    return;
  }
  if (!text::startsWith(head, "<?xml")) return;
  std::string_view decl = head.substr(0, std::min(head.find("?>"), head.size()));
  size_t at = decl.find("encoding");
  if (at == std::string_view::npos) return;
  size_t q = decl.find_first_of("\"'", at);
  if (q == std::string_view::npos) return;
  size_t end = decl.find(decl[q], q + 1);
  std::string enc(decl.substr(q + 1, end == std::string_view::npos ? 0 : end - q - 1));
  if (text::sameText(enc, "UTF-8") || text::sameText(enc, "UTF8")) {
    utf8_ = true;
  } else if (!text::sameText(enc, "windows-1251") && !text::sameText(enc, "cp1251")) {
    damaged(1, "кодировка " + enc + " не поддерживается");
  }
}

void DataPacketParser::fail(long long line, std::string reason, bool memory) {
  if (failure_) return;
  failure_ = Failure{line, std::move(reason), memory};
  if (ctxt_) xmlStopParser(ctxt_);
}

long long DataPacketParser::parserLine() const {
  return ctxt_ ? xmlSAX2GetLineNumber(ctxt_) : lexer_->line();
}

void DataPacketParser::check() {
  if (!failure_) return;
  if (failure_->memory) throw std::bad_alloc();
  damaged(failure_->line, failure_->reason);
}

void DataPacketParser::damaged(long long line, const std::string& reason) const {
  throw DamagedPacket("Файл обновления " + name_ + " повреждён в строке " + std::to_string(line) +
                      ": " + reason);
}

template <typename F>
void DataPacketParser::guarded(F step) {
  try {
    step();
  } catch (const packet::Mismatch& m) {
    fail(m.line > 0 ? m.line : parserLine(), m.reason);
  } catch (const std::bad_alloc&) {
    fail(parserLine(), "", true);
  }
}

void DataPacketParser::flush(bool terminate) {
  std::string& out = lexer_->output();
  if (out.empty() && !terminate) return;
  if (!failure_) xmlParseChunk(ctxt_, out.data(), static_cast<int>(out.size()), terminate ? 1 : 0);
  out.clear();
}

void DataPacketParser::readMore() {
  if (ended_) return;
  block_.resize(kBlock);
  in_->read(block_.data(), static_cast<std::streamsize>(block_.size()));
  if (in_->bad()) damaged(lexer_->line(), "ошибка чтения");
  block_.resize(static_cast<size_t>(in_->gcount()));
  if (!block_.empty()) {
    guarded([&] { lexer_->lex(block_.data(), block_.size()); });
    flush();
    check();
    return;
  }
  flush(true);
  // What the parser misses only at the end of the file is a file cut short.
  if (failure_ && !failure_->memory && (!lexer_->betweenMarkup() || !packetEnded_))
    failure_->reason = "файл обрывается";
  check();
  if (!packetEnded_) damaged(lexer_->line(), "файл обрывается");
  ended_ = true;
}

bool DataPacketParser::next(Row& row) {
  while (rows_.empty()) {
    if (ended_) return false;
    readMore();
  }
  std::swap(row, rows_.front());
  rows_.pop_front();
  return true;
}

int DataPacketParser::fieldIndex(std::string_view name) const {
  for (size_t i = 0; i < fields_.size(); ++i)
    if (text::sameText(fields_[i].name, name)) return static_cast<int>(i);
  return -1;
}

// --- the parser's side ---

void DataPacketParser::onStartElement(void* ctx, const xmlChar* localname, const xmlChar* prefix,
                                      const xmlChar*, int, const xmlChar**, int attributes, int,
                                      const xmlChar** list) {
  auto* self = static_cast<DataPacketParser*>(ctx);
  if (self->failure_) return;
  self->guarded([&] {
    std::string name = prefix ? xmlText(prefix) + ":" + xmlText(localname) : xmlText(localname);
    std::vector<Attribute> attrs;
    attrs.reserve(static_cast<size_t>(attributes));
    for (int k = 0; k < attributes; ++k) {
      const xmlChar* const* a = list + 5 * k;
      std::string an = a[1] ? xmlText(a[1]) + ":" + xmlText(a[0]) : xmlText(a[0]);
      attrs.push_back({std::move(an), std::string_view(reinterpret_cast<const char*>(a[3]),
                                                       static_cast<size_t>(a[4] - a[3]))});
    }
    self->startElement(name, attrs);
  });
}

void DataPacketParser::onEndElement(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* self = static_cast<DataPacketParser*>(ctx);
  if (self->failure_) return;
  self->guarded([&] { self->endElement(); });
}

void DataPacketParser::onCharacters(void* ctx, const xmlChar* ch, int len) {
  auto* self = static_cast<DataPacketParser*>(ctx);
  if (self->failure_ || isBlankText(reinterpret_cast<const char*>(ch), static_cast<size_t>(len)))
    return;
  self->fail(self->parserLine(), "текст между элементами");
}

void DataPacketParser::onInternalSubset(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
  auto* self = static_cast<DataPacketParser*>(ctx);
  self->fail(self->parserLine(), "объявления типа документа не допускаются");
}

void DataPacketParser::onError(void* ctx, xmlError* error) {
  auto* self = static_cast<DataPacketParser*>(ctx);
  if (!error || error->level < XML_ERR_ERROR || self->failure_) return;
  self->fail(error->line > 0 ? error->line : self->parserLine(), reasonOf(error),
             error->code == XML_ERR_NO_MEMORY);
}

void DataPacketParser::startElement(const std::string& name,
                                    const std::vector<Attribute>& attributes) {
  ++ordinal_;
  Place place = places_.empty() ? Place::Document : places_.back();
  auto unexpected = [&] { mismatch("неизвестный элемент " + name); };
  Place next = Place::Skip;
  switch (place) {
    case Place::Document:
      if (name != "DATAPACKET") mismatch("это не пакет данных (" + name + ")");
      next = Place::Packet;
      break;
    case Place::Packet:
      if (name == "METADATA" && !seenMetadata_) {
        seenMetadata_ = true;
        next = Place::Metadata;
      } else if (name == "ROWDATA" && seenMetadata_ && !seenRows_) {
        seenRows_ = true;
        fieldsDone();
        next = Place::RowData;
      } else {
        unexpected();
      }
      break;
    case Place::Metadata:
      if (name == "FIELDS" && !seenFields_) {
        seenFields_ = true;
        next = Place::Fields;
      } else if (name == "PARAMS") {
        for (const Attribute& a : attributes)
          if (text::sameText(a.name, "CHANGE_LOG")) readChangeLog(std::string(a.value));
      }
      break;
    case Place::Fields:
      if (name != "FIELD") unexpected();
      readField(attributes);
      break;
    case Place::RowData:
      if (name != "ROW") unexpected();
      readRow(attributes);
      next = Place::Row;
      break;
    case Place::Row:
      // A nested packet of a field sits in its row; it is passed over.
      if (byName_.find(name) == byName_.end()) unexpected();
      break;
    case Place::Skip:
      break;
    case Place::After:
      unexpected();
  }
  places_.push_back(next);
}

void DataPacketParser::endElement() {
  if (places_.empty()) return;
  Place place = places_.back();
  places_.pop_back();
  if (place == Place::Row) {
    if (rowCurrent_) rows_.push_back(std::move(row_));
    row_ = Row();
  } else if (place == Place::Metadata && !seenRows_) {
    fieldsDone();
  } else if (place == Place::Packet) {
    packetEnded_ = true;
    places_.push_back(Place::After);
  }
}

void DataPacketParser::readField(const std::vector<Attribute>& attributes) {
  DataPacketField f;
  std::string attrname, fieldname;
  for (const Attribute& a : attributes) {
    std::string value(a.value);
    if (text::sameText(a.name, "attrname")) {
      attrname = value;
    } else if (text::sameText(a.name, "fieldname")) {
      fieldname = value;
      memosAsText_ = true;
    } else if (text::sameText(a.name, "fieldtype")) {
      f.fieldType = value;
    } else if (text::sameText(a.name, "SUBTYPE") || text::sameText(a.name, "WIDTH") ||
               text::sameText(a.name, "DECIMALS")) {
      // The classic form writes these three in upper case; another writer's, otherwise.
      if (a.name != text::upperAscii(a.name)) memosAsText_ = true;
      if (text::sameText(a.name, "SUBTYPE"))
        f.subType = value;
      else if (text::sameText(a.name, "WIDTH"))
        f.width = static_cast<int>(std::clamp<long long>(text::toIntDef(value, 0), 0, INT32_MAX));
      else
        f.decimals = static_cast<int>(text::toIntDef(value, 0));
    } else if (text::sameText(a.name, "required")) {
      f.required = text::sameText(value, "true");
    }
  }
  // The rows name a field by its field name where the file gives one.
  f.name = fieldname.empty() ? attrname : fieldname;
  if (f.name.empty()) mismatch("поле без имени");
  f.kind = DataPacketField::kindOf(f.fieldType, f.subType);
  fields_.push_back(std::move(f));
}

void DataPacketParser::readChangeLog(const std::string& log) {
  std::vector<long long> numbers;
  for (const std::string& part : text::split(text::replaceAll(log, "\t", " "), ' ')) {
    std::string n = text::trim(part);
    long long v = 0;
    if (n.empty()) continue;
    if (!text::parseInt(n, v) || v < 0) mismatch("неверный журнал изменений");
    numbers.push_back(v);
  }
  if (numbers.size() % 3) mismatch("неверный журнал изменений");
  hasChangeLog_ = true;
  // Each entry: the row, the row it is a version of (0 for none), the kind of change.
  for (size_t i = 0; i < numbers.size(); i += 3) {
    long long row = numbers[i], original = numbers[i + 1], kind = numbers[i + 2];
    if ((kind & 8) && original > 0 && original != row) dropped_.insert(original);
    if (kind & 2) {
      dropped_.insert(row);
      if (original > 0) dropped_.insert(original);
    }
  }
}

void DataPacketParser::fieldsDone() {
  if (fieldsKnown_) return;
  fieldsKnown_ = true;
  for (size_t k = 0; k < fields_.size(); ++k)
    byName_.emplace(fields_[k].name, static_cast<int>(k));
}

size_t DataPacketParser::valueLimit(const DataPacketField& f) const {
  using R = DataPacketReader;
  if (isBlob(f.kind) && !(f.kind == Kind::BinaryBlob && f.width > 0)) return R::kBlobLimit;
  return f.width > 0 ? static_cast<size_t>(f.width) : R::kBlobLimit;
}

size_t DataPacketParser::rawLimit(const std::string& attribute) const {
  auto it = byName_.find(attribute);
  if (it == byName_.end()) return kScalarLimit;
  const DataPacketField& f = fields_[static_cast<size_t>(it->second)];
  bool text =
      f.kind == Kind::String || (memosAsText_ && f.kind != Kind::BinaryBlob && isBlob(f.kind));
  if (!text && !isBlob(f.kind)) return kScalarLimit;
  size_t limit = valueLimit(f);
  if (!text) return std::min(base64Bytes(limit), kRowValueLimit);
  return std::min(limit, kRowValueLimit / kBytesPerCharacter) * kBytesPerCharacter + 64;
}

void DataPacketParser::refuse(const DataPacketField& f, size_t limit) {
  if (row_.refusal) return;
  bool characters = f.kind == Kind::String;
  row_.refusal.emplace(ErrorKind::File, "Значение поля " + f.name + " в записи " +
                                            std::to_string(row_.number) + " длиннее " +
                                            std::to_string(limit) +
                                            (characters ? " символов" : " байт"));
}

void DataPacketParser::readRow(const std::vector<Attribute>& attributes) {
  row_ = Row();
  row_.number = ++rowNumber_;
  row_.values.assign(fields_.size(), db::Value());
  DataPacketLexer::HeldTag tag = lexer_->take(ordinal_).value_or(DataPacketLexer::HeldTag());
  auto number = [&] { return std::to_string(row_.number); };
  if (tag.attributes.size() != attributes.size()) mismatch("неверный тег ROW записи " + number());
  long long rowState = 0;
  for (size_t k = 0; k < attributes.size(); ++k) {
    DataPacketLexer::Held& h = tag.attributes[k];
    if (h.name != attributes[k].name) mismatch("неверный тег ROW записи " + number());
    auto it = byName_.find(h.name);
    if (it == byName_.end()) {
      if (!text::sameText(h.name, "RowState"))
        mismatch("неизвестный атрибут " + h.name + " в записи " + number(), h.line);
      std::int64_t state = 0;
      if (!h.whole || !packet::parseInteger(h.raw, state))
        mismatch("неверный RowState в записи " + number(), h.line);
      rowState = state;
      continue;
    }
    const DataPacketField& f = fields_[static_cast<size_t>(it->second)];
    bool long_ = f.kind == Kind::String || isBlob(f.kind);
    if (!h.whole) {
      if (!long_) mismatch("неверное значение поля " + f.name + " в записи " + number(), h.line);
      refuse(f, valueLimit(f));
      continue;
    }
    std::optional<db::Value> value = packet::fieldValue(f, std::move(h.raw), utf8_, memosAsText_);
    if (!value) mismatch("неверное значение поля " + f.name + " в записи " + number(), h.line);
    db::Value& v = *value;
    size_t limit = valueLimit(f);
    size_t length = f.kind == Kind::String && v.encoding() == db::Encoding::Utf8
                        ? text::length(v.raw())
                        : v.raw().size();
    if (long_ && length > limit) {
      refuse(f, limit);
      continue;
    }
    row_.values[static_cast<size_t>(it->second)] = std::move(v);
  }
  // The change log says which rows are current where there is one; else RowState does (not
  // an original since modified, not deleted).
  rowCurrent_ = hasChangeLog_ ? dropped_.count(row_.number) == 0 : (rowState & (1 | 2)) == 0;
}

}  // namespace klonar::generation
