/*
 * Keeps at most one request running and one waiting. A worker's result is queued back to this
 * object's thread, which hands it over and launches the waiting request; the members are touched
 * on that thread alone, so they need no lock.
 */
#include "app/LatestJob.h"

#include <exception>

#include "app/Activity.h"
#include "app/OffThread.h"

namespace kelvane {

LatestJob::LatestJob(QString failure, QObject* parent) : QObject(parent), failure_(std::move(failure)) {
  pool_.setMaxThreadCount(1);
}

LatestJob::~LatestJob() {
  Cancel();
  pool_.waitForDone();
}

void LatestJob::Start(Work work) {
  // The running request is only told to stop; the new one waits until its queued result has come
  // back.
  if (cancelled_) *cancelled_ = true;
  pending_ = std::move(work);
  if (!running_) Launch();
}

void LatestJob::Cancel() {
  if (cancelled_) *cancelled_ = true;
  pending_.reset();
}

void LatestJob::Launch() {
  Work work = std::move(*pending_);
  pending_.reset();
  running_ = true;
  // Each request has its own flag, so cancelling an old one cannot stop the next.
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  cancelled_ = cancelled;
  pool_.start([this, work = std::move(work), cancelled] {
    GiveWayToTheWindow();
    std::function<void()> deliver;
    try {
      deliver = work(*cancelled);
    } catch (...) {  // shown on the window's thread, where errors are reported
      deliver = [failure = std::current_exception()] { std::rethrow_exception(failure); };
    }
    // Queued to this object: dropped by Qt if the object is gone by then.
    QMetaObject::invokeMethod(
        this,
        [this, deliver = std::move(deliver), cancelled] {
          running_ = false;
          const bool current = !*cancelled;
          std::exception_ptr failure;
          try {
            if (current && deliver) deliver();
          } catch (...) {
            failure = std::current_exception();
          }
          // Before the rethrow, so an error does not hold up the waiting request.
          if (pending_) Launch();
          if (current) emit Delivered();
          if (failure) {
            const Activity activity(failure_);
            std::rethrow_exception(failure);
          }
        },
        Qt::QueuedConnection);
  });
}

}  // namespace kelvane
