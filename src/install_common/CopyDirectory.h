#pragma once

#include <string_view>

#include "install_common/FileCopy.h"

namespace klonar::platform {
class DigestPool;
class FileSystem;
}  // namespace klonar::platform
namespace klonar::framework {
class Events;
class Log;
}  // namespace klonar::framework

namespace klonar::install {

// Copies the whole content of the folder source into destRoot + subPath (system paths;
// the first call passes an empty subPath), each sub-folder F of source into
// destRoot + subPath + F, to any depth, files before sub-folders, entries in name order.
// The process's current folder is never changed.
//
// Reports only through lines: "Копирование каталога: " + source for each folder; once per
// folder "Создан каталог: " + the destination folder (or "Ошибка! Не создан каталог: "
// when it cannot be created), also for an empty source folder; for each file
// "Скопирован файл: " + its source path (or "Ошибка! Не скопирован файл: " when its copy
// fails, and the copy goes on). Every file copy drives bar (may be null); events get a
// chance to run after each entry.
//
// Throws Error (kind FileError, "Cannot open folder " + path) only when source, or one of
// its sub-folders, cannot be entered; what was copied before stays.
// Each file takes its place as placement says and is hashed into digests when given, and
// beforeReplace (when given) runs before each takes its place (copyFileWithProgress). The
// first call announces the whole tree to fs before it copies (FileSystem::announce).
void copyDirectory(platform::FileSystem& fs, std::string_view source, std::string_view destRoot,
                   std::string_view subPath, framework::Log& lines, framework::Log* bar,
                   framework::Events& events, Placement placement = Placement::Whole,
                   platform::DigestPool* digests = nullptr,
                   const BeforeReplace& beforeReplace = {});

}  // namespace klonar::install
