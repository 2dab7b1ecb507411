#include "search/store/category_build.h"

#include <algorithm>
#include <cerrno>
#include <functional>
#include <vector>

#include "platform/cipher_file.h"
#include "platform/file_util.h"
#include "platform/store_password.h"

namespace kx {
namespace {

// The letter a keyword is stored under.
int letterOf(std::string_view keyword) {
  const int letter = partitionLetter(keyword);
  return letter ? letter : placementLetter(keyword);
}

// Calls visit(line) for every line of text, without its LF and one CR
// before it, as the store's readers hand them out.
template <typename Visit>
void forEachLine(std::string_view text, Visit visit) {
  while (!text.empty()) {
    const std::size_t lf = text.find('\n');
    std::string_view line = text.substr(0, lf);
    text.remove_prefix(lf == std::string_view::npos ? text.size() : lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    visit(line);
  }
}

// The distinct lines of a letter file and of the keywords given for it:
// open addressing over views into texts that outlive it (no allocation per
// line, as a node-based set would make a million of).
class LineSet {
 public:
  explicit LineSet(std::size_t most) {
    std::size_t size = 16;
    while (size < most * 2) size <<= 1;
    slots_.resize(size);
    mask_ = size - 1;
  }
  // Adds line; false when it is there already.
  bool insert(std::string_view line) {
    for (std::size_t i = std::hash<std::string_view>()(line) & mask_;; i = (i + 1) & mask_) {
      std::string_view& slot = slots_[i];
      if (slot.data() == nullptr) {  // a line's view always points into its text, an empty line's too
        slot = line;
        return true;
      }
      if (slot == line) return false;
    }
  }

 private:
  std::vector<std::string_view> slots_;
  std::size_t mask_ = 0;
};

}  // namespace

CategoryBuild::CategoryBuild(const std::string& runDir, KeywordCategory category, BuildMode mode, CountsFile counts)
    : runDir_(runDir),
      category_(category),
      mode_(mode),
      stage_(std::make_unique<CategoryStage>(runDir, category, std::move(counts))) {
  if (stage_->fault().kind != BuildFault::None) {
    fault_ = stage_->fault();
    return;
  }
  packer_ = std::make_unique<StorePacker>(stage_->folder(), category);
  if (!packer_->ok()) fault_ = {BuildFault::Write, packer_->errorCode(), packer_->errorPath()};
}

CategoryBuild::~CategoryBuild() = default;

void CategoryBuild::add(std::string_view keyword) {
  if (stop_ || fault_.kind != BuildFault::None) return;
  ++report_.given;
  if (mode_ == BuildMode::Replace) {
    packer_->add(keyword);
    return;
  }
  std::string& pending = pending_[letterOf(keyword)];
  pending.append(keyword);
  pending.push_back('\n');
}

bool CategoryBuild::failedOld(const std::string& path, int error) {
  fault_ = {BuildFault::ReadOld, error, path};
  return false;
}

bool CategoryBuild::addNew(int index) {
  std::string old;
  const std::string path = letterFilePath(runDir_, category_, index);
  if (fileExists(path)) {
    CipherFile file;
    errno = 0;
    if (!file.open(path, storePassword())) return failedOld(path, errno);
    old.resize(file.length());
    for (std::size_t got = 0; got < old.size();) {
      const std::size_t n = file.read(old.data() + got, old.size() - got);
      if (n == 0) return failedOld(path, errno ? errno : EIO);
      got += n;
    }
  }
  const std::string& given = pending_[index];
  LineSet stored(static_cast<std::size_t>(std::count(old.begin(), old.end(), '\n') +
                                          std::count(given.begin(), given.end(), '\n')) + 1);
  std::int64_t lines = 0;
  forEachLine(old, [&](std::string_view line) {
    stored.insert(line);
    ++lines;
  });
  packer_->keep(index, old, lines);
  report_.kept += lines;
  forEachLine(given, [&](std::string_view keyword) {
    if (!stored.insert(keyword)) {
      ++report_.duplicates;
      return;
    }
    packer_->add(keyword);
    ++report_.added;
  });
  std::string().swap(pending_[index]);
  return true;
}

bool CategoryBuild::finish() {
  if (fault_.kind != BuildFault::None) return false;
  if (mode_ == BuildMode::Add) {
    for (int i = 1; i <= kLetterFileCount; ++i) {
      if (stop_) break;
      if (!addNew(i)) return false;
      ++lettersDone_;
    }
  } else {
    report_.added = report_.given;
  }
  if (stop_) {
    fault_ = {BuildFault::Stopped, 0, runDir_};
    return false;
  }
  if (!packer_->finish()) {
    fault_ = {BuildFault::Write, packer_->errorCode(), packer_->errorPath()};
    return false;
  }
  lettersDone_ = kLetterFileCount;
  report_.counts = packer_->counts();
  report_.placedByRule = packer_->placedByRule();
  report_.placedExamples = packer_->placedExamples();
  if (!stage_->commit(report_.counts)) {
    fault_ = stage_->fault();
    return false;
  }
  return true;
}

}  // namespace kx
