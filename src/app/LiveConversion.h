#pragma once
// The load sequence run again on the source view's text a short pause
// after the last edit, off the window's thread through LatestJob: typing
// never waits, and only the newest text's result is delivered.

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/LatestJob.h"
#include "document/FaultDocument.h"

namespace kelvane {

// What one conversion reads, taken on the window's thread when it starts.
struct ConversionRequest {
  std::string bytes;  // the text as the field book's file would hold it
  std::string name;   // for status panel 0
  Options options;
  // Where the text came from when another program's file gave it: its
  // problems keep that file's places on the lines not edited.
  std::shared_ptr<const ForeignOrigin> origin;
};

// A conversion's result: a document loaded from the text, or refused.
struct ConvertedText {
  FaultDocument document;
  LoadOutcome outcome;
  std::string bytes;  // what was loaded, for a refusal to report on the window's document
};

class LiveConversion : public QObject {
  Q_OBJECT
 public:
  static constexpr int PauseMilliseconds = 250;

  // `take` gives the request when the pause ends.
  LiveConversion(std::function<ConversionRequest()> take, QObject* parent = nullptr);

  // An edit: converts once edits pause.
  void EditMade();
  // Drops what waits or runs: the text is being replaced.
  void Cancel();
  // An edit waits for its pause or its conversion runs.
  bool Busy() const { return pause_.isActive() || job_.Busy(); }

 signals:
  void Converted(std::shared_ptr<kelvane::ConvertedText> result);

 private:
  void Start();

  std::function<ConversionRequest()> take_;
  QTimer pause_;
  LatestJob job_{QStringLiteral("Cannot convert the edited field book")};
};

}  // namespace kelvane
