/*
 * Fills a temporary file named from path and the process id, then renames it over path only when
 * the sink closed cleanly; otherwise removes it and reports an errno.
 */
#include "search/run/export_file.h"

#include <cerrno>

#include "platform/native_file.h"
#include "search/run/file_sink.h"

namespace kx {

ExportOutcome writeExportFile(const std::string& path, const std::function<void(ResultSink&)>& fill) {
  const std::string temp = path + ".part" + std::to_string(currentProcessId());
  ExportOutcome outcome;
  FileSink sink;
  if (!sink.open(temp)) {
    outcome.error = sink.errorNumber();
    return outcome;
  }
  fill(sink);
  const bool written = sink.close();
  outcome.rows = sink.written();
  if (written && renameReplacing(temp, path)) return outcome;
  // A failed rename reports errno, or EIO when errno is 0; a failed write or close reports the
  // sink's first error.
  outcome.error = written ? (errno ? errno : EIO) : sink.errorNumber();
  removeFile(temp);
  return outcome;
}

}  // namespace kx
