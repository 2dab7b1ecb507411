// One build of a category of the store on a thread of its own, so the window
// stays responsive: it reads the keyword files in turn into a CategoryBuild,
// which puts the new category in place only when it is whole, and says when
// it is done.
#pragma once

#include <QObject>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "batch/background_thread.h"
#include "search/store/category_build.h"
#include "sheet/list_reader.h"

namespace kx::batch {

// How a build ended; the store is changed only when built is true.
struct BuildOutcome {
  bool built = false;
  bool stopped = false;
  BuildFault fault;          // of the store, when it failed there
  int badFile = -1;          // the file that could not be read, or -1
  std::string badFileError;  // why, in the reader's words; empty: not text (a program, a picture...)
  bool noKeywords = false;   // the files held no keyword: nothing was built
  std::vector<ListReport> lists;  // what reading each file found, as far as it got
  BuildReport report;
};

class StoreBuildRun : public QObject {
  Q_OBJECT

 public:
  StoreBuildRun(std::string runDir, KeywordCategory category, BuildMode mode, std::vector<ListSource> files,
                QObject* parent = nullptr);
  // Stops the build (leaving the store as it was) and waits for its thread.
  ~StoreBuildRun() override;

  // Starts the thread; finished() follows on the caller's thread.
  void start();
  // Asks the build to stop; it ends at its next keyword or letter file.
  void stop();
  bool running() const { return thread_.running(); }

  // Safe while it runs: how far it is, 0..1000, and the keywords read so far.
  int progress() const;
  std::int64_t keywordsRead() const { return keywordsRead_; }

  // After finished().
  const BuildOutcome& outcome() const { return outcome_; }
  BuildMode mode() const { return mode_; }
  KeywordCategory category() const { return category_; }

 Q_SIGNALS:
  void finished();

 private:
  void run();

  const std::string runDir_;
  const KeywordCategory category_;
  const BuildMode mode_;
  const std::vector<ListSource> files_;
  mutable std::mutex buildMutex_;
  CategoryBuild* build_ = nullptr;  // the thread's build while it lives, under buildMutex_
  std::atomic<bool> stop_{false};
  std::atomic<int> filesRead_{0};
  std::atomic<std::int64_t> keywordsRead_{0};
  BuildOutcome outcome_;
  BackgroundThread thread_;  // last: it ends before what the run uses
};

}  // namespace kx::batch
