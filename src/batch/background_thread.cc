/*
 * Runs one job on a std::thread, then through a queued call on receiver joins that thread and runs
 * done on receiver's thread.
 */
#include "batch/background_thread.h"

namespace kx::batch {

void BackgroundThread::start(QObject* receiver, std::function<void()> work, std::function<void()> done) {
  thread_ = std::thread([this, receiver, work = std::move(work), done = std::move(done)] {
    work();
    QMetaObject::invokeMethod(
        receiver,
        [this, done] {
          join();
          done();
        },
        Qt::QueuedConnection);
  });
}

void BackgroundThread::join() {
  if (thread_.joinable()) thread_.join();
}

}  // namespace kx::batch
