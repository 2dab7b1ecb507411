// The options of kestrix-cli search, for one query or a batch of them.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "cli/list_options.h"
#include "search/match/match_mode.h"
#include "search/store/keyword_store.h"

namespace kx::cli {

struct SearchOptions {
  std::string dataDir;
  KeywordCategory category = KeywordCategory::ProductWords;
  int letter = kAllIndex;
  MatchMode mode = MatchMode::MatchLeft;
  std::string output;
  bool count = false;
  int threads = 0;  // every core
  bool haveQuery = false;
  std::string query;         // GBK
  std::string queriesFile;   // a batch: one query a line
  std::string excludeFile;   // words a keyword must not hold
  std::string splitDir;      // a batch: one export file per query
  ListOptions lists;         // how FILE and the --exclude list are read
};

class ArgReader;

// Options another command adds to those of search.
struct MoreOptions {
  const char* help;  // shown for --help instead of search's
  // Takes option a, reading its value from args when it has one. Returns
  // nullopt when a is none of its options, otherwise 0 when it took it or an
  // exit code for a bad value.
  std::function<std::optional<int>(const std::string& a, ArgReader& args)> take;
};

// Reads the options of argv (the arguments after "search", or after the
// command of more); returns an exit code when the command must end now (help
// shown or a usage error).
std::optional<int> parseSearchOptions(int argc, char** argv, SearchOptions& o, const MoreOptions* more = nullptr);

}  // namespace kx::cli
