#include "framework/ui/FieldInput.h"

#include "base/DateTime.h"
#include "base/Error.h"
#include "base/Text.h"
#include "db/Field.h"

namespace klonar::framework::ui {

namespace {

// The message for a text the field's type cannot hold; "" when it converts.
std::string convertMessage(const db::Field& field, std::string_view text) {
  using T = db::FieldType;
  std::string quoted = "'" + std::string(text) + "'";
  db::Value v = db::Value::text(text);
  try {
    switch (field.type()) {
      case T::Date:
      case T::Timestamp:
        return DateTime::parse(text) ? "" : quoted + " не является датой";
      case T::Time:
        return DateTime::parseTime(text) || DateTime::parse(text)
                   ? ""
                   : quoted + " не является временем";
      case T::SmallInt:
      case T::Integer:
      case T::BigInt:
        v.toInt();
        return "";
      case T::Float:
      case T::Double:
        v.toDouble();
        return "";
      case T::Numeric:
        v.toScaled(field.info().scale);
        return "";
      case T::Boolean:
        v.toBool();
        return "";
      default:
        return "";
    }
  } catch (const Error&) {
    return quoted + (field.type() == T::Boolean ? " не является логическим значением"
                                                : " не является числом");
  }
}

bool clears(const db::Field& field, std::string_view text) {
  return text::trim(text).empty() && !isStringType(field.type());
}

}  // namespace

std::optional<std::string> FieldInput::refusal(const db::Field& field, std::string_view text) {
  if (clears(field, text)) return std::nullopt;
  std::string message = convertMessage(field, text);
  if (message.empty()) return std::nullopt;
  return Error(ErrorKind::Convert, message).text();
}

void FieldInput::assign(db::Field& field, std::string_view text) {
  if (clears(field, text)) {
    field.setNull();
    return;
  }
  std::string message = convertMessage(field, text);
  if (!message.empty()) throw Error(ErrorKind::Convert, message);
  field.setText(text);
}

}  // namespace klonar::framework::ui
