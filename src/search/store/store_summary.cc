/*
 * Fills a StoreSummary by checking each category's folder and, only where that folder exists, each
 * letter file. A file's raw size comes from a plain open, and it is Present or Damaged by whether
 * CipherFile opens it with the store password. A file that does not open stays Missing with 0
 * bytes.
 */
#include "search/store/store_summary.h"

#include "platform/cipher_file.h"
#include "platform/file_util.h"
#include "platform/store_password.h"

namespace kx {

StoreSummary summarizeStore(const std::string& runDir) {
  StoreSummary summary;
  for (int c = 0; c < 2; ++c) {
    const auto category = static_cast<KeywordCategory>(c);
    summary.folders[c] = isFolder(joinPath(runDir, categoryFolder(category)));
    for (int i = 1; summary.folders[c] && i <= kLetterFileCount; ++i) {
      LetterFileState& state = summary.files[c][i];
      const std::string path = letterFilePath(runDir, category, i);
      NativeFile raw;
      if (!raw.open(path, NativeFile::Access::Read)) continue;
      raw.size(state.bytes);
      raw.close();
      CipherFile file;
      state.kind = file.open(path, storePassword()) ? LetterFileState::Present : LetterFileState::Damaged;
      summary.totalBytes += state.bytes;
    }
  }
  return summary;
}

}  // namespace kx
