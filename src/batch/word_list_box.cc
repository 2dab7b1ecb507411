#include "batch/word_list_box.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QStringList>
#include <QVBoxLayout>
#include <unordered_set>

#include "text/gbk_codec.h"

namespace kx::batch {

BoxWords wordsOfText(const QString& text) {
  BoxWords out;
  std::unordered_set<std::string> seen;
  const QStringList lines = text.split(u'\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    QStringView line(lines[i]);
    auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\u3000'; };
    while (!line.isEmpty() && blank(line.front())) line = line.mid(1);
    while (!line.isEmpty() && blank(line.back())) line.chop(1);
    if (line.isEmpty()) continue;
    const int number = static_cast<int>(i + 1);
    auto gbk = utf16ToGbk(std::u16string_view(reinterpret_cast<const char16_t*>(line.utf16()),
                                              static_cast<std::size_t>(line.size())));
    if (!gbk) {
      out.notGbk.push_back(number);
      continue;
    }
    if (seen.insert(*gbk).second) {
      out.words.push_back(std::move(*gbk));
      out.lineNumbers.push_back(number);
    }
  }
  return out;
}

QString lineList(const std::vector<int>& lines) {
  constexpr std::size_t kShown = 5;
  QStringList shown;
  for (std::size_t i = 0; i < lines.size() && i < kShown; ++i) shown << QString::number(lines[i]);
  QString text = QStringLiteral(u"第 %1 行").arg(shown.join(u'、'));
  if (lines.size() > kShown) text += QStringLiteral(u"等 %1 行").arg(lines.size());
  return text;
}

WordListBox::WordListBox(const QString& title, const QString& name, QWidget* parent) : QWidget(parent) {
  auto* group = new QGroupBox(title, this);
  text_ = new QPlainTextEdit(group);
  text_->setObjectName(name);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  status_ = new QLabel(group);
  status_->setObjectName(name + QStringLiteral(u"状态"));
  status_->setWordWrap(true);

  auto* inner = new QVBoxLayout(group);
  inner->addWidget(text_, 1);
  inner->addWidget(status_);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(group);

  connect(text_, &QPlainTextEdit::textChanged, this, &WordListBox::showCount);
  showCount();
}

BoxWords WordListBox::words() const { return wordsOfText(text_->toPlainText()); }

void WordListBox::showCount() {
  const BoxWords w = words();
  QString text = QStringLiteral(u"%1 个词").arg(w.words.size());
  if (!w.notGbk.empty()) text += QStringLiteral(u"；%1含 GBK 无法表示的字符，不查").arg(lineList(w.notGbk));
  status_->setText(text);
}

}  // namespace kx::batch
