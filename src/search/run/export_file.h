// An export file that appears under its name only when it is whole.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "search/run/result_sink.h"

namespace kx {

struct ExportOutcome {
  std::uint64_t rows = 0;  // keywords in the file
  int error = 0;           // errno of the failure, 0 when the file is whole
};

// Writes the keywords that fill hands to its sink into path in the export
// format (see FileSink). They go to a new file beside path first, which
// replaces path only when every byte was written; on failure that file is
// removed and path is left as it was.
ExportOutcome writeExportFile(const std::string& path, const std::function<void(ResultSink&)>& fill);

}  // namespace kx
