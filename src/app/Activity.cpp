#include "app/Activity.h"

#include <exception>

#include "app/ByteText.h"

namespace kelvane {

namespace {
// Activities run on the window's thread alone, one inside another.
struct Activities {
  int running = 0;
  QString failed;  // the innermost activity an error left, until its sentence is made
};

Activities& Current() {
  static Activities activities;
  return activities;
}
}  // namespace

Activity::Activity(QString failure) : failure_(std::move(failure)), uncaught_(std::uncaught_exceptions()) {
  if (Current().running++ == 0) Current().failed.clear();  // what an earlier command left is no longer news
}

Activity Activity::Writing(const QString& path) {
  return Activity(CannotWriteMessage(BytesFromPath(path)));
}

Activity::~Activity() {
  --Current().running;
  if (std::uncaught_exceptions() > uncaught_ && Current().failed.isEmpty()) Current().failed = failure_;
}

QString Activity::FailureSentence(const QString& reason) {
  const QString start = Current().failed.isEmpty() ? QStringLiteral("Kelvane could not finish the command")
                                                   : Current().failed;
  Current().failed.clear();
  return start + ": " + reason;
}

}  // namespace kelvane
