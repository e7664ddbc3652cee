#include "PdfModule.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/Error.h"
#include "formats/ExportFormat.h"
#include "formats/PdfExport.h"

namespace klonar::cli {

namespace {

std::filesystem::path modulePath() {
  if (const char* p = std::getenv("KLONAR_PDF_MODULE"); p && *p) return p;
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return exe.parent_path().parent_path() / "lib" / "klonar" / "klonar-pdf.so";
}

}  // namespace

void PdfModule::load() {
  if (formats::hasPdfWriter()) return;
  std::filesystem::path path = modulePath();
  // Kept loaded to the end: the writers it makes live in it.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle)
    throw Error(ErrorKind::File,
                "Запись PDF недоступна: не загружается модуль " + path.string() + ": " + dlerror());
  auto open = reinterpret_cast<KlonarPdfOpen>(dlsym(handle, "klonar_pdf_open"));
  if (!open)
    throw Error(ErrorKind::File, "Запись PDF недоступна: " + path.string() + " не модуль PDF");
  formats::usePdfTables(open);
}

}  // namespace klonar::cli
