/*
 * Qt-backed services for message boxes, save paths and web addresses, plus a converter from
 * "label|pattern" pairs to Qt's filter syntax. Both message kinds go through one helper that beeps
 * and blocks the whole application until OK is pressed; only the icon differs. The save service
 * keeps the last accepted path and reopens the next dialog there.
 */
#include "app/desktop_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>
#include <QUrl>

namespace kx::app {

namespace {

// exec() runs a local event loop and returns only when the box is closed. Application modality
// keeps every other window from taking input meanwhile.
void showBox(QMessageBox::Icon icon, QWidget* parent, const QString& title, const QString& text) {
  QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
  box.setWindowModality(Qt::ApplicationModal);
  QApplication::beep();
  box.exec();
}

}  // namespace

void QtMessageService::information(QWidget* parent, const QString& title, const QString& text) {
  showBox(QMessageBox::NoIcon, parent, title, text);
}

void QtMessageService::warning(QWidget* parent, const QString& title, const QString& text) {
  showBox(QMessageBox::Warning, parent, title, text);
}

QString QtSaveFileService::askSavePath(QWidget* parent) {
  QFileDialog dialog(parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(qtFileFilter(QStringLiteral(u"文本文件|*.txt|全部文件|*.*")));
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  // The folder and the name apart: Windows' own dialog opens in the folder
  // given as its directory, not in the folder of a full path to select.
  if (!lastPath_.isEmpty()) {
    const QFileInfo last(lastPath_);
    dialog.setDirectory(last.absolutePath());
    dialog.selectFile(last.fileName());
  }
  // A cancelled dialog, or an accepted one with nothing selected, returns an empty string and
  // leaves lastPath_ as it was.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  lastPath_ = dialog.selectedFiles().constFirst();
  return lastPath_;
}

void QtUrlService::openUrl(const QString& address) { QDesktopServices::openUrl(QUrl(address)); }

QString qtFileFilter(const QString& pairs) {
  const QStringList parts = pairs.split(u'|');
  QStringList filters;
  // Items are read two at a time, and an odd trailing label without a pattern is dropped. Example:
  // "文本文件|*.txt|全部文件|*.*" gives "文本文件 (*.txt);;全部文件 (*.*)".
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    filters << parts[i] + QStringLiteral(" (") + parts[i + 1] + QStringLiteral(")");
  }
  return filters.join(QStringLiteral(";;"));
}

}  // namespace kx::app
