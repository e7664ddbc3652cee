#pragma once

#include <optional>
#include <string>
#include <string_view>

// Base64 (RFC 4648, with "=" padding, no line breaks), the form blobs and binary data take
// in the update files.
namespace klonar::generation::base64 {

std::string encode(std::string_view bytes);
// Appends the encoding of bytes to out.
void encodeTo(std::string_view bytes, std::string& out);
// Decodes; blanks and line breaks are skipped. Nothing when the text is not base64.
std::optional<std::string> decode(std::string_view text);

}  // namespace klonar::generation::base64
