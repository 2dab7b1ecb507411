// The batch tool's file and folder dialogs, behind a seam so tests can answer
// them.
#pragma once

#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "batch/column_dialog.h"
#include "sheet/list_reader.h"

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
  // Asks which sheet and column of the table fileName holds the words,
  // showing preview (the first sheet's first rows; previewOf loads another
  // sheet's). nullopt when the user cancels.
  virtual std::optional<ColumnPick> askColumn(
      QWidget* parent, const QString& fileName, const TablePreview& preview,
      const std::function<std::optional<TablePreview>(const std::string& sheet)>& previewOf) = 0;

  // The folder the dialogs start in: the one last chosen.
  QString lastFolder;
};

// Asks through dialogs which sheet and column of the table at source.path
// (named fileName) holds the words, showing its first rows. nullopt when the
// user cancels, or when the file cannot be read (*error then says why).
std::optional<ColumnPick> askTableColumn(FileDialogs& dialogs, QWidget* parent, const QString& fileName,
                                         const ListSource& source, std::string* error);

// The platform's dialogs; each starts in the folder last used.
class QtFileDialogs : public FileDialogs {
 public:
  QString askSaveFile(QWidget* parent, const QString& caption, const QString& filter, const QString& suffix) override;
  QString askOpenFile(QWidget* parent, const QString& caption, const QString& filter) override;
  QString askFolder(QWidget* parent, const QString& caption) override;
  std::optional<ColumnPick> askColumn(
      QWidget* parent, const QString& fileName, const TablePreview& preview,
      const std::function<std::optional<TablePreview>(const std::string& sheet)>& previewOf) override;

 private:
  QString remember(const QString& path, bool isFolder);
};

}  // namespace kx::batch
