#pragma once
// The dialog seam scripted for tests: answers are queued beforehand, every
// message and error shown is recorded. An unexpected question fails the test.

#include <gtest/gtest.h>

#include <QStringList>
#include <deque>

#include "app/UserDialogs.h"

namespace kelvane {

class FakeDialogs : public UserDialogs {
 public:
  // A person who cancels the dialog.
  static inline const QString Cancel;
  std::deque<QString> openAnswers;
  std::deque<QString> saveAnswers;
  std::deque<QString> exportAnswers;
  std::deque<QString> exportDataAnswers;
  std::deque<QString> resultsAnswers;
  QStringList messages;
  QStringList errors;

  std::optional<QString> ChooseFileToOpen() override { return Next(openAnswers); }
  std::optional<QString> ChooseFileToSave() override { return Next(saveAnswers); }
  std::optional<QString> ChooseFileToExport() override { return Next(exportAnswers); }
  std::optional<QString> ChooseFileToExportData() override { return Next(exportDataAnswers); }
  std::optional<QString> ChooseFileToExportResults() override { return Next(resultsAnswers); }
  void ShowMessage(const QString& message) override { messages << message; }
  void ShowError(const QString& message) override { errors << message; }

 private:
  static std::optional<QString> Next(std::deque<QString>& answers) {
    if (answers.empty()) {
      ADD_FAILURE() << "a dialog was shown that the test did not expect";
      return std::nullopt;
    }
    const QString answer = answers.front();
    answers.pop_front();
    if (answer.isNull()) return std::nullopt;
    return answer;
  }
};

}  // namespace kelvane
