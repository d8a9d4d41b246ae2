/*
 * Puts the host's questions to the user on the terminal, and draws progress as a bar on standard
 * error. Ask, Browse and RunDialog first clear the bar, and once the command is stopped they
 * return without asking, as if cancelled. What is typed comes through ReadLine, which a stop ends,
 * and a missing line counts as a cancel. With always_agree the first button or OK is taken
 * instead, up to a limit counted in times_agreed_ by message or title.
 */
#include "standin/apps/host/terminal.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>

namespace standin {
namespace {

constexpr int kMostTimesToAgree = 3;
constexpr std::int64_t kBarWidth = 24;

// Buttons count from 1, so Cancel is 2 after OK, and 3 after Yes and No. Other sets are answered
// as dismissed.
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

// In a label "&&" stands for "&", and a lone "&" marks the letter after it as the shortcut.
std::string Label(const std::string& text) {
  std::string label;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Steps past the ampersand and takes the next character as it is: "&Yes" gives "Yes", "R&&D"
    // gives "R&D", and a lone one at the end is dropped.
    if (text[i] == '&' && ++i == text.size()) break;
    label += text[i];
  }
  return label;
}

std::string BarOf(const ProgressState& progress) {
  if (!progress.running || progress.duration <= 0) return {};
  // A value of 50 out of 200 fills 24 * 50 / 200 = 6 places. The clamp keeps the result between 0
  // and 24, without which a string length below could be negative, and the 64-bit width keeps the
  // product from overflowing.
  const std::int64_t filled =
      kBarWidth * std::clamp(progress.value, 0, progress.duration) / progress.duration;
  return '[' + std::string(filled, '#') + std::string(kBarWidth - filled, '.') + "] " +
         progress.text;
}

}  // namespace

std::uint32_t Terminal::Ask(const Alert& alert) {
  Draw({});
  // Once stopped, an alert tells of the stop's own doing, such as a request that it cut short,
  // which reads as a lost connection. The command says what became of its work instead.
  if (stopped()) return CancelButtonOf(alert);
  std::cerr << alert.message << '\n';
  // With a single button there is nothing to choose, so neither a prompt nor an answer line is
  // printed.
  const bool has_choice = alert.buttons.size() > 1;
  if (has_choice && !always_agree && !stopped() && isatty(STDIN_FILENO)) return Prompt(alert);

  const std::uint32_t button = AnswerUnasked(alert);
  if (has_choice) {
    std::cerr << "> " << (button == 1 ? Label(alert.buttons.front()) : "(cancelled)") << '\n';
  }
  return button;
}

std::uint32_t Terminal::Prompt(const Alert& alert) {
  while (true) {
    for (std::size_t i = 0; i < alert.buttons.size(); ++i) {
      std::cerr << '[' << i + 1 << "] " << Label(alert.buttons[i]) << "  ";
    }
    std::cerr << "> ";
    const std::optional<std::string> line = ReadLine();
    if (!line || line->empty()) return CancelButtonOf(alert);
    for (std::uint32_t button = 1; button <= alert.buttons.size(); ++button) {
      // Compared as text, so "01" or "1 " makes the prompt appear again.
      if (*line == std::to_string(button)) return button;
    }
  }
}

