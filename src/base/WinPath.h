#pragma once

#include <string>
#include <string_view>

// Helpers for the system's own path language: Windows paths with "\" (and "/" taken as a
// separator too). Stored rows, script values, tags and log lines keep this form; only the
// platform layer turns a path into a native one.
namespace klonar::winpath {

bool isSeparator(char c);
// The directory form: an empty path stays empty; a path ending in "\", "/" or ":" stays;
// a single letter gets ":\"; any other path gets "\" appended.
std::string directoryForm(std::string_view path);
// True when the path ends in "\" or "/".
bool endsWithBackslash(std::string_view path);
// The part after the last "\", "/" or ":" (the whole path when there is none).
std::string namePart(std::string_view path);
// The part up to and including the last "\", "/" or ":" (empty when there is none).
std::string folderPart(std::string_view path);
// folderPart without its trailing separator (a drive root such as "C:\" keeps it).
std::string folderDir(std::string_view path);
// The extension of the name part, with its dot ("" when there is none).
std::string extension(std::string_view path);
// The path with the extension of its name part replaced (ext with its dot, or empty).
std::string changeExtension(std::string_view path, std::string_view ext);
// The name part without its extension.
std::string nameWithoutExtension(std::string_view path);
// Removes one trailing separator unless the path is a drive root or a lone separator.
std::string withoutTrailingSeparator(std::string_view path);
// a + "\" + b, adding the separator only when a is not empty and does not end in one.
std::string join(std::string_view a, std::string_view b);
// True for "X:" followed by a separator or nothing, "\\server" and paths starting with a
// separator.
bool isAbsolute(std::string_view path);
// True when the path starts with a drive "X:" (any letter case).
bool hasDrive(std::string_view path);
// True for a path rooted without a drive: it starts with "\". (A path starting with "/" is
// a native absolute path, which the platform layer passes unchanged.)
bool isRootedWithoutDrive(std::string_view path);
// The part of a path below its root, its parts joined by "\": empty parts and "." are
// dropped and ".." takes off the part before it, never climbing above the root
// ("a\..\..\b" is "b"), as Windows resolves "C:\..\b" to "C:\b".
std::string resolveDots(std::string_view pathBelowRoot);

}  // namespace klonar::winpath
