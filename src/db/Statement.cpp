#include "db/Statement.h"

#include <ibase.h>

#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/Error.h"
#include "base/Text.h"
#include "db/Connection.h"
#include "db/DatabaseError.h"
#include "db/SqlParams.h"
#include "db/Transaction.h"

namespace klonar::db {
namespace {

// Days between 17.11.1858 (the server's day zero) and 30.12.1899 (the program's).
constexpr std::int64_t kServerDayOffset = 15018;
constexpr int kCharsetNone = 0;
constexpr int kCharsetOctets = 1;
constexpr int kCharsetUnicodeFss = 3;
constexpr int kCharsetUtf8 = 4;

struct SqlDa {
  XSQLDA* da = nullptr;
  std::vector<std::vector<char>> buffers;
  std::vector<short> indicators;

  ~SqlDa() { std::free(da); }
  void allocate(int n) {
    std::free(da);
    n = n < 1 ? 1 : n;
    da = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
    da->version = SQLDA_VERSION1;
    da->sqln = static_cast<short>(n);
  }
  int count() const { return da ? da->sqld : 0; }
  // Points every variable at a buffer large enough for its described type.
  void bindBuffers() {
    int n = count();
    buffers.assign(n, {});
    indicators.assign(n, 0);
    for (int i = 0; i < n; ++i) {
      XSQLVAR& v = da->sqlvar[i];
      size_t size = static_cast<size_t>(v.sqllen) + ((v.sqltype & ~1) == SQL_VARYING ? 2 : 0);
      buffers[i].assign(size < 8 ? 8 : size, 0);
      v.sqldata = buffers[i].data();
      v.sqlind = &indicators[i];
    }
  }
};

std::string stringOf(const char* s, short len) {
  return std::string(s, static_cast<size_t>(len));
}

int bytesPerChar(int charset) {
  if (charset == kCharsetUtf8) return 4;
  if (charset == kCharsetUnicodeFss) return 3;
  return 1;
}

FieldType typeOf(const XSQLVAR& v) {
  switch (v.sqltype & ~1) {
    case SQL_TEXT:
      return FieldType::Char;
    case SQL_VARYING:
      return FieldType::VarChar;
    case SQL_SHORT:
      return v.sqlscale ? FieldType::Numeric : FieldType::SmallInt;
    case SQL_LONG:
      return v.sqlscale ? FieldType::Numeric : FieldType::Integer;
    case SQL_INT64:
      return v.sqlscale ? FieldType::Numeric : FieldType::BigInt;
    case SQL_FLOAT:
      return FieldType::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
      return FieldType::Double;
    case SQL_TIMESTAMP:
      return FieldType::Timestamp;
    case SQL_TYPE_DATE:
      return FieldType::Date;
    case SQL_TYPE_TIME:
      return FieldType::Time;
    case SQL_BLOB:
      return v.sqlsubtype == 1 ? FieldType::TextBlob : FieldType::Blob;
    case SQL_BOOLEAN:
      return FieldType::Boolean;
    default:
      return FieldType::Unknown;
  }
}

// How the bytes of a text of that character set come through a connection of that
// encoding. A connection with a character set has the server convert every text to it, and
// describes them so; without one (NONE) each column comes in its own character set.
Encoding encodingOf(int charset, Encoding connEnc) {
  if (charset == kCharsetOctets) return Encoding::Binary;
  if (charset == kCharsetUtf8 || charset == kCharsetUnicodeFss) return Encoding::Utf8;
  if (charset == kCharsetNone) return connEnc;
  return Encoding::Cp1251;
}

ColumnInfo describe(const XSQLVAR& v, Encoding connEnc) {
  ColumnInfo c;
  auto dec = [&](const std::string& s) { return transcode(s, connEnc, Encoding::Utf8); };
  c.name = dec(stringOf(v.aliasname, v.aliasname_length));
  c.relation = dec(stringOf(v.relname, v.relname_length));
  c.origin = dec(stringOf(v.sqlname, v.sqlname_length));
  c.type = typeOf(v);
  c.scale = v.sqlscale;
  c.required = (v.sqltype & 1) == 0;
  if (isStringType(c.type)) {
    int charset = v.sqlsubtype & 0xFF;
    c.encoding = encodingOf(charset, connEnc);
    c.size = v.sqllen / bytesPerChar(charset);
  } else if (c.type == FieldType::TextBlob) {
    // A text blob names its character set in the scale.
    c.encoding = encodingOf(v.sqlscale & 0xFF, connEnc);
    if (c.encoding == Encoding::Binary) c.encoding = connEnc;
    c.scale = 0;
  } else if (c.type == FieldType::Blob) {
    c.encoding = Encoding::Binary;
    c.scale = 0;
  } else {
    c.size = v.sqllen;
  }
  if (c.type == FieldType::Double && v.sqlscale) {
    c.type = FieldType::Numeric;
    c.doubleBacked = true;
  }
  return c;
}

// A fixed-char value of a multi-byte character set: the server pads it with blanks to its
// width in bytes, which is more than its width in characters. The blanks beyond that many
// characters are cut off.
void cutPadding(std::string& bytes, int characters) {
  size_t n = text::length(bytes);
  while (n > static_cast<size_t>(characters) && !bytes.empty() && bytes.back() == ' ') {
    bytes.pop_back();
    --n;
  }
}

std::string readBlob(ISC_STATUS* status, isc_db_handle* db, isc_tr_handle* tr, ISC_QUAD id) {
  isc_blob_handle blob = 0;
  if (isc_open_blob2(status, db, tr, &blob, &id, 0, nullptr))
    throw DatabaseError::fromStatus(status);
  std::string data;
  char buf[32768];
  for (;;) {
    unsigned short got = 0;
    ISC_STATUS rc = isc_get_segment(status, &blob, &got, sizeof buf, buf);
    if (rc == 0 || status[1] == isc_segment) {
      data.append(buf, got);
      continue;
    }
    if (status[1] == isc_segstr_eof) break;
    DatabaseError e = DatabaseError::fromStatus(status);
    isc_close_blob(status, &blob);
    throw e;
  }
  isc_close_blob(status, &blob);
  return data;
}

ISC_QUAD writeBlob(ISC_STATUS* status, isc_db_handle* db, isc_tr_handle* tr,
                   const std::string& data) {
  isc_blob_handle blob = 0;
  ISC_QUAD id{};
  if (isc_create_blob2(status, db, tr, &blob, &id, 0, nullptr))
    throw DatabaseError::fromStatus(status);
  size_t pos = 0;
  while (pos < data.size()) {
    size_t n = std::min<size_t>(data.size() - pos, 32768);
    if (isc_put_segment(status, &blob, static_cast<unsigned short>(n), data.data() + pos)) {
      DatabaseError e = DatabaseError::fromStatus(status);
      isc_cancel_blob(status, &blob);
      throw e;
    }
    pos += n;
  }
  if (isc_close_blob(status, &blob)) throw DatabaseError::fromStatus(status);
  return id;
}

template <typename T>
T checkedRange(std::int64_t v, const ColumnInfo& info) {
  if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
    throw Error(ErrorKind::Convert,
                "Value " + std::to_string(v) + " is out of range for parameter " + info.name);
  return static_cast<T>(v);
}

}  // namespace

struct Statement::Impl {
  SqlDa in;
  SqlDa out;
  std::vector<std::string> textParams;  // keeps bytes of SQL_TEXT parameters alive
  std::vector<XSQLVAR> described;       // input variables as the server described them
};

Statement::Statement(Connection& connection) : connection_(connection), impl_(new Impl) {
  connection_.attach(this);
}

Statement::Statement(Connection& connection, Transaction& transaction)
    : connection_(connection), transaction_(&transaction), impl_(new Impl) {
  connection_.attach(this);
}

Statement::~Statement() {
  try {
    close();
  } catch (...) {
  }
  invalidate();
  own_.reset();
  connection_.detach(this);
}

Transaction& Statement::transaction() {
  if (transaction_) return *transaction_;
  if (!own_) own_ = std::make_unique<Transaction>(connection_);
  return *own_;
}

void Statement::invalidate() {
  if (handle_) {
    ISC_STATUS_ARRAY status;
    isc_stmt_handle h = handle_;
    if (connection_.isOpen()) isc_dsql_free_statement(status, &h, DSQL_drop);
    handle_ = 0;
  }
  cursorOpen_ = false;
  singletonPending_ = false;
  if (own_) own_->abandon();
}

void Statement::prepare(std::string_view sql, ParamStyle style) {
  close();
  invalidate();
  sql_ = std::string(sql);
  style_ = style;
  if (style == ParamStyle::Named) {
    paramNames_ = scanNamedParams(sql).names;
  } else {
    paramNames_.clear();
  }
  params_.assign(paramNames_.size(), Value());
  ensurePrepared();
}

void Statement::ensurePrepared() {
  if (handle_) return;
  if (sql_.empty()) throw Error("Statement has no text");
  connection_.ensureOpen();
  Transaction& tr = transaction();
  tr.start();
  ISC_STATUS_ARRAY status;
  isc_stmt_handle h = 0;
  if (isc_dsql_allocate_statement(status, connection_.handlePtr(), &h))
    throw DatabaseError::fromStatus(status);
  std::string text = style_ == ParamStyle::Named ? scanNamedParams(sql_).text : sql_;
  std::string bytes = transcode(text, Encoding::Utf8, connection_.encoding());
  unsigned short dialect = static_cast<unsigned short>(connection_.dialect());
  Impl& im = *impl_;
  im.out.allocate(20);
  if (isc_dsql_prepare(status, tr.handlePtr(), &h, static_cast<unsigned short>(bytes.size()),
                       bytes.c_str(), dialect, im.out.da)) {
    DatabaseError e = DatabaseError::fromStatus(status);
    isc_dsql_free_statement(status, &h, DSQL_drop);
    throw e;
  }
  handle_ = h;
  if (im.out.da->sqld > im.out.da->sqln) {
    im.out.allocate(im.out.da->sqld);
    if (isc_dsql_describe(status, &h, dialect, im.out.da)) throw DatabaseError::fromStatus(status);
  }
  im.out.bindBuffers();
  im.in.allocate(20);
  if (isc_dsql_describe_bind(status, &h, dialect, im.in.da))
    throw DatabaseError::fromStatus(status);
  if (im.in.da->sqld > im.in.da->sqln) {
    im.in.allocate(im.in.da->sqld);
    if (isc_dsql_describe_bind(status, &h, dialect, im.in.da))
      throw DatabaseError::fromStatus(status);
  }
  im.in.bindBuffers();
  im.described.assign(im.in.da->sqlvar, im.in.da->sqlvar + im.in.count());

  char item = isc_info_sql_stmt_type;
  char info[16] = {};
  if (isc_dsql_sql_info(status, &h, 1, &item, sizeof info, info))
    throw DatabaseError::fromStatus(status);
  int type = 0;
  if (info[0] == isc_info_sql_stmt_type) {
    short len = static_cast<short>(isc_vax_integer(info + 1, 2));
    type = static_cast<int>(isc_vax_integer(info + 3, len));
  }
  isSelect_ = type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
  isProcedure_ = type == isc_info_sql_stmt_exec_procedure && im.out.count() > 0;

  Encoding enc = connection_.encoding();
  columns_.clear();
  for (int i = 0; i < im.out.count(); ++i)
    columns_.push_back(describe(im.out.da->sqlvar[i], enc));
  row_.assign(columns_.size(), Value());
  paramInfo_.clear();
  for (int i = 0; i < im.in.count(); ++i)
    paramInfo_.push_back(describe(im.in.da->sqlvar[i], enc));
  if (style_ == ParamStyle::Unscanned || paramNames_.size() != paramInfo_.size()) {
    paramNames_.resize(paramInfo_.size());
    params_.resize(paramInfo_.size());
  }
}

std::vector<std::string> Statement::distinctParamNames() const {
  std::vector<std::string> names;
  for (const std::string& n : paramNames_) {
    bool seen = false;
    for (const std::string& m : names)
      seen = seen || text::sameText(m, n);
    if (!seen) names.push_back(n);
  }
  return names;
}

bool Statement::hasParam(std::string_view name) const {
  for (const std::string& n : paramNames_)
    if (text::sameText(n, name)) return true;
  return false;
}

void Statement::setParam(int index, const Value& value) {
  params_.at(index) = value;
}

void Statement::setParam(std::string_view name, const Value& value) {
  bool found = false;
  for (size_t i = 0; i < paramNames_.size(); ++i) {
    if (text::sameText(paramNames_[i], name)) {
      params_[i] = value;
      found = true;
    }
  }
  if (!found) throw Error(ErrorKind::Database, "Parameter '" + std::string(name) + "' not found");
}

void Statement::clearParams() {
  for (Value& v : params_)
    v = Value();
}

void Statement::execute() {
  paramPointers_.resize(params_.size());
  for (size_t i = 0; i < params_.size(); ++i)
    paramPointers_[i] = &params_[i];
  execute(paramPointers_.data());
}

void Statement::execute(const Value* const* params) {
  close();
  ensurePrepared();
  Transaction& tr = transaction();
  tr.start();
  Impl& im = *impl_;
  ISC_STATUS_ARRAY status;
  Encoding enc = connection_.encoding();
  // Each one is assigned before it is used: kept from execute to execute, not made anew.
  if (im.textParams.size() != static_cast<size_t>(im.in.count()))
    im.textParams.resize(im.in.count());
  for (int i = 0; i < im.in.count(); ++i) {
    XSQLVAR& v = im.in.da->sqlvar[i];
    // The parameter itself, not a copy of it: text is sent from the value's own bytes.
    static const Value kNull;
    const Value& val = i < static_cast<int>(params_.size()) && params[i] ? *params[i] : kNull;
    std::vector<char>& buf = im.in.buffers[i];
    // Start from the described type: an earlier execute may have sent text instead.
    v.sqltype = im.described[i].sqltype;
    v.sqllen = im.described[i].sqllen;
    v.sqlsubtype = im.described[i].sqlsubtype;
    v.sqldata = buf.data();
    v.sqlind = &im.in.indicators[i];
    int base = v.sqltype & ~1;
    const ColumnInfo& info = paramInfo_[i];
    if (val.isNull()) {
      v.sqltype = static_cast<short>(base | 1);
      *v.sqlind = -1;
      continue;
    }
    *v.sqlind = 0;
    v.sqltype = static_cast<short>(base | 1);
    switch (base) {
      case SQL_SHORT:
        *reinterpret_cast<short*>(buf.data()) = checkedRange<short>(val.toScaled(v.sqlscale), info);
        break;
      case SQL_LONG:
        *reinterpret_cast<ISC_LONG*>(buf.data()) =
            checkedRange<ISC_LONG>(val.toScaled(v.sqlscale), info);
        break;
      case SQL_INT64:
        *reinterpret_cast<ISC_INT64*>(buf.data()) = val.toScaled(v.sqlscale);
        break;
      case SQL_FLOAT:
        *reinterpret_cast<float*>(buf.data()) = static_cast<float>(val.toDouble());
        break;
      case SQL_DOUBLE:
      case SQL_D_FLOAT:
        *reinterpret_cast<double*>(buf.data()) = val.toDouble();
        break;
      case SQL_TIMESTAMP: {
        DateTime d = val.toDateTime();
        auto* ts = reinterpret_cast<ISC_TIMESTAMP*>(buf.data());
        ts->timestamp_date = static_cast<ISC_DATE>(d.days() + kServerDayOffset);
        ts->timestamp_time = static_cast<ISC_TIME>(d.ticks());
        break;
      }
      case SQL_TYPE_DATE:
        *reinterpret_cast<ISC_DATE*>(buf.data()) =
            static_cast<ISC_DATE>(val.toDateTime().days() + kServerDayOffset);
        break;
      case SQL_TYPE_TIME:
        *reinterpret_cast<ISC_TIME*>(buf.data()) = static_cast<ISC_TIME>(val.toDateTime().ticks());
        break;
      case SQL_BOOLEAN:
        *reinterpret_cast<FB_BOOLEAN*>(buf.data()) = val.toBool() ? FB_TRUE : FB_FALSE;
        break;
      case SQL_BLOB: {
        Encoding target = info.type == FieldType::Blob ? Encoding::Binary : info.encoding;
        std::string bytes = val.kind() == Value::Kind::Blob || val.kind() == Value::Kind::Text
                                ? (val.encoding() == Encoding::Binary || target == Encoding::Binary
                                       ? val.raw()
                                       : transcode(val.raw(), val.encoding(), target))
                                : val.textIn(enc);
        *reinterpret_cast<ISC_QUAD*>(buf.data()) =
            writeBlob(status, connection_.handlePtr(), tr.handlePtr(), bytes);
        break;
      }
      default: {
        // Text columns, and anything else the server converts from text: the bytes go in
        // the column's encoding (the connection's for what is not text). Bytes that go as
        // they are are sent from the value itself, which outlives the call.
        bool text = base == SQL_TEXT || base == SQL_VARYING;
        Encoding target = text ? info.encoding : enc;
        bool asTheyAre = (val.kind() == Value::Kind::Text || val.kind() == Value::Kind::Blob) &&
                         (val.encoding() == Encoding::Binary || target == Encoding::Binary ||
                          val.encoding() == target);
        const std::string* bytes = &val.raw();
        if (!asTheyAre) {
          im.textParams[i] = val.textIn(target);
          bytes = &im.textParams[i];
        }
        if (base == SQL_VARYING && info.encoding != Encoding::Utf8 &&
            bytes->size() <= static_cast<size_t>(v.sqllen)) {
          // Text of a single-byte column that fits goes in the parameter's own form: the
          // engine then takes it as it stands instead of converting it from fixed text
          // (in UTF-8, fitting the bytes would not say the characters fit).
          auto n = static_cast<short>(bytes->size());
          std::memcpy(buf.data(), &n, sizeof n);
          if (n > 0) std::memcpy(buf.data() + sizeof n, bytes->data(), bytes->size());
          break;
        }
        v.sqltype = SQL_TEXT | 1;
        v.sqllen = static_cast<short>(std::min<size_t>(bytes->size(), 32767));
        v.sqldata = const_cast<char*>(bytes->data());
        if (base != SQL_TEXT && base != SQL_VARYING) v.sqlsubtype = 0;
        break;
      }
    }
  }
  unsigned short dialect = static_cast<unsigned short>(connection_.dialect());
  isc_stmt_handle h = handle_;
  ISC_STATUS rc;
  if (isProcedure_) {
    rc = isc_dsql_execute2(status, tr.handlePtr(), &h, dialect, im.in.da, im.out.da);
  } else {
    rc = isc_dsql_execute(status, tr.handlePtr(), &h, dialect, im.in.da);
  }
  if (rc) {
    DatabaseError e = DatabaseError::fromStatus(status);
    finishOwnTransaction(false);
    throw e;
  }
  if (isSelect_) {
    cursorOpen_ = true;
  } else if (isProcedure_) {
    singletonPending_ = true;
  } else {
    finishOwnTransaction(true);
  }
}

void Statement::finishOwnTransaction(bool success) {
  if (transaction_ || !own_ || !own_->isActive()) return;
  if (success) {
    own_->commit();
  } else {
    try {
      own_->rollback();
    } catch (const Error&) {
    }
  }
}

bool Statement::fetch() {
  Impl& im = *impl_;
  ISC_STATUS_ARRAY status;
  if (singletonPending_) {
    singletonPending_ = false;
  } else {
    if (!cursorOpen_) return false;
    isc_stmt_handle h = handle_;
    ISC_STATUS rc =
        isc_dsql_fetch(status, &h, static_cast<unsigned short>(connection_.dialect()), im.out.da);
    if (rc == 100) {
      close();
      return false;
    }
    if (rc) {
      DatabaseError e = DatabaseError::fromStatus(status);
      close();
      throw e;
    }
  }
  Transaction& tr = transaction();
  for (int i = 0; i < im.out.count(); ++i) {
    const XSQLVAR& v = im.out.da->sqlvar[i];
    const ColumnInfo& c = columns_[i];
    Value& out = row_[i];
    if ((v.sqltype & 1) && *v.sqlind < 0) {
      out = Value();
      continue;
    }
    const char* d = v.sqldata;
    switch (v.sqltype & ~1) {
      case SQL_TEXT: {
        std::string bytes(d, static_cast<size_t>(v.sqllen));
        if (c.encoding == Encoding::Utf8 && static_cast<int>(bytes.size()) > c.size)
          cutPadding(bytes, c.size);
        out = Value::bytes(std::move(bytes), c.encoding);
        break;
      }
      case SQL_VARYING: {
        auto len = static_cast<unsigned short>(*reinterpret_cast<const short*>(d));
        out = Value::bytes(std::string(d + 2, len), c.encoding);
        break;
      }
      case SQL_SHORT:
        out = Value::integer(*reinterpret_cast<const short*>(d), v.sqlscale);
        break;
      case SQL_LONG:
        out = Value::integer(*reinterpret_cast<const ISC_LONG*>(d), v.sqlscale);
        break;
      case SQL_INT64:
        out = Value::integer(*reinterpret_cast<const ISC_INT64*>(d), v.sqlscale);
        break;
      case SQL_FLOAT:
        out = Value::real(*reinterpret_cast<const float*>(d));
        break;
      case SQL_DOUBLE:
      case SQL_D_FLOAT:
        out = Value::real(*reinterpret_cast<const double*>(d));
        break;
      case SQL_TIMESTAMP: {
        auto* ts = reinterpret_cast<const ISC_TIMESTAMP*>(d);
        out = Value::timestamp(DateTime(ts->timestamp_date - kServerDayOffset, ts->timestamp_time));
        break;
      }
      case SQL_TYPE_DATE:
        out = Value::date(DateTime(*reinterpret_cast<const ISC_DATE*>(d) - kServerDayOffset, 0));
        break;
      case SQL_TYPE_TIME:
        out = Value::time(DateTime(0, *reinterpret_cast<const ISC_TIME*>(d)));
        break;
      case SQL_BOOLEAN:
        out = Value::boolean(*reinterpret_cast<const FB_BOOLEAN*>(d) != FB_FALSE);
        break;
      case SQL_BLOB:
        out = Value::blob(readBlob(status, connection_.handlePtr(), tr.handlePtr(),
                                   *reinterpret_cast<const ISC_QUAD*>(d)),
                          c.encoding);
        break;
      default:
        out = Value();
        break;
    }
  }
  return true;
}

void Statement::takeRow(std::vector<Value>& into) {
  into.resize(row_.size());
  row_.swap(into);
}

void Statement::close() {
  singletonPending_ = false;
  if (cursorOpen_) {
    cursorOpen_ = false;
    ISC_STATUS_ARRAY status;
    isc_stmt_handle h = handle_;
    if (h && connection_.isOpen()) isc_dsql_free_statement(status, &h, DSQL_close);
  }
  finishOwnTransaction(true);
}

int Statement::columnIndex(std::string_view name) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (text::sameText(columns_[i].name, name)) return static_cast<int>(i);
  return -1;
}

const Value& Statement::value(std::string_view name) const {
  int i = columnIndex(name);
  if (i < 0) throw Error(ErrorKind::Database, "Field '" + std::string(name) + "' not found");
  return row_[i];
}

long long Statement::rowsAffected() const {
  if (!handle_) return 0;
  ISC_STATUS_ARRAY status;
  char item = isc_info_sql_records;
  char info[64] = {};
  isc_stmt_handle h = handle_;
  if (isc_dsql_sql_info(status, &h, 1, &item, sizeof info, info)) return 0;
  if (info[0] != isc_info_sql_records) return 0;
  long long total = 0;
  const char* p = info + 3;
  while (*p != isc_info_end && p < info + sizeof info) {
    char code = *p++;
    short len = static_cast<short>(isc_vax_integer(p, 2));
    p += 2;
    long long count = isc_vax_integer(p, len);
    p += len;
    if (code == isc_info_req_insert_count || code == isc_info_req_update_count ||
        code == isc_info_req_delete_count)
      total += count;
  }
  return total;
}

}  // namespace klonar::db
