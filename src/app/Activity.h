#pragma once
// What the program is doing for the person, so that an error escaping it
// reaches the error box as a sentence naming it ("Cannot write the file
// k.xlsx: No space left on device") rather than as the error's bare text.
// A command makes one for as long as it runs, on the window's thread.

#include <QString>

namespace kelvane {

class Activity {
 public:
  // `failure` begins the sentence: "Cannot write the file k.xlsx".
  explicit Activity(QString failure);
  // Writing the file at `path`, named as every failed save names it.
  static Activity Writing(const QString& path);
  ~Activity();
  Activity(const Activity&) = delete;
  Activity& operator=(const Activity&) = delete;

  // The sentence for an error that has just escaped, ending in its `reason`:
  // begun by the innermost activity the error left, else as a command's failure.
  static QString FailureSentence(const QString& reason);

 private:
  QString failure_;
  int uncaught_;  // errors already on their way when the activity began
};

}  // namespace kelvane
