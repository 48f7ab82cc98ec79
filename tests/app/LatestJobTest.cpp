/*
 * Checks how a LatestJob runs work off its owner's thread and brings the result back. Work is
 * given a cancelled flag and either throws or returns a function, which the job then runs as the
 * delivery. The tests start work, turn the event loop through WaitUntilIdle until the job is no
 * longer busy, and then read what the deliveries left in local variables.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>
#include <atomic>
#include <new>
#include <stdexcept>
#include <vector>

#include "app/KelvaneApplication.h"
#include "app/LatestJob.h"

namespace kelvane {
namespace {

// A request that waits until released, then reports its number.
LatestJob::Work Request(int number, std::vector<int>& delivered, std::atomic<bool>* release = nullptr) {
  // The wait also ends on cancelled, so a request that is never released cannot hold up the job's
  // end. A null release means no wait at all.
  return [number, &delivered, release](const std::atomic<bool>& cancelled) -> std::function<void()> {
    while (release && !*release && !cancelled) QThread::msleep(1);
    return [number, &delivered] { delivered.push_back(number); };
  };
}

// Deliveries need this thread's event loop, so sleeping alone would never let the job finish. The
// limit is 5000 turns of at least 1 ms, so a stuck job fails after five seconds or more instead of
// hanging.
void WaitUntilIdle(LatestJob& job) {
  for (int i = 0; i < 5000 && job.Busy(); ++i) {
    QCoreApplication::processEvents();
    QThread::msleep(1);
  }
  ASSERT_FALSE(job.Busy());
}

TEST(LatestJob, DeliversOnTheOwnersThread) {
  LatestJob job("Cannot work");
  std::vector<int> delivered;
  Qt::HANDLE deliveredOn = nullptr;
  job.Start([&](const std::atomic<bool>&) -> std::function<void()> {
    return [&] {
      delivered.push_back(1);
      deliveredOn = QThread::currentThreadId();
    };
  });
  WaitUntilIdle(job);
  EXPECT_EQ(delivered, std::vector<int>{1});
  EXPECT_EQ(deliveredOn, QThread::currentThreadId());
}

TEST(LatestJob, TheNewestRequestWins) {
  LatestJob job("Cannot work");
  QSignalSpy spy(&job, &LatestJob::Delivered);
  std::vector<int> delivered;
  std::atomic<bool> release = false;
  job.Start(Request(1, delivered, &release));  // runs, then is superseded
  job.Start(Request(2, delivered));            // waits, then is replaced before it starts
  job.Start(Request(3, delivered));
  // Set only after all three starts, so request 1 cannot finish on its own before the later ones
  // arrive.
  release = true;
  WaitUntilIdle(job);
  EXPECT_EQ(delivered, std::vector<int>{3});
  EXPECT_EQ(spy.count(), 1);
}

TEST(LatestJob, CancelDropsTheResult) {
  LatestJob job("Cannot work");
  std::vector<int> delivered;
  std::atomic<bool> release = false;
  job.Start(Request(1, delivered, &release));
  job.Cancel();
  release = true;
  WaitUntilIdle(job);
  EXPECT_TRUE(delivered.empty());
}

TEST(LatestJob, DestroyingTheOwnerWaitsForTheWorkAndDropsItsResult) {
  // Declared outside the inner scope because the work writes to them until the job's destructor
  // returns.
  std::vector<int> delivered;
  std::atomic<bool> finished = false;
  {
    LatestJob job("Cannot work");
    job.Start([&](const std::atomic<bool>& cancelled) -> std::function<void()> {
      while (!cancelled) QThread::msleep(1);
      // Reached only once the job cancels the work, so finding it true after the scope shows that
      // the destructor waited.
      finished = true;
      return [&] { delivered.push_back(1); };
    });
    QThread::msleep(5);
  }
  EXPECT_TRUE(finished);
  // Gives a delivery still in the queue its chance to run, without which the empty list would
  // prove nothing.
  QCoreApplication::processEvents();
  EXPECT_TRUE(delivered.empty());
}

// An error on the worker, or in its result, reaches the error box as the
// job's failure, and the job goes on to its next request.
TEST(LatestJob, AnErrorIsShownAsTheJobsFailureAndTheJobGoesOn) {
  auto* application = static_cast<KelvaneApplication*>(QApplication::instance());
  QStringList shown;
  const KelvaneApplication::ErrorReport previous =
      application->SetErrorReport([&](const QString& message) { shown << message; });
  LatestJob job("Cannot draw the stereonet");
  std::vector<int> delivered;
  job.Start([](const std::atomic<bool>&) -> std::function<void()> { throw std::bad_alloc(); });
  WaitUntilIdle(job);
  // Here the work succeeds and its delivery throws, the second of the two places an error can come
  // from.
  job.Start([](const std::atomic<bool>&) -> std::function<void()> {
    return [] { throw std::runtime_error("no pixels"); };
  });
  WaitUntilIdle(job);
  job.Start(Request(3, delivered));
  WaitUntilIdle(job);
  EXPECT_EQ(shown, QStringList({"Cannot draw the stereonet: Cannot allocate memory",
                                "Cannot draw the stereonet: no pixels"}));
  EXPECT_EQ(delivered, std::vector<int>{3});
  // The report set above refers to the local list, so it must not outlive this test.
  application->SetErrorReport(previous);
}

}  // namespace
}  // namespace kelvane
