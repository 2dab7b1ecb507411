/*
 * Reads a letter file block by block, scans each block, and hands results to a consumer strictly
 * in block order. The work runs on the caller's thread and, once the run is long enough, on helper
 * threads too. A ring of 2 × threads slots holds the blocks in flight: claim takes a slot for
 * block next_, process reads and scans it outside the lock, and the caller hands on block handed_
 * once ready, then releases its slot. The shared counters change only under mutex_. Helpers start
 * once and serve later runs until the destructor sets quit_.
 */
#include "search/run/block_pipeline.h"

#include <chrono>

namespace kx {
namespace {

// No search reads, deciphers and scans 10 GB a second on one core, so a run
// of more bytes than that in the least shared work need not be measured.
constexpr double kFastestBytesPerMicrosecond = 10000;

}  // namespace

// One block's working state. A released slot returns to spare_ with buf and matches, which draw on
// memory_, kept for reuse; ready marks the end of process.
struct BlockPipeline::Slot {
  explicit Slot(std::pmr::memory_resource* memory) : buf(memory), matches(memory) {}

  std::uint64_t block = 0;
  BlockBuffer buf;
  std::string_view lines;
  BlockMatches matches;
  bool failed = false;
  bool ready = false;
};

int BlockPipeline::allCores() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}

// helpersDue_ starts true when even 10000 bytes per microsecond would take minSharedWork: 1 GB
// gives 100000 µs, enough for a 50000 µs minimum.
BlockPipeline::BlockPipeline(int threads, BlockScanner* scanner, std::size_t blockSize, std::uint64_t runBytes,
                             std::chrono::microseconds minSharedWork)
    : scanner_(scanner),
      blockSize_(blockSize),
      threads_(threads < 1 ? allCores() : threads),
      runBytes_(runBytes),
      minSharedTicks_(static_cast<std::clock_t>(minSharedWork.count() * CLOCKS_PER_SEC / 1000000)),
      helpersDue_(threads_ > 1 &&
                  static_cast<double>(runBytes) / kFastestBytesPerMicrosecond >= static_cast<double>(minSharedWork.count())) {
  // The scanner learns the worker count before any block is scanned.
  if (scanner_) scanner_->setWorkers(threads_);
  // Two blocks a thread keep every thread busy while the caller hands on, and
  // bound the memory whatever the file's size.
  ring_.assign(2 * static_cast<std::size_t>(threads_), nullptr);
}

BlockPipeline::~BlockPipeline() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    quit_ = true;
  }
  workReady_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

// A block may be claimed only if it exists and its ring place is free. With 8 places and handed_
// at 3, blocks up to 10 may be in flight.
bool BlockPipeline::canClaim() const { return next_ < blocks_ && next_ < handed_ + ring_.size(); }

// Called under the lock. A slot is allocated only when none is spare, and slots_ owns every slot.
BlockPipeline::Slot* BlockPipeline::claim() {
  Slot* slot;
  if (spare_.empty()) {
    slots_.push_back(std::make_unique<Slot>(&memory_));
    slot = slots_.back().get();
  } else {
    slot = spare_.back();
    spare_.pop_back();
  }
  slot->block = next_++;
  slot->ready = false;
  // canClaim guarantees this ring place is empty.
  ring_[slot->block % ring_.size()] = slot;
  ++inFlight_;
  return slot;
}

void BlockPipeline::release(std::uint64_t k) {
  Slot*& slot = ring_[k % ring_.size()];
  spare_.push_back(slot);
  slot = nullptr;
}

// Until helpers are due, projects the time left from the caller's own blocks. If 4 MB took 0.1 s
// of clock, 400 MB more would take 10 s, and helpers are due when that reaches minSharedTicks_.
// The first call only sets the starting point.
void BlockPipeline::noteCallerBlock(std::size_t bytes) {
  if (helpersDue_ || threads_ < 2) return;
  const std::clock_t now = std::clock();
  callerBytes_ += bytes;
  if (measuredFrom_ < 0) {
    measuredFrom_ = now;
    measuredFromBytes_ = callerBytes_;
    return;
  }
  const std::uint64_t measured = callerBytes_ - measuredFromBytes_;
  // Nothing is projected once the caller has covered the run's bytes.
  if (measured == 0 || callerBytes_ >= runBytes_) return;
  const double ahead = static_cast<double>(now - measuredFrom_) / static_cast<double>(measured) *
                       static_cast<double>(runBytes_ - callerBytes_);
  helpersDue_ = ahead >= static_cast<double>(minSharedTicks_);
}

