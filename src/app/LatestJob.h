#pragma once
// Work off the window's thread where the newest request wins: typing,
// drawing the net and the analysis each own one. A request runs on a worker
// thread of its own and returns what to do with its result; that runs on
// the thread of this object (the window's), unless a newer request or a
// cancel came first, in which case the result is dropped. A request that
// has not started when a newer one arrives never runs at all. The workers
// run at a lower priority than the window's thread. An error that escapes a
// request, on the worker or in its result, reaches the window's error box as
// the job's own failure; the job goes on taking requests.

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace kelvane {

class LatestJob : public QObject {
  Q_OBJECT
 public:
  // Runs on the worker. It should look at `cancelled` now and then and
  // return early once it is set; what it returns is then dropped anyway.
  using Work = std::function<std::function<void()>(const std::atomic<bool>& cancelled)>;

  // `failure` begins the sentence an escaped error is shown with: "Cannot draw the stereonet".
  explicit LatestJob(QString failure, QObject* parent = nullptr);
  // Cancels what runs and waits for it, so no work outlives its owner.
  ~LatestJob() override;

  void Start(Work work);
  // Drops the running request's result and any waiting one.
  void Cancel();
  // A request runs or waits, and its result has not been delivered.
  bool Busy() const { return running_ || pending_.has_value(); }

 signals:
  // After a delivered result has been handled.
  void Delivered();

 private:
  void Launch();

  QString failure_;
  QThreadPool pool_;
  std::optional<Work> pending_;
  std::shared_ptr<std::atomic<bool>> cancelled_;
  bool running_ = false;
};

}  // namespace kelvane
