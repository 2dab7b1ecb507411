#include "search/store/category_stage.h"

#include <atomic>
#include <cerrno>

#include "platform/file_util.h"
#include "platform/folder_swap.h"
#include "platform/native_file.h"

namespace kx {
namespace {

constexpr std::string_view kStageMark = ".building-";
constexpr char kLockName[] = "build.lock";

// Whether name is that of a staging folder: a category's folder, the mark, a number.
bool isStageName(std::string_view name) {
  for (auto category : {KeywordCategory::ProductWords, KeywordCategory::StoreWords}) {
    const std::string prefix = std::string(categoryFolder(category)) + std::string(kStageMark);
    if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix &&
        name.find_first_not_of("0123456789-", prefix.size()) == std::string_view::npos)
      return true;
  }
  return false;
}

// Removes the staging folders in runDir whose builds have ended without
// removing them (killed): their lock is no longer held.
void removeLeftovers(const std::string& runDir) {
  for (const std::string& name : folderEntries(runDir)) {
    if (!isStageName(name)) continue;
    const std::string folder = joinPath(runDir, name);
    NativeFile lock;
    if (!isFolder(folder) || !lock.open(joinPath(folder, kLockName), NativeFile::Access::ReadWriteHeld)) continue;
    lock.close();
    removeTree(folder);
  }
}

bool isHeld(int error) { return error == EWOULDBLOCK || error == EACCES || error == EBUSY; }

}  // namespace

CategoryStage::CategoryStage(const std::string& runDir, KeywordCategory category, CountsFile counts)
    : runDir_(runDir), category_(category), counts_(std::move(counts)) {
  if (!makeFolders(runDir)) {
    failed(BuildFault::Write, runDir);
    return;
  }
  removeLeftovers(runDir);
  static std::atomic<int> serial{0};
  folder_ = joinPath(runDir, std::string(categoryFolder(category)) + std::string(kStageMark) +
                                 std::to_string(currentProcessId()) + "-" + std::to_string(++serial));
  if (!makeFolder(folder_)) {
    failed(BuildFault::Write, folder_);
    folder_.clear();
    return;
  }
  if (!lock_.open(joinPath(folder_, kLockName), NativeFile::Access::ReadWriteHeld))
    failed(BuildFault::Write, joinPath(folder_, kLockName));
}

CategoryStage::~CategoryStage() { removeStage(); }

void CategoryStage::removeStage() {
  if (folder_.empty()) return;
  lock_.close();
  // Should a file of the old category still be held open (Windows), the
  // folder stays; the next build removes it.
  removeTree(folder_);
  folder_.clear();
}

bool CategoryStage::failed(BuildFault::Kind kind, const std::string& path) {
  fault_ = {kind, errno, path};
  return false;
}

bool CategoryStage::commit(const std::array<std::int64_t, kAllIndex + 1>& counts) {
  if (fault_.kind != BuildFault::None) return false;
  // Everything new reaches the disk before anything old is replaced.
  const std::string staged = joinPath(folder_, categoryFolder(category_));
  for (int i = 1; i <= kLetterFileCount; ++i) {
    const std::string path = letterFilePath(folder_, category_, i);
    if (!syncFile(path)) return failed(BuildFault::Write, path);
  }
  if (!syncFolder(staged)) return failed(BuildFault::Write, staged);

  // The counts file: the old one's text with this category's section rewritten.
  const std::string liveCounts = counts_.path(runDir_);
  const std::string stagedCounts = counts_.path(folder_);
  if (fileExists(liveCounts)) {
    std::string text;
    if (!readWholeFile(liveCounts, text)) return failed(BuildFault::ReadOld, liveCounts);
    NativeFile copy;
    if (!copy.open(stagedCounts, NativeFile::Access::CreateTruncate) || !copy.writeAt(0, text.data(), text.size()) ||
        !copy.close())
      return failed(BuildFault::Write, stagedCounts);
  }
  errno = 0;
  if (!counts_.write(folder_, category_, counts)) return failed(BuildFault::Write, stagedCounts);
  if (!syncFile(stagedCounts) || !syncFolder(folder_)) return failed(BuildFault::Write, stagedCounts);

  const std::string live = joinPath(runDir_, categoryFolder(category_));
  const bool hadOld = isFolder(live);
  if (!swapFolders(staged, live)) return failed(isHeld(errno) ? BuildFault::Held : BuildFault::Write, live);
  if (!renameReplacing(stagedCounts, liveCounts)) {
    const int error = errno;
    // Puts the old category back: after the swap the staging folder holds it.
    if (hadOld) swapFolders(staged, live);
    else swapFolders(live, staged);
    errno = error;
    return failed(isHeld(errno) ? BuildFault::Held : BuildFault::Write, liveCounts);
  }
  syncFolder(runDir_);  // the new names are in place; a failure to flush them changes nothing now
  removeStage();        // and the old category with it
  return true;
}

}  // namespace kx