// Starts helpers at most once, only when due and the current file is shared.
void BlockPipeline::startHelpersWhenDue() {
  if (!helpersDue_ || !shared_ || !helpers_.empty()) return;
  for (int i = 1; i < threads_; ++i) helpers_.emplace_back([this, i] { helperLoop(i); });
}

// Runs without the lock. Each thread passes its own cursor and worker index, which the scanner
// uses.
void BlockPipeline::process(Slot& slot, CipherFile::Cursor& cursor, int worker) {
  slot.lines = readBlock(*file_, slot.block, blockSize_, cursor, slot.buf, &slot.failed);
  slot.matches.clear();
  if (scanner_) scanner_->scan(slot.lines, slot.matches, worker);
}

// Each helper counts itself idle while it waits, so run and the caller notify only when someone
// can claim.
void BlockPipeline::helperLoop(int worker) {
  CipherFile::Cursor cursor;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    ++idleHelpers_;
    // Wakes on quit, or when this run is shared and a block can be claimed.
    workReady_.wait(lock, [this] { return quit_ || (shared_ && canClaim()); });
    --idleHelpers_;
    if (quit_) return;
    Slot* slot = claim();
    lock.unlock();
    process(*slot, cursor, worker);
    lock.lock();
    // ready and inFlight_ change under the lock so the caller's predicates see both together.
    slot->ready = true;
    --inFlight_;
    // Waking the caller costs a system call; only when it waits.
    if (callerWaiting_) blockDone_.notify_one();
  }
}

// Resets the block counters for this file. shared_ requires kMinBlocksForHelpers blocks; below
// that the caller does all the work even if helpers exist.
BlockPipeline::End BlockPipeline::run(const LetterFile& file, Consumer& consumer) {
  const std::uint64_t count = blockCount(file.length(), blockSize_);
  std::unique_lock<std::mutex> lock(mutex_);
  file_ = &file;
  next_ = handed_ = 0;
  blocks_ = count;
  shared_ = count >= kMinBlocksForHelpers;
  startHelpersWhenDue();
  // Wakes helpers left idle by an earlier run.
  if (shared_ && idleHelpers_ > 0) workReady_.notify_all();
  End end = End::Whole;
  auto nextReady = [this] {
    const Slot* slot = ring_[handed_ % ring_.size()];
    return slot && slot->ready;
  };
  while (end == End::Whole && handed_ < count) {
    if (nextReady()) {
      const Slot& slot = *ring_[handed_ % ring_.size()];
      lock.unlock();
      // Handed on without the lock so helpers keep working. This slot is not reused meanwhile,
      // since it is released only afterwards.
      if (!consumer.handOn(slot.lines, slot.matches)) {
        end = End::Stopped;
      } else if (slot.failed) {
        // A failed read ends the run once its block has been handed on.
        end = End::ReadError;
      }
      lock.lock();
      release(handed_++);
      // A slot came free: one idle helper can claim the block that goes in it.
      if (shared_ && idleHelpers_ > 0 && canClaim()) workReady_.notify_one();
    } else if (canClaim()) {
      // The caller reads and scans too rather than wait.
      Slot* slot = claim();
      lock.unlock();
      // The caller scans as worker 0 with its own cursor.
      process(*slot, callerCursor_, 0);
      lock.lock();
      slot->ready = true;
      --inFlight_;
      noteCallerBlock(slot->lines.size());
      startHelpersWhenDue();
    } else {
      callerWaiting_ = true;
      // Waits at most 10 ms, so consumer.waiting can end the run even when no block finishes.
      const bool ready = blockDone_.wait_for(lock, std::chrono::milliseconds(10), nextReady);
      callerWaiting_ = false;
      if (!ready) {
        lock.unlock();
        if (!consumer.waiting()) end = End::Stopped;
        lock.lock();
      }
    }
  }
  // No new claims; blocks in flight finish before file may go away.
  blocks_ = 0;
  callerWaiting_ = true;
  // Helpers may still be reading file_ for blocks they claimed.
  blockDone_.wait(lock, [this] { return inFlight_ == 0; });
  callerWaiting_ = false;
  // Claimed blocks never handed on are released, so every slot is spare for the next run.
  for (; handed_ < next_; ++handed_) release(handed_);
  file_ = nullptr;
  return end;
}

}  // namespace kx
