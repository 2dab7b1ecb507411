// Why a file operation failed, in words a seller understands.
#pragma once

#include <QString>

namespace kx::batch {

// The reason for errno error, as errorReason gives it: the system's own text
// on Windows, a short Chinese one for the common causes elsewhere.
QString faultText(int error);

}  // namespace kx::batch
