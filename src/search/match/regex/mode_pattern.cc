/*
 * Turns a query into its mode's pattern (wildcard translated, regex as written) and reports
 * whether the matcher accepted it.
 */
#include "search/match/regex/mode_pattern.h"

#include <string>

#include "search/match/wildcard.h"

namespace kx {

bool setModePattern(RegexMatcher& matcher, MatchMode mode, std::string_view query) {
  matcher.setPattern(mode == MatchMode::MatchWildcard ? wildcardToPattern(query) : std::string(query), true, true,
                     false);
  return matcher.errorText().empty();
}

}  // namespace kx
