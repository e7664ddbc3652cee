#pragma once

#include <deque>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "base/Error.h"
#include "db/Value.h"
#include "generation/DataPacketField.h"
#include "generation/DataPacketLexer.h"

struct _xmlParserCtxt;
struct _xmlError;

namespace klonar::generation {

// The XML side of DataPacketReader (whose comment says what a file must be): libxml2's push
// parser fed through a DataPacketLexer, its callbacks checking the packet's structure and
// building the rows from the values the lexer kept. Not for use outside the reader.
class DataPacketParser {
 public:
  struct Row {
    std::vector<db::Value> values;
    std::optional<Error> refusal;
    long long number = 0;
  };

  // Reads the file up to its rows; `name` is the path shown in messages. Throws as next().
  DataPacketParser(std::unique_ptr<std::istream> in, std::string name);
  ~DataPacketParser();
  DataPacketParser(const DataPacketParser&) = delete;
  DataPacketParser& operator=(const DataPacketParser&) = delete;

  const std::vector<DataPacketField>& fields() const { return fields_; }
  int fieldIndex(std::string_view name) const;
  // The next current row; false at the end of a whole packet. Throws DamagedPacket, and
  // std::bad_alloc when the parser runs out of memory.
  bool next(Row& row);

 private:
  // Where the parser stands in the packet.
  enum class Place { Document, Packet, Metadata, Fields, RowData, Row, Skip, After };
  struct Attribute {
    std::string name;
    std::string_view value;  // UTF-8, as the parser made it
  };

  void sniffEncoding(std::string_view head);
  // Reads a block and lexes it; at the end of the file, ends the parse.
  void readMore();
  // Passes what the lexer has made to the parser.
  void flush(bool terminate = false);

  static void onStartElement(void* ctx, const unsigned char* localname, const unsigned char* prefix,
                             const unsigned char* uri, int namespaces, const unsigned char** nsList,
                             int attributes, int defaulted, const unsigned char** list);
  static void onEndElement(void* ctx, const unsigned char* localname, const unsigned char* prefix,
                           const unsigned char* uri);
  static void onCharacters(void* ctx, const unsigned char* ch, int len);
  static void onInternalSubset(void* ctx, const unsigned char* name, const unsigned char* external,
                               const unsigned char* system);
  static void onError(void* ctx, _xmlError* error);
  // Runs a step of a callback: what it finds wrong is kept as the failure.
  template <typename F>
  void guarded(F step);

  void startElement(const std::string& name, const std::vector<Attribute>& attributes);
  void endElement();
  void readField(const std::vector<Attribute>& attributes);
  void readChangeLog(const std::string& log);
  void fieldsDone();
  void readRow(const std::vector<Attribute>& attributes);
  void refuse(const DataPacketField& field, size_t limit);
  size_t valueLimit(const DataPacketField& field) const;
  // The most bytes a value of a ROW attribute may take in the file.
  size_t rawLimit(const std::string& attribute) const;

  // The first failure, kept until the parser's call returns (nothing is thrown through it).
  void fail(long long line, std::string reason, bool memory = false);
  long long parserLine() const;
  // Throws the failure, if any.
  void check();
  [[noreturn]] void damaged(long long line, const std::string& reason) const;

  std::string name_;
  std::unique_ptr<std::istream> in_;
  struct FreeContext {
    void operator()(_xmlParserCtxt* ctxt) const;
  };
  std::unique_ptr<_xmlParserCtxt, FreeContext> context_;
  _xmlParserCtxt* ctxt_ = nullptr;  // context_'s
  std::unique_ptr<DataPacketLexer> lexer_;
  std::string block_;
  bool ended_ = false;
  bool utf8_ = false;

  long long ordinal_ = 0;  // of the last start tag
  std::vector<Place> places_;
  bool seenMetadata_ = false, seenFields_ = false, seenRows_ = false, packetEnded_ = false;
  bool fieldsKnown_ = false;
  bool memosAsText_ = false;
  std::vector<DataPacketField> fields_;
  std::unordered_map<std::string, int> byName_;
  bool hasChangeLog_ = false;
  std::unordered_set<long long> dropped_;  // rows the change log replaces or deletes
  long long rowNumber_ = 0;
  Row row_;
  bool rowCurrent_ = false;
  std::deque<Row> rows_;
  struct Failure {
    long long line;
    std::string reason;
    bool memory = false;
  };
  std::optional<Failure> failure_;
};

}  // namespace klonar::generation
