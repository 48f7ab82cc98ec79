#include "app/OffThread.h"

#include <sys/resource.h>
#include <unistd.h>

#include <QEventLoop>
#include <exception>
#include <system_error>
#include <thread>

namespace kelvane {

void RunOffThread(const std::function<void()>& work) {
  QEventLoop loop;
  std::exception_ptr failure;
  std::thread worker;
  try {
    worker = std::thread([&] {
      GiveWayToTheWindow();
      try {
        work();
      } catch (...) {
        failure = std::current_exception();
      }
      // Queued behind whatever the work posted to this thread (its progress), so that all of it is shown first.
      QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
  } catch (const std::system_error&) {
    work();
    return;
  }
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  worker.join();
  if (failure) std::rethrow_exception(failure);
}

void GiveWayToTheWindow() {
  thread_local bool done = false;
  if (done) return;
  done = true;
  ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 5);
}

}  // namespace kelvane
