#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "standin/host/application/alerts.h"
#include "standin/host/application/progress.h"
#include "standin/host/dialogs/dialogs.h"

namespace standin {

// The person in front of the program. All that is said to them goes to standard error.
class Terminal {
 public:
  // Shows the alert and answers the button pressed. With nobody to ask, it is cancelled.
  std::uint32_t Ask(const Alert& alert);
  // Shows the address of a sign-in page, and reads back the one that it has led to.
  std::optional<std::string> Browse(const std::string& url);
  // Shows the dialog as plain text and carries out the user's commands, one a line, until one
  // closes it. Without a line to read it is cancelled.
  void RunDialog(Dialog& dialog);
  // A progress bar, when standard error is a terminal.
  void Show(const ProgressState& progress);

  // Press the first button of an alert, or OK in a dialog, without asking; but cancel an alert or
  // a dialog that keeps coming back.
  bool always_agree = false;
  // Once this answers true, nothing more is asked: every question is cancelled.
  std::function<bool()> stopped = [] { return false; };
  // A file that can be read once `stopped` answers true, so that a wait for an answer ends then.
  int woken = -1;

 private:
  std::uint32_t Prompt(const Alert& alert);
  // A line of standard input without its end: nothing at the end of the input, or once stopped.
  std::optional<std::string> ReadLine();
  std::uint32_t AnswerUnasked(const Alert& alert);
  void AcceptUnasked(Dialog& dialog);
  void Draw(const std::string& bar);

  std::map<std::string, int> times_agreed_;
  std::string bar_;
};

}  // namespace standin
