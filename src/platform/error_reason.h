// Why a file call failed, in words the user reads: the text shown after
// "原因：" in the windows' messages.
#pragma once

#include <string>

namespace kx {

// The reason for errno value error, in UTF-8. On Windows the system's own
// text in the user's language (FormatMessageW of the nearest Win32 error);
// elsewhere a short Chinese text for the common causes (no permission, disk
// full, not found, in use, read-only) followed by the C library's English
// text in brackets, or the English text alone for other causes. No full
// stop at the end.
std::string errorReason(int error);

}  // namespace kx
