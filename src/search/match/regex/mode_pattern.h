// The pattern a wildcard or regex search sets on its matcher.
#pragma once

#include <string_view>

#include "search/match/match_mode.h"
#include "search/match/regex/regex_matcher.h"

namespace kx {

// Sets on matcher the pattern of query in mode (wildcard or regex), with the
// flags every search uses: letters in either case, multiline, not global.
// Returns whether it compiles; errorText and errorOffset say why not.
bool setModePattern(RegexMatcher& matcher, MatchMode mode, std::string_view query);

}  // namespace kx
