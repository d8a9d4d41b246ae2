#include "standin/apps/host/terminal.h"

#include <unistd.h>

#include <algorithm>
#include <iostream>

namespace standin {
namespace {

constexpr int kMostTimesToAgree = 3;
constexpr std::int64_t kBarWidth = 24;

std::uint32_t CancelButtonOf(const Alert& alert) {
  switch (alert.button_set) {
    case velmora::AlertButtons::kOkCancel:
      return 2;
    case velmora::AlertButtons::kYesNoCancel:
      return 3;
    default:
      return kAlertDismissed;
  }
}

// In a button's text "&&" stands for "&".
std::string Label(std::string text) {
  if (const std::size_t at = text.find("&&"); at != std::string::npos) text.erase(at, 1);
  return text;
}

std::uint32_t Prompt(const Alert& alert) {
  while (true) {
    for (std::size_t i = 0; i < alert.buttons.size(); ++i) {
      std::cerr << '[' << i + 1 << "] " << Label(alert.buttons[i]) << "  ";
    }
    std::cerr << "> ";
    std::string line;
    if (!std::getline(std::cin, line) || line.empty()) return CancelButtonOf(alert);
    for (std::uint32_t button = 1; button <= alert.buttons.size(); ++button) {
      if (line == std::to_string(button)) return button;
    }
  }
}

std::string BarOf(const ProgressState& progress) {
  if (!progress.running || progress.duration <= 0) return {};
  const std::int64_t filled =
      kBarWidth * std::clamp(progress.value, 0, progress.duration) / progress.duration;
  return '[' + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "] " +
         progress.text;
}

}  // namespace

std::uint32_t Terminal::Ask(const Alert& alert) {
  Draw({});
  std::cerr << alert.message << '\n';
  const bool has_choice = alert.buttons.size() > 1;
  if (has_choice && !always_agree && isatty(STDIN_FILENO)) return Prompt(alert);

  const std::uint32_t button = AnswerUnasked(alert);
  if (has_choice) {
    std::cerr << "> " << (button == 1 ? Label(alert.buttons.front()) : "(cancelled)") << '\n';
  }
  return button;
}

std::uint32_t Terminal::AnswerUnasked(const Alert& alert) {
  const bool agrees = always_agree && ++times_agreed_[alert.message] <= kMostTimesToAgree;
  return agrees ? 1 : CancelButtonOf(alert);
}

std::optional<std::string> Terminal::Browse(const std::string& url) {
  Draw({});
  std::cerr << "Sign in at this address, then paste the address that it sends you on to:\n"
            << url << "\n> ";
  std::string line;
  if (!std::getline(std::cin, line) || line.empty()) return std::nullopt;
  return line;
}

void Terminal::Show(const ProgressState& progress) {
  static const bool is_terminal = isatty(STDERR_FILENO);
  if (is_terminal) Draw(BarOf(progress));
}

void Terminal::Draw(const std::string& bar) {
  if (bar == bar_) return;
  bar_ = bar;
  std::cerr << "\r\x1b[K" + bar;  // Clears the line first.
}

}  // namespace standin
