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
  std::deque<QString> fieldBookAnswers;
  std::deque<UnsavedEdits> unsavedAnswers;
  std::deque<SaveWithErrors> errorSaveAnswers;
  std::deque<bool> replaceAnswers;
  std::deque<bool> recoverAnswers;
  std::deque<std::optional<double>> misfitLimitAnswers;
  std::deque<QString> findAnswers;
  std::deque<QString> exportDataAnswers;
  std::deque<QString> resultsAnswers;
  std::deque<std::optional<ColumnChoice>> columnAnswers;
  QStringList proposedFieldBooks;  // what each Save Field Book As... offered first
  QStringList messages;
  QStringList errors;
  QStringList questions;  // every question asked, in order, with what it named

  std::optional<QString> ChooseFileToOpen() override { return Next(openAnswers); }
  std::optional<QString> ChooseFileToSave() override { return Next(saveAnswers); }
  std::optional<QString> ChooseFileToExport() override { return Next(exportAnswers); }
  std::optional<QString> ChooseFileToExportData() override { return Next(exportDataAnswers); }
  std::optional<QString> ChooseFileToExportResults() override { return Next(resultsAnswers); }
  void ShowMessage(const QString& message) override { messages << message; }
  void ShowError(const QString& message) override { errors << message; }
  std::optional<QString> ChooseFieldBookToSave(const QString& proposed) override {
    proposedFieldBooks << proposed;
    return Next(fieldBookAnswers);
  }
  std::optional<ColumnChoice> ChooseColumns(const QStringList& header, const QString& missing) override {
    questions << "columns " + header.join('|') + " for " + missing;
    return Answer(columnAnswers, std::optional<ColumnChoice>());
  }
  UnsavedEdits AskAboutUnsavedEdits(const QString& name) override {
    questions << "unsaved " + name;
    return Answer(unsavedAnswers, UnsavedEdits::Cancel);
  }
  SaveWithErrors AskToSaveWithErrors(int withErrors, int unread) override {
    questions << QStringLiteral("errors %1 %2").arg(withErrors).arg(unread);
    return Answer(errorSaveAnswers, SaveWithErrors::Cancel);
  }
  bool AskToReplaceFieldBook(const QString& name) override {
    questions << "replace " + name;
    return Answer(replaceAnswers, false);
  }
  bool AskToRecover(const QString& name) override {
    questions << "recover " + name;
    return Answer(recoverAnswers, false);
  }
  std::optional<double> AskMisfitLimit(double) override { return Answer(misfitLimitAnswers, std::optional<double>()); }
  std::optional<QString> AskTextToFind() override { return Next(findAnswers); }

 private:
  template <typename T>
  static T Answer(std::deque<T>& answers, T cancel) {
    if (answers.empty()) {
      ADD_FAILURE() << "a question was asked that the test did not expect";
      return cancel;
    }
    T answer = answers.front();
    answers.pop_front();
    return answer;
  }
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
