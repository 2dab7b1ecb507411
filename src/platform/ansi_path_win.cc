/*
 * Converts a UTF-8 path into the ANSI code page. If a character has no place in it, the path's 8.3
 * short name is converted instead, and an empty string comes back when that fails too.
 */
#include "platform/ansi_path.h"

#include <windows.h>

#include "platform/wide_text.h"

namespace kx {
namespace {

// wide in the ANSI code page, or empty when a character has no place in it.
std::string toAnsi(const std::wstring& wide) {
  // An empty input gives an empty result, the same as a failure.
  if (wide.empty()) return {};
  BOOL lost = FALSE;
  // The first call only measures. WC_NO_BEST_FIT_CHARS together with the lost flag rejects any
  // substitution, so a path is never silently turned into another name.
  const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), nullptr,
                                    0, nullptr, &lost);
  if (n <= 0 || lost) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  // The second call fills the buffer sized by the first.
  WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                      nullptr, &lost);
  return out;
}

}  // namespace

std::string ansiPath(const std::string& utf8) {
  const std::wstring wide = toWide(utf8);
  std::string ansi = toAnsi(wide);
  if (!ansi.empty()) return ansi;
  std::wstring shortName(MAX_PATH, L'\0');
  const DWORD n = GetShortPathNameW(wide.c_str(), shortName.data(), static_cast<DWORD>(shortName.size()));
  // Zero means the call failed. A value at or above the buffer size is the length needed, meaning
  // MAX_PATH was too small, so the function gives up.
  if (n == 0 || n >= shortName.size()) return {};
  shortName.resize(n);
  // The short name may still hold characters outside the code page; toAnsi then gives an empty
  // result.
  return toAnsi(shortName);
}

}  // namespace kx
