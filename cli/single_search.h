// kestrix-cli search of one query without words to leave out: the window's
// search run, with the matches printed, counted or exported.
#pragma once

#include "cli/search_options.h"
#include "search/run/result_sink.h"

namespace kx::cli {

// Runs o's query and returns the exit code. With into given, every keyword
// found goes there instead of to standard output; o then sets no output or
// count.
int runSingleSearch(const SearchOptions& o, ResultSink* into = nullptr);

}  // namespace kx::cli
