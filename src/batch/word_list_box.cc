/*
 * Turns the text of an editable box into distinct GBK keywords and lets the user fill the box from
 * a text file or a table column. wordsOfText splits the text into lines, builds each keyword with
 * makeKeyword and drops repeats. The box recomputes its status on every text change. It stores the
 * loaded file, sheet and column in the settings under keys derived from name, and reloads them
 * quietly when constructed.
 */
#include "batch/word_list_box.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>
#include <unordered_set>

#include "app/gbk_qt.h"
#include "sheet/list_line.h"
#include "sheet/list_reader.h"

namespace kx::batch {
namespace {

// Describes the source in the status note: the encoding for text, plus the column for CSV, and the
// sheet and column for XLSX.
QString formatOf(const ListReport& report) {
  switch (report.format) {
    case ListFormat::Text: return QString::fromLatin1(encodingName(report.encoding));
    case ListFormat::Csv:
      return QStringLiteral(u"CSV，%1，第 %2 列").arg(QString::fromLatin1(encodingName(report.encoding))).arg(report.column);
    case ListFormat::Xlsx:
      return QStringLiteral(u"工作表 %1，第 %2 列").arg(QString::fromStdString(report.sheet)).arg(report.column);
  }
  // Reached only for a format value outside the enum.
  return {};
}

}  // namespace

BoxWords wordsOfText(const QString& text) {
  BoxWords out;
  std::unordered_set<std::string> seen;
  const QByteArray utf8 = text.toUtf8();
  std::string_view rest(utf8.constData(), static_cast<std::size_t>(utf8.size()));
  std::string scratch;
  // number counts every line from 1, including empty and skipped ones, so it matches the editor's
  // line numbers.
  for (int number = 1; !rest.empty(); ++number) {
    const std::size_t lf = rest.find('\n');
    std::string_view line = rest.substr(0, lf);
    rest.remove_prefix(lf == std::string_view::npos ? rest.size() : lf + 1);
    // A line ending in "\r\n" loses its '\r' too.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string_view keyword;
    const ListLine made = makeKeyword(line, false, scratch, &keyword);
    // Lines GBK cannot hold are listed but never become words.
    if (made.kind == ListLine::Unusable) out.notGbk.push_back(number);
    // Only the first occurrence of a keyword is kept. seen stores std::string copies, so later
    // lines cannot change its entries.
    if (made.kind != ListLine::Keyword || !seen.emplace(keyword).second) continue;
    out.words.emplace_back(keyword);
    out.lineNumbers.push_back(number);
  }
  return out;
}

QString lineList(const std::vector<int>& lines) {
  // At most five numbers are listed: {3,7,9,12,15,20} gives "第 3、7、9、12、15 行等 6 行".
  constexpr std::size_t kShown = 5;
  QStringList shown;
  for (std::size_t i = 0; i < lines.size() && i < kShown; ++i) shown << QString::number(lines[i]);
  QString text = QStringLiteral(u"第 %1 行").arg(shown.join(u'、'));
  if (lines.size() > kShown) text += QStringLiteral(u"等 %1 行").arg(lines.size());
  return text;
}

WordListBox::WordListBox(const BatchContext& context, const QString& title, const QString& name, QWidget* parent)
    : QWidget(parent), context_(context), name_(name) {
  auto* group = new QGroupBox(title, this);
  text_ = new QPlainTextEdit(group);
  text_->setObjectName(name);
  text_->setLineWrapMode(QPlainTextEdit::NoWrap);
  file_ = new QPushButton(QStringLiteral(u"从文件读入…"), group);
  file_->setObjectName(name + QStringLiteral(u"文件"));
  file_->setToolTip(QStringLiteral(u"文本文件（UTF-8、Unicode 或 GBK），或 .csv、.xlsx 表格的一列"));
  status_ = new QLabel(group);
  status_->setObjectName(name + QStringLiteral(u"状态"));
  status_->setWordWrap(true);

  auto* row = new QHBoxLayout;
  row->addWidget(status_, 1);
  row->addWidget(file_, 0, Qt::AlignTop);
  auto* inner = new QVBoxLayout(group);
  inner->addWidget(text_, 1);
  inner->addLayout(row);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(group);

  connect(text_, &QPlainTextEdit::textChanged, this, &WordListBox::showCount);
  connect(file_, &QPushButton::clicked, this, [this] {
    const QString path = context_.dialogs.askOpenFile(
        this, QStringLiteral(u"读入词表"), QStringLiteral(u"词表 (*.txt *.csv *.xlsx);;全部文件 (*)"));
    if (!path.isEmpty()) loadFile(path);
  });
  // Fills the status before any file is read.
  showCount();
  const QString last = context_.settings.text((name_ + QStringLiteral(u"文件")).toUtf8().constData());
  if (!last.isEmpty()) {
    const QByteArray key = (name_ + QStringLiteral(u"列")).toUtf8();
    const int column = context_.settings.number(key.constData(), 0);
    const QByteArray sheetKey = (name_ + QStringLiteral(u"表")).toUtf8();
    std::optional<ColumnPick> pick;
    // A saved column of 0 means a text file, so no pick is made. A table would then be asked about
    // again.
    if (column > 0) pick = ColumnPick{context_.settings.text(sheetKey.constData()).toStdString(), column};
    // quiet: a file that fails at startup shows no message and leaves the box empty.
    loadFile(last, pick, true);
  }
}

BoxWords WordListBox::words() const { return wordsOfText(text_->toPlainText()); }

bool WordListBox::loadFile(const QString& path, std::optional<ColumnPick> pick, bool quiet) {
  const QString name = QFileInfo(path).fileName();
  // refuse returns false so every failure path can return it directly.
  auto refuse = [&](const QString& why) {
    if (!quiet) context_.messages.warning(this, boxTitle(), QStringLiteral(u"无法读入 %1：\n%2").arg(path, why));
    return false;
  };
  ListSource source;
  source.path = app::filePathBytes(path);
  std::string error;
  // Anything not detected as text is treated as a table and needs a sheet and column.
  const bool table = listFormatOf(source.path) != ListFormat::Text;
  if (table && !pick) {
    pick = askTableColumn(context_.dialogs, this, name, source, &error);
    // No pick with an empty error means the user cancelled, so the call fails silently.
    if (!pick) return error.empty() ? false : refuse(QString::fromStdString(error));
  }
  if (table) {
    source.sheet = pick->sheet;
    source.column = std::to_string(pick->column);
  }
  const auto list = readWordList(source, &error);
  if (!list) return refuse(QString::fromStdString(error));
  std::vector<int> unusable;
  // A NUL character in an unusable line, or any unusable line when no words survived, rejects the
  // whole file. Otherwise the line is only noted.
  for (const SkippedLine& skipped : list->report.unusable) {
    // A NUL, or nothing but lines that are not text: a program, a picture, a zip.
    if (skipped.bad == U'\0' || list->words.empty())
      return refuse(QStringLiteral(u"这不是文本文件，或者它的编码无法识别（第 %1 行）。").arg(skipped.line));
    unusable.push_back(skipped.line);
  }
  if (list->words.empty()) return refuse(QStringLiteral(u"里面没有可用的词。"));

  QString text;
  // Each word is turned back from GBK and put on its own line.
  for (const std::string& word : list->words) text += app::gbkToQString(word) + u'\n';
  // path_ and fileNote_ are set before setPlainText, because its textChanged runs showCount, which
  // reads them.
  path_ = path;
  fileNote_ = QStringLiteral(u"读入 %1（%2）").arg(name, formatOf(list->report));
  if (!unusable.empty()) fileNote_ += QStringLiteral(u"，%1含 GBK 无法表示的字符，已略过").arg(lineList(unusable));
  text_->setPlainText(text);
  // The settings change only after a successful read, so a failed read keeps the previous file.
  context_.settings.setText((name_ + QStringLiteral(u"文件")).toUtf8().constData(), path);
  context_.settings.setText((name_ + QStringLiteral(u"表")).toUtf8().constData(),
                            table ? QString::fromStdString(pick->sheet) : QString());
  context_.settings.setNumber((name_ + QStringLiteral(u"列")).toUtf8().constData(), table ? pick->column : 0);
  return true;
}

void WordListBox::showCount() {
  const BoxWords w = words();
  // Emptying the box clears only the file key, so nothing reloads at the next start. The sheet and
  // column keys stay as they were.
  if (w.words.empty() && w.notGbk.empty() && !path_.isEmpty()) {  // emptied: forget the file
    fileNote_.clear();
    path_.clear();
    context_.settings.setText((name_ + QStringLiteral(u"文件")).toUtf8().constData(), QString());
  }
  // Recounted over the whole text on every change.
  QString text = QStringLiteral(u"%1 个词").arg(w.words.size());
  if (!w.notGbk.empty()) text += QStringLiteral(u"；%1含 GBK 无法表示的字符，不查").arg(lineList(w.notGbk));
  if (!fileNote_.isEmpty()) text += u'\n' + fileNote_;
  status_->setText(text);
}

}  // namespace kx::batch
