#include "formats/ZipWriter.h"

#include <minizip/zip.h>

#include <ctime>

#include "base/Error.h"

namespace klonar::formats {

namespace {
constexpr size_t kChunk = 1 << 16;
}

ZipWriter::ZipWriter(const std::filesystem::path& file) : file_(file) {
  zip_ = zipOpen64(file.c_str(), APPEND_STATUS_CREATE);
  if (!zip_) fail("не удаётся создать файл");
}

ZipWriter::~ZipWriter() {
  if (zip_) zipClose(static_cast<zipFile>(zip_), nullptr);
}

void ZipWriter::fail(const std::string& what) {
  throw Error(ErrorKind::File, "Не удаётся записать файл " + file_.string() + ": " + what);
}

void ZipWriter::open(const std::string& name, bool stored, bool large) {
  zip_fileinfo info{};
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  info.tmz_date.tm_sec = static_cast<uInt>(t.tm_sec);
  info.tmz_date.tm_min = static_cast<uInt>(t.tm_min);
  info.tmz_date.tm_hour = static_cast<uInt>(t.tm_hour);
  info.tmz_date.tm_mday = static_cast<uInt>(t.tm_mday);
  info.tmz_date.tm_mon = static_cast<uInt>(t.tm_mon);
  info.tmz_date.tm_year = static_cast<uInt>(t.tm_year + 1900);
  int rc = zipOpenNewFileInZip64(static_cast<zipFile>(zip_), name.c_str(), &info, nullptr, 0,
                                 nullptr, 0, nullptr, stored ? 0 : Z_DEFLATED,
                                 stored ? 0 : Z_DEFAULT_COMPRESSION, large ? 1 : 0);
  if (rc != ZIP_OK) fail("ошибка записи " + name);
}

void ZipWriter::write(std::string_view bytes) {
  buffer_.append(bytes);
  if (buffer_.size() >= kChunk) flush();
}

void ZipWriter::flush() {
  if (buffer_.empty()) return;
  if (zipWriteInFileInZip(static_cast<zipFile>(zip_), buffer_.data(),
                          static_cast<unsigned>(buffer_.size())) != ZIP_OK)
    fail("ошибка записи (нет места на диске?)");
  buffer_.clear();
}

void ZipWriter::closeEntry() {
  flush();
  if (zipCloseFileInZip(static_cast<zipFile>(zip_)) != ZIP_OK) fail("ошибка записи");
}

void ZipWriter::add(const std::string& name, std::string_view bytes, bool stored) {
  open(name, stored);
  write(bytes);
  closeEntry();
}

void ZipWriter::close() {
  void* z = zip_;
  zip_ = nullptr;
  if (zipClose(static_cast<zipFile>(z), nullptr) != ZIP_OK) fail("ошибка записи");
}

}  // namespace klonar::formats
