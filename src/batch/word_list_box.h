// A list of words to type or paste, one a line (the root words, the words to
// leave out), with what the run will take of it shown below.
#pragma once

#include <QString>
#include <QWidget>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;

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
  // name is the form name of the text box.
  WordListBox(const QString& title, const QString& name, QWidget* parent = nullptr);

  QPlainTextEdit* textBox() const { return text_; }

  // The words as the run will take them.
  BoxWords words() const;

 private:
  void showCount();

  QPlainTextEdit* text_;
  QLabel* status_;
};

// "第 3、7 行" for the first few line numbers, "等 N 行" after them.
QString lineList(const std::vector<int>& lines);

}  // namespace kx::batch
