// Dialogs for widget tests: answers queued in advance, every request and message recorded.
#pragma once

#include <QString>
#include <deque>
#include <vector>

#include "app/gui/Dialogs.h"

namespace veskgen::testing {

// Instead of showing dialogs, it returns preset answers and records every text and file request so
// that tests can count and inspect them.
class FakeDialogs : public Dialogs {
 public:
  std::deque<FileChoice> fileAnswers;  // a missing answer cancels
  bool confirmAnswer = false;
  std::vector<FileRequest> requests;
  std::vector<QString> confirmations, informations, errors;

  FileChoice OpenFile(QWidget*, const FileRequest& request) override { return Next(request); }
  FileChoice SaveFile(QWidget*, const FileRequest& request) override { return Next(request); }
  // Each confirmation is recorded, and all of them get the same answer, `confirmAnswer`.
  bool Confirm(QWidget*, const QString& text) override {
    confirmations.push_back(text);
    return confirmAnswer;
  }
  void Inform(QWidget*, const QString& text) override { informations.push_back(text); }
  void ShowError(QWidget*, const QString& text) override { errors.push_back(text); }

 private:
  // The request is recorded before it is answered, so `requests` also counts the cancelled ones.
  // Answers are used in the order they were queued, and an empty queue returns a default
  // `FileChoice`.
  FileChoice Next(const FileRequest& request) {
    requests.push_back(request);
    if (fileAnswers.empty()) return {};
    FileChoice answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
  }
};

}  // namespace veskgen::testing
