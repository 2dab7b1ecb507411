#include "batch/store_build_run.h"

#include "config/keyword_counts.h"

namespace kx::batch {
namespace {

// Whether what reading a file found says it is no list at all: a NUL, or
// nothing but lines that are not text (a program, a picture, a zip).
bool notText(const ListReport& report, std::int64_t keywords) {
  for (const SkippedLine& skipped : report.unusable)
    if (skipped.bad == U'\0') return true;
  return keywords == 0 && !report.unusable.empty();
}

}  // namespace

StoreBuildRun::StoreBuildRun(std::string runDir, KeywordCategory category, BuildMode mode,
                             std::vector<ListSource> files, QObject* parent)
    : QObject(parent), runDir_(std::move(runDir)), category_(category), mode_(mode), files_(std::move(files)) {}

StoreBuildRun::~StoreBuildRun() {
  stop();
  thread_.join();
}

void StoreBuildRun::start() {
  thread_.start(this, [this] { run(); }, [this] { Q_EMIT finished(); });
}

void StoreBuildRun::stop() {
  stop_ = true;
  std::lock_guard<std::mutex> lock(buildMutex_);
  if (build_) build_->stop();
}

int StoreBuildRun::progress() const {
  // Reading the files is most of the work; writing the letter files (Add) the rest.
  const int files = static_cast<int>(files_.size());
  const int read = files > 0 ? 800 * filesRead_ / files : 800;
  std::lock_guard<std::mutex> lock(buildMutex_);
  return read + (build_ ? 200 * build_->lettersDone() / kLetterFileCount : 0);
}

void StoreBuildRun::run() {
  CategoryBuild build(runDir_, category_, mode_, storeCountsFile());
  {
    std::lock_guard<std::mutex> lock(buildMutex_);
    build_ = &build;
    if (stop_) build.stop();
  }
  outcome_.lists.resize(files_.size());
  bool readAll = build.fault().kind == BuildFault::None;
  for (std::size_t i = 0; readAll && i < files_.size() && !stop_; ++i) {
    std::int64_t keywords = 0;
    std::string error;
    const bool read = readList(
        files_[i],
        [&](std::string_view keyword, int) {
          if (stop_) return;  // the rest of the file is read through quickly
          build.add(keyword);
          ++keywords;
          keywordsRead_.fetch_add(1, std::memory_order_relaxed);
        },
        &outcome_.lists[i], &error);
    if (!read || notText(outcome_.lists[i], keywords)) {
      outcome_.badFile = static_cast<int>(i);
      outcome_.badFileError = read ? std::string() : error;
      readAll = false;
    }
    ++filesRead_;
  }
  outcome_.stopped = stop_;
  if (readAll && !stop_ && build.report().given == 0) {
    outcome_.noKeywords = true;
  } else if (readAll && !stop_) {
    outcome_.built = build.finish();
    outcome_.stopped = build.fault().kind == BuildFault::Stopped;
  }
  if (build.fault().kind != BuildFault::Stopped) outcome_.fault = build.fault();
  outcome_.report = build.report();
  std::lock_guard<std::mutex> lock(buildMutex_);
  build_ = nullptr;
}

}  // namespace kx::batch
