// The thread a page's long run works on, so that the window stays
// responsive: started once, it hands its end back to the window's thread.
#pragma once

#include <QObject>
#include <functional>
#include <thread>

namespace kx::batch {

class BackgroundThread {
 public:
  BackgroundThread() = default;
  BackgroundThread(const BackgroundThread&) = delete;
  BackgroundThread& operator=(const BackgroundThread&) = delete;
  // Waits for the work; the owner asks it to stop first.
  ~BackgroundThread() { join(); }

  // Runs work on a new thread. When it returns, the thread is joined and done
  // runs on receiver's thread, unless receiver is gone by then.
  void start(QObject* receiver, std::function<void()> work, std::function<void()> done);
  // True from start until done has run (or join has returned).
  bool running() const { return thread_.joinable(); }
  // Waits for the work to return.
  void join();

 private:
  std::thread thread_;
};

}  // namespace kx::batch
