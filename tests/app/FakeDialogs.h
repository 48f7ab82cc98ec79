/*
 * Lets the window's code run through its dialogs without waiting for a person. Each kind of
 * question takes the front of its own deque, so answers of one kind are used in the order they
 * were pushed, whatever other kinds are asked in between. A test pushes answers, triggers an
 * action, then compares the recorded lists, which grow until the test clears them. A question with
 * an empty deque is answered as cancelled or declined, so the calling code can still finish.
 */
#pragma once
// The dialog seam scripted for tests: answers are queued beforehand, every
// message and error shown is recorded. An unexpected question fails the test.

#include <gtest/gtest.h>

#include <QStringList>
#include <deque>
#include <ostream>

#include "app/UserDialogs.h"

// Texts in failure messages as texts, not as lists of bytes.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
// Stays in the global namespace with Qt's types, where GoogleTest finds it by argument-dependent
// lookup; a list of a and b prints as { "a" "b" }.
inline void PrintTo(const QStringList& texts, std::ostream* out) {
  *out << '{';
  for (const QString& text : texts) *out << " \"" << text.toStdString() << '"';
  *out << " }";
}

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
  std::deque<ChangedOnDisk> changedAnswers;
  std::deque<TableOrFieldBook> tableOrBookAnswers;
  // An element of `std::nullopt` is a scripted cancel, whereas an empty deque means the question
  // was not expected at all.
  std::deque<std::optional<double>> misfitLimitAnswers;
  std::deque<QString> findAnswers;
  std::deque<QString> exportDataAnswers;
  std::deque<QString> resultsAnswers;
  std::deque<std::optional<ColumnChoice>> columnAnswers;
  QStringList proposedFieldBooks;  // what each Save Field Book As... offered first
  QStringList messages;
  QStringList details;  // of each message, empty where it has none
  QStringList errors;
  QStringList proposedExports;  // what each Export Data dialog offered
  QStringList questions;  // every question asked, in order, with what it named

  std::optional<QString> ChooseFileToOpen() override { return Next(openAnswers); }
  std::optional<QString> ChooseFileToSave() override { return Next(saveAnswers); }
  std::optional<QString> ChooseFileToExport() override { return Next(exportAnswers); }
  std::optional<QString> ChooseFileToExportData(const QString& proposed) override {
    proposedExports << proposed;
    return Next(exportDataAnswers);
  }
  std::optional<QString> ChooseFileToExportResults() override { return Next(resultsAnswers); }
  // Goes through `ShowReport` so that `messages` and `details` stay equally long and an index fits
  // both.
  void ShowMessage(const QString& message) override { ShowReport(message, {}); }
  void ShowReport(const QString& message, const QString& detail) override {
    messages << message;
    details << detail;
  }
  void ShowError(const QString& message) override { errors << message; }
  std::optional<QString> ChooseFieldBookToSave(const QString& proposed) override {
    proposedFieldBooks << proposed;
    return Next(fieldBookAnswers);
  }
  std::optional<ColumnChoice> ChooseColumns(const QStringList& header, const QString& missing) override {
    questions << "columns " + header.join('|') + " for " + missing;
    // The fallback is spelled out as an optional because `T` is deduced from both arguments, and a
    // bare `std::nullopt` would not match the deque.
    return Answer(columnAnswers, std::optional<ColumnChoice>());
  }
  UnsavedEdits AskAboutUnsavedEdits(const QString& name) override {
    questions << "unsaved " + name;
    return Answer(unsavedAnswers, UnsavedEdits::Cancel);
  }
  SaveWithErrors AskToSaveWithErrors(int withErrors, int unread) override {
    // With 3 records in error and 2 unread this records "errors 3 2".
    questions << QStringLiteral("errors %1 %2").arg(withErrors).arg(unread);
    return Answer(errorSaveAnswers, SaveWithErrors::Cancel);
  }
  bool AskToReplaceFieldBook(const QString& name) override {
    questions << "replace " + name;
    return Answer(replaceAnswers, false);
  }
  bool AskToRecover(const QString& path, bool asNewBook) override {
    questions << (asNewBook ? "recover as new " : "recover ") + path;
    return Answer(recoverAnswers, false);
  }
  ChangedOnDisk AskAboutChangedFile(const QString& name) override {
    questions << "changed " + name;
    return Answer(changedAnswers, ChangedOnDisk::Cancel);
  }
  TableOrFieldBook AskTableOrFieldBook(const QString& name) override {
    questions << "table or book " + name;
    return Answer(tableOrBookAnswers, TableOrFieldBook::Cancel);
  }
  // Ignores the limit it is offered and adds nothing to `questions`; a test sees just the effect
  // of the answer.
  std::optional<double> AskMisfitLimit(double) override { return Answer(misfitLimitAnswers, std::optional<double>()); }
  std::optional<QString> AskTextToFind() override { return Next(findAnswers); }

 private:
  template <typename T>
  static T Answer(std::deque<T>& answers, T cancel) {
    if (answers.empty()) {
      // ADD_FAILURE marks the test as failed without returning, which a function with a result
      // needs; the fatal ASSERT macros work only in void functions.
      ADD_FAILURE() << "a question was asked that the test did not expect";
      return cancel;
    }
    // Copied before the pop, which destroys the element that `front` refers to.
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
    // Tests for null, not for empty: `Cancel` is null and becomes no answer, while an answer of ""
    // is passed on as text.
    if (answer.isNull()) return std::nullopt;
    return answer;
  }
};

}  // namespace kelvane
