// kestrix-batch: the batch tool. Mines lists of root words in the keyword
// store found beside it, and keeps its settings in kestrix-batch.ini there.
#include <QApplication>
#include <csignal>

#include "app/chinese_texts.h"
#include "app/desktop_services.h"
#include "app/gbk_qt.h"
#include "batch/batch_settings.h"
#include "batch/batch_window.h"
#include "batch/file_dialogs.h"
#include "config/config_store.h"
#include "platform/file_util.h"

int main(int argc, char** argv) {
#ifndef _WIN32
  // An export past the file size limit (ulimit -f) fails with EFBIG and is
  // reported like a full disk, instead of ending the program.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  QApplication app(argc, argv);
  kx::app::installChineseTexts(app);
  const std::string runDir = kx::app::filePathBytes(QCoreApplication::applicationDirPath());
  kx::ConfigStore store;
  store.open(kx::joinPath(runDir, kx::batch::kSettingsFileName), kx::StorageMode::DiskFile);
  kx::batch::BatchSettings settings(store);
  kx::app::QtMessageService messages;
  kx::batch::QtFileDialogs dialogs;
  kx::batch::BatchWindow window({runDir, messages, dialogs, settings});
  window.show();
  return app.exec();
}
