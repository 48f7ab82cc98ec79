#include "app/LatestJob.h"

#include "app/OffThread.h"

namespace kelvane {

LatestJob::LatestJob(QObject* parent) : QObject(parent) { pool_.setMaxThreadCount(1); }

LatestJob::~LatestJob() {
  Cancel();
  pool_.waitForDone();
}

void LatestJob::Start(Work work) {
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
  auto cancelled = std::make_shared<std::atomic<bool>>(false);
  cancelled_ = cancelled;
  pool_.start([this, work = std::move(work), cancelled] {
    GiveWayToTheWindow();
    std::function<void()> deliver = work(*cancelled);
    // Queued to this object: dropped by Qt if the object is gone by then.
    QMetaObject::invokeMethod(
        this,
        [this, deliver = std::move(deliver), cancelled] {
          running_ = false;
          const bool current = !*cancelled;
          if (current && deliver) deliver();
          if (pending_) Launch();
          if (current) emit Delivered();
        },
        Qt::QueuedConnection);
  });
}

}  // namespace kelvane
