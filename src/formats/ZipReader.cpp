#include "formats/ZipReader.h"

#include <minizip/unzip.h>

#include "base/Error.h"

namespace klonar::formats {

ZipReader::ZipReader(const std::filesystem::path& file) : file_(file) {
  zip_ = unzOpen64(file.c_str());
  if (!zip_) fail("это не книга Excel (*.xlsx): файл не является zip-архивом");
}

ZipReader::~ZipReader() {
  if (open_) unzCloseCurrentFile(static_cast<unzFile>(zip_));
  if (zip_) unzClose(static_cast<unzFile>(zip_));
}

void ZipReader::fail(const std::string& what) const {
  throw Error(ErrorKind::File, "Не удаётся прочитать файл " + file_.string() + ": " + what);
}

bool ZipReader::has(const std::string& name) {
  return unzLocateFile(static_cast<unzFile>(zip_), name.c_str(), 0) == UNZ_OK;
}

bool ZipReader::open(const std::string& name) {
  if (open_) closeEntry();
  if (!has(name)) return false;
  if (unzOpenCurrentFile(static_cast<unzFile>(zip_)) != UNZ_OK) fail("повреждён элемент " + name);
  open_ = true;
  return true;
}

size_t ZipReader::readSome(char* buffer, size_t size) {
  int n = unzReadCurrentFile(static_cast<unzFile>(zip_), buffer, static_cast<unsigned>(size));
  if (n < 0) fail("повреждённые данные архива");
  return static_cast<size_t>(n);
}

void ZipReader::closeEntry() {
  if (!open_) return;
  open_ = false;
  if (unzCloseCurrentFile(static_cast<unzFile>(zip_)) == UNZ_CRCERROR)
    fail("контрольная сумма не совпадает");
}

std::string ZipReader::read(const std::string& name) {
  if (!open(name)) return {};
  std::string out;
  char buf[1 << 16];
  while (size_t n = readSome(buf, sizeof buf))
    out.append(buf, n);
  closeEntry();
  return out;
}

}  // namespace klonar::formats
