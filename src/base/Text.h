#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text helpers. Inside the program all text is UTF-8; every 8-bit file and the program's
// code page are Windows-1251, converted at the boundary by toCp1251/fromCp1251.
namespace klonar::text {

// UTF-8 to Windows-1251. A character with no Windows-1251 form becomes "?", and so does
// every byte of a malformed UTF-8 sequence.
std::string toCp1251(std::string_view utf8);
// Windows-1251 to UTF-8. Total: every byte has a character (0x98 maps to U+0098).
std::string fromCp1251(std::string_view cp1251);
// Decodes the UTF-8 sequence at s[i]: its length and code point, or 0 when malformed.
size_t decodeUtf8(std::string_view s, size_t i, char32_t& codePoint);
// The code points of a UTF-8 text; each byte of a malformed sequence becomes U+FFFD.
std::u32string codePoints(std::string_view utf8);
// UTF-8 to UTF-16 code units (surrogate pairs above U+FFFF; malformed bytes as U+FFFD).
std::u16string toUtf16(std::string_view utf8);
// UTF-16 code units to UTF-8; a lone surrogate becomes U+FFFD.
std::string fromUtf16(std::u16string_view utf16);
// Appends the UTF-8 form of one code point.
void appendUtf8(std::string& out, char32_t codePoint);
// The Windows-1251 byte of one code point, or -1 when it has none.
int cp1251ByteOf(char32_t codePoint);
// True when the text is well-formed UTF-8.
bool isValidUtf8(std::string_view s);

// Removes leading and trailing characters with codes 0 to 32.
std::string trim(std::string_view s);
std::string trimLeft(std::string_view s);
std::string trimRight(std::string_view s);
bool isBlank(std::string_view s);

// Only the ASCII letters change case; every other character (Cyrillic included) stays.
std::string upperAscii(std::string_view s);
std::string lowerAscii(std::string_view s);
// Upper and lower case over the Cyrillic letters of Windows-1251 as well as ASCII.
std::string upper(std::string_view utf8);
std::string lower(std::string_view utf8);
// Case-insensitive equality (ASCII and Cyrillic letters).
bool sameText(std::string_view a, std::string_view b);

// Splits at every occurrence of sep; an empty input gives one empty part.
std::vector<std::string> split(std::string_view s, char sep);
std::string join(const std::vector<std::string>& parts, std::string_view sep);
// Splits a text into lines at CR LF, LF or CR. A final line break adds no empty line.
std::vector<std::string> splitLines(std::string_view s);

bool startsWith(std::string_view s, std::string_view prefix);
bool endsWith(std::string_view s, std::string_view suffix);
bool startsWithNoCase(std::string_view s, std::string_view prefix);
bool endsWithNoCase(std::string_view s, std::string_view suffix);
// Position of the first case-insensitive (ASCII) occurrence, or npos.
size_t findNoCase(std::string_view s, std::string_view what, size_t from = 0);
// Replaces every occurrence of what by with.
std::string replaceAll(std::string_view s, std::string_view what, std::string_view with);

// Number of characters (code points) of a UTF-8 text.
size_t length(std::string_view utf8);
// The first n characters of a UTF-8 text.
std::string left(std::string_view utf8, size_t n);

// Integer parsing in the program's way: trimmed decimal text with an optional sign.
// Returns false (and leaves out untouched) when the text is not a number.
bool parseInt(std::string_view s, long long& out);
// As parseInt, returning def on failure.
long long toIntDef(std::string_view s, long long def);

// The text as a terminal may show it: every byte of a control character (codes 0 to 31
// except tab and line feed, 127, and 128 to 159 whether UTF-8 encoded or stray) becomes
// "\xHH", so no text from a script or a database can steer the terminal.
std::string escapeControls(std::string_view s);

// The backslash escapes of a tab-separated line: "\\" "\t" "\n" "\r", so a value holds no
// field or line separator. unescapeBackslashes reverses it; "\x" for any other x gives x, and
// a lone backslash at the end stays.
std::string escapeBackslashes(std::string_view s);
std::string unescapeBackslashes(std::string_view s);

// The number of one-character insertions, deletions and substitutions (on bytes) that turn
// a into b.
size_t editDistance(std::string_view a, std::string_view b);

}  // namespace klonar::text
