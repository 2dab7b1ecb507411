// A list of words to type, paste or read from a file (.txt in any common
// encoding, a column of a .csv or .xlsx), one a line: the root words, the
// words to leave out. What the run will take of it is shown below.
#pragma once

#include <QString>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "batch/batch_context.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kx::batch {

// The words of a list as a run takes them.
struct BoxWords {
  std::vector<std::string> words;  // GBK, distinct, in the list's order
  std::vector<int> lineNumbers;    // of each word, from 1
  std::vector<int> notGbk;         // lines holding a character GBK cannot hold
};

// Lines are trimmed of spaces, tabs and ideographic spaces; empty lines and
// repeats are passed over; a line GBK cannot hold is listed, not searched.
BoxWords wordsOfText(const QString& text);

class WordListBox : public QWidget {
  Q_OBJECT

 public:
  // name is the form name of the text box; its file button is name + "文件".
  WordListBox(const BatchContext& context, const QString& title, const QString& name, QWidget* parent = nullptr);

  QPlainTextEdit* textBox() const { return text_; }

  // The words as the run will take them.
  BoxWords words() const;

  // Reads the list at path into the box: a table's column is pick, or asked
  // for when none is given. On failure says why (unless quiet) and leaves
  // the box as it was. Returns whether it read. The file and column are
  // kept in the settings, and read again when the tool starts.
  bool loadFile(const QString& path, std::optional<ColumnPick> pick = std::nullopt, bool quiet = false);
  // The file last read into the box, empty when none.
  const QString& filePath() const { return path_; }

 private:
  void showCount();

  BatchContext context_;
  QPlainTextEdit* text_;
  const QString name_;
  QPushButton* file_;
  QLabel* status_;
  QString path_;
  QString fileNote_;  // what the last file read held, until the box is emptied
};

// "第 3、7 行" for the first few line numbers, "等 N 行" after them.
QString lineList(const std::vector<int>& lines);

}  // namespace kx::batch
