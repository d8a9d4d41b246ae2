#include "standin/host/dialogs/layout.h"

#include <cctype>
#include <charconv>
#include <set>
#include <sstream>

namespace standin {
namespace {

const std::set<std::string, std::less<>> kKindsWithId = {"static",    "edit", "check", "popup",
                                                         "textpopup", "list", "panel", "button"};

// Splits at blanks, keeping a quoted text whole, with its quotes.
std::vector<std::string> Tokens(const std::string& line, int number) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    std::size_t end = i;
    if (line[i] == '"') {
      end = line.find('"', i + 1);
      if (end == std::string::npos) {
        throw LayoutError("line " + std::to_string(number) + ": a text is not closed");
      }
      ++end;
    } else {
      while (end < line.size() && !std::isspace(static_cast<unsigned char>(line[end]))) ++end;
    }
    tokens.push_back(line.substr(i, end - i));
    i = end;
  }
  return tokens;
}

}  // namespace

std::string ItemIdText(velmora::ItemId id) {
  if (id < 0x01000000) return std::to_string(id);
  return {char(id >> 24), char(id >> 16 & 0xFF), char(id >> 8 & 0xFF), char(id & 0xFF)};
}

velmora::ItemId ParseItemId(std::string_view text) {
  velmora::ItemId id = 0;
  if (text.size() == 4 && !std::isdigit(static_cast<unsigned char>(text[0]))) {
    for (const char c : text) id = id << 8 | static_cast<unsigned char>(c);
    return id;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), id);
  if (error != std::errc() || end != text.data() + text.size() || id == 0) {
    throw LayoutError("no item id: " + std::string(text));
  }
  return id;
}

Layout ParseLayout(std::string_view text) {
  Layout layout;
  std::istringstream lines{std::string(text)};
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    const std::vector<std::string> tokens = Tokens(line, number);
    if (tokens.empty() || tokens[0].starts_with('#')) continue;

    const std::string& kind = tokens[0];
    std::size_t next = 1;
    if (kind == "dialog") {
      if (tokens.size() != 2 || !tokens[1].starts_with('"')) {
        throw LayoutError("line " + std::to_string(number) + ": a dialog has one title");
      }
      layout.title = tokens[1].substr(1, tokens[1].size() - 2);
      continue;
    }
    if (kind == "separator") continue;

    LayoutItem item{.kind = kind};
    if (kind == "buttons") {
      item.kind = "button";
    } else if (kKindsWithId.contains(kind) && next < tokens.size()) {
      item.id = ParseItemId(tokens[next++]);
    } else {
      throw LayoutError("line " + std::to_string(number) + ": unknown kind " + kind);
    }
    for (; next < tokens.size(); ++next) {
      const std::string& token = tokens[next];
      if (token.starts_with('"')) {
        item.text = token.substr(1, token.size() - 2);
      } else if (const std::size_t equals = token.find('='); equals != std::string::npos) {
        item.attributes[token.substr(0, equals)] = token.substr(equals + 1);
      } else {
        item.attributes[token] = "";
      }
    }
    if (const auto in = item.attributes.find("in"); in != item.attributes.end()) {
      item.parent = in->second;
    }

    if (kind == "buttons") {
      LayoutItem cancel = item;
      item.id = velmora::kItemOk;
      cancel.id = velmora::kItemCancel;
      layout.items.push_back(std::move(item));
      layout.items.push_back(std::move(cancel));
    } else {
      layout.items.push_back(std::move(item));
    }
  }
  return layout;
}

}  // namespace standin
