// Numbers as a spreadsheet's General format shows them.
#pragma once

#include <string>

namespace kx {

// A whole number with all its digits, no fraction, no exponent (up to 1E15);
// other numbers to 15 significant digits (1.5, 1E+20).
std::string numberText(double value);

}  // namespace kx
