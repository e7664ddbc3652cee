#include "framework/ui/RussianInterface.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "framework/ui/FileDialogLook.h"

namespace klonar::framework::ui {
namespace {

// Texts of Qt's that its Russian translation lacks (the file list's type column says
// "Folder" otherwise).
class MissingTexts : public QTranslator {
 public:
  using QTranslator::QTranslator;
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char* disambiguation,
                    int n) const override {
    Q_UNUSED(disambiguation);
    Q_UNUSED(n);
    static const struct {
      const char* context;
      const char* source;
      const char* russian;
    } kTexts[] = {
        {"QAbstractFileIconProvider", "Folder", "Папка"},
        {"QAbstractFileIconProvider", "File Folder", "Папка с файлами"},
        {"QAbstractFileIconProvider", "Drive", "Диск"},
        {"QAbstractFileIconProvider", "Shortcut", "Ярлык"},
        {"QAbstractFileIconProvider", "Unknown", "Неизвестно"},
    };
    for (const auto& t : kTexts)
      if (qstrcmp(context, t.context) == 0 && qstrcmp(source, t.source) == 0)
        return QString::fromUtf8(t.russian);
    return {};
  }
};

}  // namespace

bool RussianInterface::install(QCoreApplication& app) {
  QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
  auto* translator = new QTranslator(&app);
  if (!translator->load("qtbase_ru", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  QCoreApplication::installTranslator(translator);
  QCoreApplication::installTranslator(new MissingTexts(&app));
  if (auto* widgets = qobject_cast<QApplication*>(&app)) FileDialogLook::install(*widgets);
  return true;
}

}  // namespace klonar::framework::ui
