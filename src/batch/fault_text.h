// Why a file operation failed, in words a seller understands.
#pragma once

#include <QString>

namespace kx::batch {

// The reason for errno error: a full disk, a folder without write access, a
// missing folder, or else the system's own text.
QString faultText(int error);

}  // namespace kx::batch
