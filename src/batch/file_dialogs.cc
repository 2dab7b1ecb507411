/*
 * Puts Qt's file, folder and column dialogs behind FileDialogs, keeping in lastFolder where the
 * last chosen file or folder was, so the next dialog starts there. askTableColumn previews a list
 * and lets the column dialog load its other sheets.
 */
#include "batch/file_dialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace kx::batch {

std::optional<ColumnPick> askTableColumn(FileDialogs& dialogs, QWidget* parent, const QString& fileName,
                                         const ListSource& source, std::string* error) {
  // Twelve rows are previewed, both for the first sheet and for any other.
  constexpr int kRows = 12;
  auto preview = previewTable(source, kRows, error);
  if (!preview) return std::nullopt;
  // source is copied into the lambda so it stays valid while the dialog runs; errors for other
  // sheets are dropped, and the dialog keeps its preview.
  return dialogs.askColumn(parent, fileName, *preview, [source](const std::string& sheet) {
    ListSource other = source;
    other.sheet = sheet;
    std::string ignored;
    return previewTable(other, kRows, &ignored);
  });
}

QString QtFileDialogs::remember(const QString& path, bool isFolder) {
  // A cancelled dialog gives an empty path and leaves lastFolder as it was; for a file, only its
  // folder is kept.
  if (!path.isEmpty()) lastFolder = isFolder ? path : QFileInfo(path).absolutePath();
  return path;
}

QString QtFileDialogs::askSaveFile(QWidget* parent, const QString& caption, const QString& filter,
                                   const QString& suffix) {
  QFileDialog dialog(parent, caption, lastFolder, filter);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setDefaultSuffix(suffix);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return remember(dialog.selectedFiles().constFirst(), false);
}

QString QtFileDialogs::askOpenFile(QWidget* parent, const QString& caption, const QString& filter) {
  return remember(QFileDialog::getOpenFileName(parent, caption, lastFolder, filter), false);
}

QString QtFileDialogs::askFolder(QWidget* parent, const QString& caption) {
  return remember(QFileDialog::getExistingDirectory(parent, caption, lastFolder), true);
}

std::optional<ColumnPick> QtFileDialogs::askColumn(
    QWidget* parent, const QString& fileName, const TablePreview& preview,
    const std::function<std::optional<TablePreview>(const std::string& sheet)>& previewOf) {
  ColumnDialog dialog(fileName, preview, previewOf, parent);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.pick();
}

}  // namespace kx::batch
