#pragma once

namespace klonar::cli {

// The PDF writer of the command line: Qt's PDF writer, laid out as the grid's print preview,
// lives in the module klonar-pdf.so (which links QtGui and runs it without a display, on
// Qt's offscreen platform), so that the command line itself links no Qt. load() finds the
// module beside the program (<bin>/../lib/klonar/, or $KLONAR_PDF_MODULE), loads it once and
// registers its writer; throws Error (kind FileError) when it cannot.
class PdfModule {
 public:
  static void load();
};

}  // namespace klonar::cli
