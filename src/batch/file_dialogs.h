// The batch tool's file and folder dialogs, behind a seam so tests can answer
// them.
#pragma once

#include <QString>

class QWidget;

namespace kx::batch {

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;

  // Asks for a file to save into; filter is "name (*.ext)", suffix the
  // extension added when none is typed. Empty when the user cancels.
  virtual QString askSaveFile(QWidget* parent, const QString& caption, const QString& filter,
                              const QString& suffix) = 0;
  // Asks for an existing file to read. Empty when the user cancels.
  virtual QString askOpenFile(QWidget* parent, const QString& caption, const QString& filter) = 0;
  // Asks for a folder. Empty when the user cancels.
  virtual QString askFolder(QWidget* parent, const QString& caption) = 0;
};

// The platform's dialogs; each starts in the folder last used.
class QtFileDialogs : public FileDialogs {
 public:
  QString askSaveFile(QWidget* parent, const QString& caption, const QString& filter, const QString& suffix) override;
  QString askOpenFile(QWidget* parent, const QString& caption, const QString& filter) override;
  QString askFolder(QWidget* parent, const QString& caption) override;

  QString lastFolder;

 private:
  QString remember(const QString& path, bool isFolder);
};

}  // namespace kx::batch
