// kestrix-cli search --queries FILE (a list of root words) and searches with
// --exclude FILE: the store is read once for all queries.
#pragma once

#include "cli/search_options.h"
#include "search/run/result_sink.h"

namespace kx::cli {

// Runs the batch o describes (or o's one query with its exclude list) and
// returns the exit code. With into given, every keyword found goes there
// instead of to standard output; o then sets no output, count or split.
int runBatchSearch(const SearchOptions& o, ResultSink* into = nullptr);

}  // namespace kx::cli
