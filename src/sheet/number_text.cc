/*
 * Formats a double as a spreadsheet shows it: whole values below 1e15 as plain digits, other
 * values with 15 significant digits.
 */
#include "sheet/number_text.h"

#include <cmath>
#include <cstdio>

namespace kx {

std::string numberText(double value) {
  char buf[32];
  if (value == std::trunc(value) && std::fabs(value) < 1e15) {
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(value));
  } else {
    std::snprintf(buf, sizeof buf, "%.15G", value);
  }
  return buf;
}

}  // namespace kx
