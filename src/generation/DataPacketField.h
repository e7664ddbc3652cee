#pragma once

#include <string>

#include "db/FieldType.h"

namespace klonar::generation {

// One FIELD of the METADATA of an update file (a client-dataset XML data packet).
//
// The form of the file, written and read by DataPacketWriter and DataPacketReader:
//
//   <?xml version="1.0" encoding="windows-1251" standalone="yes"?>
//   <DATAPACKET Version="2.0"><METADATA><FIELDS>
//   <FIELD attrname="ID" fieldtype="i4" required="true"/>
//   ...
//   </FIELDS></METADATA><ROWDATA>
//   <ROW ID="1" NAME="Чай" PRICE="12.5"/>
//   ...
//   </ROWDATA></DATAPACKET>
//
// Every line ends with CR LF. Each ROW holds one attribute per column whose value is not
// null; a null is an attribute left out, an empty string is an attribute with an empty
// value. Column types and value forms:
//
//   SMALLINT, INTEGER, BIGINT   "i2", "i4", "i8"       decimal
//   FLOAT, DOUBLE PRECISION     "r8"                   shortest text that reads back to
//                                                      the same double, "." separator
//   NUMERIC, DECIMAL            "fixedFMT" WIDTH=precision DECIMALS=scale
//                               exact decimal text, trailing fraction zeros left out;
//                               of a double-backed one (dialect 1, more than nine
//                               digits) the shortest decimal that reads back to the
//                               double, without an exponent
//   CHAR                        "string" SUBTYPE="FixedChar" WIDTH=characters, the value
//                               padded with blanks to WIDTH characters
//   VARCHAR                     "string" WIDTH=characters
//   CHAR/VARCHAR OCTETS         "bin.hex" SUBTYPE="Binary" WIDTH=bytes, base64
//   DATE                        "date"      yyyymmdd
//   TIME                        "time"      hh:nn:ssSSS
//   TIMESTAMP                   "dateTime"  yyyymmddThh:nn:ssSSS
//   BLOB SUB_TYPE TEXT          "bin.hex" SUBTYPE="Text", base64 of the Windows-1251
//                               bytes (SUBTYPE="WideText": of UTF-16LE, for columns read
//                               through a UTF8 connection)
//   BLOB (binary)               "bin.hex" SUBTYPE="Binary", base64
//   BOOLEAN                     "boolean"   TRUE or FALSE
//
// SSS are milliseconds; a time with a non-zero ten-thousandth of a second gets a fourth
// digit (SSSS), so that the server's precision round-trips. NOT NULL columns carry
// required="true". Strings are Windows-1251 text in which "&", "<", ">", '"' and the codes
// below 32 are written as character references, and a character that Windows-1251 lacks
// as "&#xHHHH;" (its Unicode code point); text of a Unicode column is converted so too.
//
// On reading, what other writers of the same packet family put in is taken as well:
// "fixed", "fixedFMTBCD" (our earlier files) and "bcd" as exact numbers, "string.uni" as a
// string, "r4" as a real; the attribute names of a FIELD in any letter case, and its
// "fieldname" (the name the rows use) beside "attrname"; the memos of another writer's
// form (a "fieldname", or "width", "subtype" or "decimals" not in upper case) as the text
// itself; a blank instead of "T" in a date-time; an encoding="UTF-8" declaration. Unknown
// attributes of a FIELD are ignored; a ROW takes only its fields and RowState (see
// DataPacketReader for what a file must be). A packet saved with
// pending changes is read as the rows it holds now: the change log (CHANGE_LOG in PARAMS,
// triples of row, original row and kind) where there is one, else each ROW's RowState (1
// an original row since modified, 2 deleted, 4 inserted, 8 a modified version), drops the
// originals of modified rows and the deleted rows.
struct DataPacketField {
  enum class Kind {
    Integer,
    Real,
    Exact,
    String,
    Date,
    Time,
    DateTime,
    TextBlob,
    WideTextBlob,
    BinaryBlob,
    Boolean
  };

  std::string name;       // attrname
  std::string fieldType;  // fieldtype
  std::string subType;    // SUBTYPE, "" when none
  int width = 0;          // WIDTH, 0 when none
  int decimals = 0;       // DECIMALS
  bool required = false;  // required="true"
  Kind kind = Kind::String;

  // The field of a column read from the database.
  static DataPacketField of(const db::ColumnInfo& column);
  // The kind of a field read from a file, from its fieldtype and SUBTYPE.
  static Kind kindOf(const std::string& fieldType, const std::string& subType);
};

}  // namespace klonar::generation
