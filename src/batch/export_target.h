// The check every export of the batch tool makes before it writes.
#pragma once

#include <QString>

#include "batch/batch_context.h"

class QWidget;

namespace kx::batch {

// When path leads to a letter file of the store beside the tool (under any
// name), says so in a box over parent and returns true: the export would
// replace the store's own file.
bool refuseLetterFile(const BatchContext& context, QWidget* parent, const QString& path);

}  // namespace kx::batch
