// Letter case as Windows file systems fold it when they compare names: the
// Unicode simple upper case of every character of the Basic Multilingual
// Plane (Σ and σ, Д and д, Ａ and ａ are one name there).
#pragma once

#include <string>
#include <string_view>

namespace kx {

// The simple upper case of cp; cp itself when it has none or lies beyond
// U+FFFF.
char32_t simpleUpper(char32_t cp);

// utf8 with every character replaced by its simple upper case; bytes that
// are not well-formed UTF-8 stay as they are.
std::string upperCaseName(std::string_view utf8);

}  // namespace kx
