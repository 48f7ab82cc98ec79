/*
 * Waits for a pause in typing, takes the text on the window's thread and loads it on the worker,
 * which sees only that copy.
 */
#include "app/LiveConversion.h"

namespace kelvane {

LiveConversion::LiveConversion(std::function<ConversionRequest()> take, QObject* parent)
    : QObject(parent), take_(std::move(take)) {
  pause_.setSingleShot(true);
  pause_.setInterval(PauseMilliseconds);
  connect(&pause_, &QTimer::timeout, this, &LiveConversion::Start);
}

// Starting again restarts the pause: edits at 0 and 200 ms convert at 450 ms.
void LiveConversion::EditMade() { pause_.start(); }

void LiveConversion::Cancel() {
  pause_.stop();
  job_.Cancel();
}

void LiveConversion::Start() {
  auto request = std::make_shared<ConversionRequest>(take_());
  job_.Start([this, request](const std::atomic<bool>&) -> std::function<void()> {
    auto result = std::make_shared<ConvertedText>();
    result->outcome = result->document.LoadText(request->bytes, request->name, request->options, {}, request->origin);
    // Moved only after LoadText has read them.
    result->bytes = std::move(request->bytes);
    return [this, result] { emit Converted(result); };
  });
}

}  // namespace kelvane
