// What the batch tool's pages work with; everything must outlive them.
#pragma once

#include <string>

#include "app/services.h"
#include "batch/batch_settings.h"
#include "batch/file_dialogs.h"

namespace kx::batch {

struct BatchContext {
  std::string runDir;  // folder of the store (UTF-8)
  app::MessageService& messages;
  FileDialogs& dialogs;
  BatchSettings& settings;
};

// The title of the tool's message boxes.
inline QString boxTitle() { return QStringLiteral(u"Kestrix 批量工具"); }

}  // namespace kx::batch
