// The entry of klonar-pdf.so, the module through which klonar-cli writes PDF without
// linking Qt itself: Qt runs in it on the offscreen platform, without a display.
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "formats/pdf/PdfTableWriter.h"

namespace {

void ensureApplication() {
  if (QCoreApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static int argc = 1;
  static char name[] = "klonar-cli";
  static char* argv[] = {name, nullptr};
  // Lives to the end of the process: the writers it serves do.
  new QGuiApplication(argc, argv);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) klonar::formats::PdfTable* klonar_pdf_open(
    const char* path, const char* title, int header, char* error, int errorSize) {
  try {
    ensureApplication();
    return new klonar::formats::pdf::PdfTableWriter(path, title ? title : "", header != 0);
  } catch (const std::exception& e) {
    if (error && errorSize > 0) {
      std::strncpy(error, e.what(), static_cast<size_t>(errorSize) - 1);
      error[errorSize - 1] = 0;
    }
    return nullptr;
  }
}
