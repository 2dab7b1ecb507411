/*
 * Wraps errorReason's text for errno error in a QString.
 */
#include "batch/fault_text.h"

#include "platform/error_reason.h"

namespace kx::batch {

QString faultText(int error) { return QString::fromStdString(errorReason(error)); }

}  // namespace kx::batch
