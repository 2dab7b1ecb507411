/*
 * Packs the product words into a store with kestrix-cli, then builds the window over that store.
 * The constructor writes the words file and packs it, then calls restart. restart opens the
 * settings file from disk, builds the batch settings over it, and builds the window over those
 * settings and the fake services. Teardown releases the window first, then the settings, then the
 * config store, the reverse of the order they were built in.
 */
#include "batch_harness.h"

#include <QSignalSpy>
#include <QtTest>
#include <cstdio>

#include "batch/mining_page.h"

namespace kx::batch::test {

std::string cli(const std::string& args) {
  const std::string command = std::string(KX_BIN_DIR) + "/kestrix-cli " + args + " 2>/dev/null";
  std::string out;
  std::FILE* p = ::popen(command.c_str(), "r");
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  ::pclose(p);
  return out;
}

Harness::Harness(const std::string& productWords) {
  kx::test::writeFile(dir_.file("words.txt"), productWords);
  cli("pack --output " + data() + " --category product " + dir_.file("words.txt"));
  restart();
}

Harness::~Harness() {
  window_.reset();
  settings_.reset();
  store_.reset();
}

void Harness::restart() {
  if (window_) window_->close();
  window_.reset();
  settings_.reset();
  // A fresh config store rereads the settings file from disk, so after a restart the window shows
  // only what was saved there.
  store_ = std::make_unique<ConfigStore>();
  store_->open(dir_.file(kSettingsFileName), StorageMode::DiskFile);
  settings_ = std::make_unique<BatchSettings>(*store_);
  window_ = std::make_unique<BatchWindow>(BatchContext{data(), messages, dialogs, *settings_});
}

void Harness::run() {
  QSignalSpy ended(&window_->miningPage(), &MiningPage::runEnded);
  button("按钮开始")->click();
  if (!window_->miningPage().running()) return;  // refused, with a message
  QVERIFY(ended.wait(20000));
}

}  // namespace kx::batch::test