// Byte by byte, so that nothing is read ahead of the line: a wait for it can end at any moment.
std::optional<std::string> Terminal::ReadLine() {
  std::string line;
  while (!stopped()) {
    pollfd ready[] = {{.fd = STDIN_FILENO, .events = POLLIN}, {.fd = woken, .events = POLLIN}};
    if (poll(ready, woken >= 0 ? 2 : 1, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // Looked at before the input, so that a stop wins over a key typed at the same moment.
    if (woken >= 0 && ready[1].revents) break;
    char next = 0;
    const ssize_t count = read(STDIN_FILENO, &next, 1);
    if (count < 0 && errno == EINTR) continue;
    // At the end of input a last line without a newline still counts; with nothing read there is
    // no line.
    if (count <= 0) return line.empty() ? std::nullopt : std::optional(line);
    if (next == '\n') return line;
    line += next;
  }
  return std::nullopt;
}

std::uint32_t Terminal::AnswerUnasked(const Alert& alert) {
  // The count rises only when the two conditions before it hold. A message is agreed to three
  // times and cancelled from the fourth on, so that a question that comes back after each yes does
  // not go on for ever.
  const bool agrees =
      always_agree && !stopped() && ++times_agreed_[alert.message] <= kMostTimesToAgree;
  return agrees ? 1 : CancelButtonOf(alert);
}

std::optional<std::string> Terminal::Browse(const std::string& url) {
  Draw({});
  if (stopped()) return std::nullopt;
  std::cerr << "Sign in at this address, then paste the address that it sends you on to:\n"
            << url << "\n> ";
  std::optional<std::string> line = ReadLine();
  if (!line || line->empty()) return std::nullopt;
  return line;
}

void Terminal::Show(const ProgressState& progress) {
  static const bool is_terminal = isatty(STDERR_FILENO);
  if (is_terminal) Draw(BarOf(progress));
}

void Terminal::Draw(const std::string& bar) {
  // bar_ is what stands on the line now, so an unchanged bar is not drawn again, and clearing when
  // there is no bar prints nothing.
  if (bar == bar_) return;
  bar_ = bar;
  std::cerr << "\r\x1b[K" + bar;  // Clears the line first.
}

}  // namespace standin

namespace standin {
namespace {

constexpr char kDialogHelp[] =
    "  type ITEM TEXT | check ITEM | uncheck ITEM | choose ITEM ENTRY | tick ITEM ROW |\n"
    "  untick ITEM ROW | open ROW (the list's) | ok | cancel\n";

void PrintItem(const Dialog& dialog, const DialogItem& item) {
  const std::string id = ItemIdText(item.id);
  if (item.kind == "panel") return;
  if (item.kind == "button") {
    std::cerr << "  [" << (item.id == velmora::kItemOk ? "ok" : "cancel") << "]\n";
  } else if (item.kind == "static") {
    if (!item.text.empty()) std::cerr << "  " << item.text << '\n';
  } else if (item.kind == "check") {
    std::cerr << "  " << id << " [" << (item.checked ? 'x' : ' ') << "] " << Label(item.text)
              << '\n';
  } else if (item.kind == "list") {
    const auto rows = dialog.Rows(item.id);
    // The index printed here, from 0, is the ROW that tick, untick and open take.
    for (std::size_t i = 0; i < rows.size(); ++i) {
      std::cerr << "  " << id << ' ' << i << ' ';
      if (item.check_boxes) {
        std::cerr << '[' << (item.rows[i].check_state == velmora::kRowChecked ? 'x' : ' ') << "] ";
      }
      for (const std::string& cell : rows[i]) std::cerr << cell << " | ";
      std::cerr << '\n';
    }
  } else {
    std::cerr << "  " << id << ": \"" << item.text << '"';
    if (!item.entries.empty()) {
      std::cerr << " of";
      for (const std::string& entry : item.entries) std::cerr << " \"" << entry << '"';
    }
    std::cerr << '\n';
  }
}

// Takes the first word off the text and leaves the remainder in it. Just one space after the word
// goes too, so further spaces stay part of what follows, as a text to type may begin with them.
// From "type 5 a b" two calls take "type" and "5" and leave "a b". A blank text gives an empty
// word.
std::string Word(std::string& rest) {
  const std::size_t start = rest.find_first_not_of(' ');
  if (start == std::string::npos) return rest = {};
  const std::size_t end = rest.find(' ', start);
  std::string word = rest.substr(start, end - start);
  rest = end == std::string::npos ? "" : rest.substr(end + 1);
  return word;
}

// Carries out one typed line. An unknown command, a missing list or a row that is no number
// throws, and RunDialog prints the reason and asks again.
void Carry(Dialog& dialog, std::string line) {
  const std::string command = Word(line);
  if (command == "ok" || command == "cancel") {
    return dialog.Press(command == "ok" ? velmora::kItemOk : velmora::kItemCancel);
  }
  if (command == "open") {
    for (const DialogItem* item : dialog.ShownItems()) {
      if (item->kind == "list") return dialog.DoubleClickRow(item->id, std::stoul(Word(line)));
    }
    throw std::logic_error("there is no list");
  }
  constexpr std::string_view kItemCommands[] = {"type",   "check", "uncheck",
                                                "choose", "tick",  "untick"};
  // Checked before the item is parsed, so that a mistyped command is reported as such and not as a
  // bad item.
  if (std::ranges::find(kItemCommands, command) == std::end(kItemCommands)) {
    throw std::logic_error("there is no command \"" + command + "\"");
  }
  const velmora::ItemId item = ParseItemId(Word(line));
  if (command == "type") {
    if (!dialog.Type(item, line)) std::cerr << "  (refused)\n";
  } else if (command == "check" || command == "uncheck") {
    dialog.Check(item, command == "check");
  } else if (command == "choose") {
    dialog.Choose(item, line);
  } else if (command == "tick" || command == "untick") {
    dialog.CheckRow(item, std::stoul(Word(line)), command == "tick");
  }
}

}  // namespace

// A dialog that is not closed here is left to the dialog manager, which cancels it.
void Terminal::RunDialog(Dialog& dialog) {
  Draw({});
  if (stopped()) return;
  if (always_agree) return AcceptUnasked(dialog);
  std::cerr << "== " << dialog.title() << " ==\n" << kDialogHelp;
  while (!dialog.closed()) {
    for (const DialogItem* item : dialog.ShownItems()) PrintItem(dialog, *item);
    std::cerr << dialog.title() << "> ";
    const std::optional<std::string> line = ReadLine();
    if (!line) {
      std::cerr << "(cancelled)\n";
      return;
    }
    // A terminal echoes what is typed, but input from a file or a pipe leaves no trace, so it is
    // written here to keep the output readable.
    if (!isatty(STDIN_FILENO)) std::cerr << *line << '\n';
    try {
      Carry(dialog, *line);
    } catch (const std::exception& error) {
      std::cerr << "  " << error.what() << '\n';
    }
  }
}

// The dialog is shown once, as it stands, so that what was accepted can be read afterwards. One
// whose OK is refused, or that keeps coming back, is left to the dialog manager.
void Terminal::AcceptUnasked(Dialog& dialog) {
  std::cerr << "== " << dialog.title() << " ==\n";
  for (const DialogItem* item : dialog.ShownItems()) PrintItem(dialog, *item);
  // Counted by title in the same map that alerts use by message, so a fourth dialog of one title
  // is not accepted.
  if (++times_agreed_[dialog.title()] > kMostTimesToAgree) {
    std::cerr << dialog.title() << "> (cancelled)\n";
    return;
  }
  std::cerr << dialog.title() << "> ok\n";
  dialog.Press(velmora::kItemOk);
  if (!dialog.closed()) std::cerr << "  (refused, so cancelled)\n";
}

}  // namespace standin
