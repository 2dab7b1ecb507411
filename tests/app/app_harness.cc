/*
 * Packs the product and store word lists, with their counts, into a temporary folder once per
 * harness. start builds a settings store, a keyword store and a main window over that folder with
 * the fake services, and stop tears them down in reverse. The fakes only record what the window
 * shows, asks or opens. WhileRunning lets a test act in the middle of a long run through a
 * zero-interval timer.
 */
#include "app_harness.h"

#include <QDir>
#include <QTimerEvent>
#include <QtTest>

#include "app/keyword_list_model.h"
#include "config/keyword_counts.h"
#include "search/store/store_packer.h"

namespace kx::app::test {

void FakeMessages::information(QWidget* parent, const QString& title, const QString& text) {
  // Captures the search-export button's caption at the moment the box appears; with no parent or
  // no such button the caption stays empty.
  auto* button = parent ? parent->findChild<QPushButton*>(QStringLiteral(u"按钮查找导出")) : nullptr;
  shown.push_back({title, text, button ? button->text() : QString()});
}

void FakeMessages::warning(QWidget* parent, const QString& title, const QString& text) {
  information(parent, title, text);
}

QString FakeSaveFile::askSavePath(QWidget*) {
  // asked is raised before whileOpen runs, so the hook sees 1 during the first dialog, 2 during
  // the second, and so on.
  ++asked;
  if (whileOpen) whileOpen();
  return answers.isEmpty() ? QString() : answers.takeFirst();
}

std::vector<std::string> productWords() {
  std::vector<std::string> words = {"阿迪达斯 男式鞋", "阿迪 运动服", "阿玛尼 手表", "nike 跑步鞋", "Nike 篮球鞋",
                                    "百褶裙",          "保温杯",      "3d 打印机"};
  for (int i = 0; i < 5000; ++i) words.push_back("a" + std::to_string(i));  // long enough to stop midway
  return words;
}

std::vector<std::string> storeWords() { return {"安踏旗舰店", "百丽官方店", "zara 店", "7 号店"}; }

namespace {

// QVERIFY returns only from this helper, so a failed pack is recorded but the constructor goes on
// to the next category.
void pack(const std::string& runDir, KeywordCategory category, const std::vector<std::string>& words) {
  StorePacker packer(runDir, category);
  for (const std::string& w : words) packer.add(kx::test::gbk(w));
  QVERIFY(packer.finish());
  QVERIFY(writeCounts(runDir, category, packer.counts()));
}

}  // namespace

Harness::Harness() {
  pack(dir_.path(), KeywordCategory::ProductWords, productWords());
  pack(dir_.path(), KeywordCategory::StoreWords, storeWords());
}

Harness::~Harness() { stop(); }

MainWindow& Harness::start(int sliceMs) {
  // The old window and stores go first, so only one store at a time holds the settings file.
  stop();
  settings_ = std::make_unique<ConfigStore>();
  settings_->open(dir_.file("Kestrix.ini"), StorageMode::DiskFile);
  store_ = std::make_unique<KeywordStore>();
  window_ = std::make_unique<MainWindow>(
      WindowContext{*settings_, *store_, matcher_, state, dir_.path(), {messages, saveFile, urls}, sliceMs});
  return *window_;
}

void Harness::stop() {
  // The window goes first because it was built over the settings and the store.
  window_.reset();
  settings_.reset();
  store_.reset();
}

QString Harness::shownPath(std::string_view name) const { return QDir::toNativeSeparators(qpath(name)); }

QString Harness::title() const { return window_->listModel().title(); }

std::string Harness::iniText() const { return gbkToUtf8(kx::test::readFile(dir_.file("Kestrix.ini"))); }

WhileRunning::WhileRunning(std::function<bool()> check) : check_(std::move(check)), timer_(startTimer(0)) {}

void WhileRunning::timerEvent(QTimerEvent* event) {
  // Ignores the events of any other timer.
  if (event->timerId() != timer_) return;
  if (check_()) killTimer(timer_);
}

std::vector<std::string> exportedLines(const std::string& path) {
  const std::string bytes = kx::test::readFile(path);
  std::vector<std::string> lines;
  std::size_t begin = 0;
  while (begin < bytes.size()) {
    const std::size_t end = bytes.find("\r\n", begin);
    // A trailing fragment without CR LF fails the test and returns the lines read so far; an empty
    // file gives no lines.
    if (end == std::string::npos) {
      QTest::qFail("export does not end in CR LF", __FILE__, __LINE__);
      return lines;
    }
    lines.push_back(bytes.substr(begin, end - begin));
    begin = end + 2;
  }
  return lines;
}

}  // namespace kx::app::test
