#include "framework/ui/FileDialogLook.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QListView>
#include <QLocale>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

namespace klonar::framework::ui {
namespace {

// Columns of Qt's file list: name, size, type, date modified.
constexpr int kSize = 1;
constexpr int kType = 2;
constexpr int kDate = 3;
const char* const kDateFormat = "dd.MM.yyyy HH:mm";

// The file list's size and date texts in the program's locale. Qt's own model writes them in
// the system's locale, which is English wherever the session's language is not Russian.
class RussianFileColumns : public QIdentityProxyModel {
 public:
  using QIdentityProxyModel::QIdentityProxyModel;

  QVariant data(const QModelIndex& index, int role) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || (index.column() != kSize && index.column() != kDate))
      return QIdentityProxyModel::data(index, role);
    QModelIndex source = mapToSource(index);
    if (index.column() == kDate)
      return QLocale().toString(files->lastModified(source), kDateFormat);
    return files->isDir(source) ? QString() : FileDialogLook::sizeText(files->size(source));
  }
};

int textWidth(const QWidget* w, const QString& text) {
  return w->fontMetrics().horizontalAdvance(text);
}

void widenColumns(QFileDialog& dialog) {
  auto* tree = dialog.findChild<QTreeView*>("treeView");
  if (!tree) return;
  QHeaderView* header = tree->header();
  const int pad = 2 * tree->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, tree) + 16;
  auto room = [&](int column, const QString& widest) {
    QString title =
        tree->model() ? tree->model()->headerData(column, Qt::Horizontal).toString() : QString();
    int w = std::max(textWidth(tree, widest), header->fontMetrics().horizontalAdvance(title));
    header->resizeSection(column, w + pad);
  };
  room(kSize, FileDialogLook::sizeText(999900000));
  room(kType, QStringLiteral("Текстовый документ"));
  room(kDate, QLocale().toString(QDateTime(QDate(2000, 12, 28), QTime(23, 58)), kDateFormat));
  header->setStretchLastSection(false);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
}

// The side bar (Qt's "sidebar" list beside the files) as wide as its longest entry.
void widenSidebar(QFileDialog& dialog) {
  auto* sidebar = dialog.findChild<QListView*>("sidebar");
  auto* splitter = dialog.findChild<QSplitter*>("splitter");
  if (!sidebar || !splitter || !sidebar->model() || splitter->count() < 2) return;
  int widest = 0;
  for (int r = 0; r < sidebar->model()->rowCount(); ++r)
    widest = std::max(widest, textWidth(sidebar, sidebar->model()->index(r, 0).data().toString()));
  // The entries' own room (icon, spacing, margins) as the list's delegate measures it.
  int needed = std::max(widest + sidebar->iconSize().width() + 28, sidebar->sizeHintForColumn(0)) +
               2 * sidebar->frameWidth() + 12;
  QList<int> sizes = splitter->sizes();
  if (sizes.value(0) >= needed) return;
  int total = std::max(sizes.value(0) + sizes.value(1), needed * 4);
  splitter->setSizes({needed, total - needed});
}

}  // namespace

QString FileDialogLook::sizeText(qint64 bytes) {
  if (bytes >= 1024)
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
  // Russian counts: 1 байт, 2 байта, 5 байт, 21 байт, 43 байта.
  qint64 last = bytes % 10, lastTwo = bytes % 100;
  const char* word = (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) ? "байта" : "байт";
  return QStringLiteral("%1 %2").arg(bytes).arg(QString::fromUtf8(word));
}

void FileDialogLook::install(QApplication& app) {
  app.installEventFilter(new FileDialogLook(&app));
}

void FileDialogLook::apply(QFileDialog& dialog) {
  if (dialog.property("klonarLook").toBool()) return;
  dialog.setProperty("klonarLook", true);
  if (!dialog.proxyModel()) dialog.setProxyModel(new RussianFileColumns(&dialog));
  QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
  QSize wanted(860, 520);
  if (screen) wanted = wanted.boundedTo(screen->availableGeometry().size() * 9 / 10);
  dialog.resize(dialog.size().expandedTo(wanted));
  widenColumns(dialog);
  widenSidebar(dialog);
  // The dialog lays itself out, and puts back the splitter and column widths it saved last
  // time, as it is shown; the widths are made right again once that is done.
  QPointer<QFileDialog> shown(&dialog);
  QTimer::singleShot(0, &dialog, [shown] {
    if (!shown) return;
    widenColumns(*shown);
    widenSidebar(*shown);
  });
}

bool FileDialogLook::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show)
    if (auto* dialog = qobject_cast<QFileDialog*>(watched)) apply(*dialog);
  return QObject::eventFilter(watched, event);
}

}  // namespace klonar::framework::ui
