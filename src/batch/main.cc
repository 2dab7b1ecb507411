// kestrix-batch: the batch tool. Mines lists of root words in the keyword
// store found beside it.
#include <QApplication>

#include "app/desktop_services.h"
#include "app/gbk_qt.h"
#include "batch/batch_window.h"
#include "batch/file_dialogs.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const std::string runDir = kx::app::filePathBytes(QCoreApplication::applicationDirPath());
  kx::app::QtMessageService messages;
  kx::batch::QtFileDialogs dialogs;
  kx::batch::BatchWindow window({runDir, messages, dialogs});
  window.show();
  return app.exec();
}
