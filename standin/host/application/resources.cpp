/*
 * Reads a module's string dictionary and serves lookups in it. GetLocalizedString goes through
 * DictionaryOf, which on a module's first use finds the resource, parses it and keeps the result
 * until ForgetModule.
 */
#include "standin/host/application/resources.h"

#include <sstream>

#include "standin/host/os.h"

namespace standin {
namespace {

using velmora::ModuleHandle;

// An escaped character other than r or n stands for itself, and a lone backslash at the end is
// kept. Both characters are taken at once, so two backslashes and an n give a backslash and an n,
// not a line break.
std::string Unescape(std::string_view quoted) {
  std::string text;
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    char c = quoted[i];
    if (c == '\\' && i + 1 < quoted.size()) {
      c = quoted[++i];
      if (c == 'r') c = '\r';
      if (c == 'n') c = '\n';
    }
    text += c;
  }
  return text;
}

}  // namespace

Dictionary ParseDictionary(std::string_view text) {
  Dictionary dictionary;
  std::istringstream lines{std::string(text)};
  for (std::string line; std::getline(lines, line);) {
    const std::size_t open = line.find('"');
    const std::size_t close = line.rfind('"');
    // Equal positions mean no quote or just one. In Yes="Say \"hi\"" the outermost quotes enclose
    // the value, so the key is Yes and the value, once unescaped, is Say "hi".
    if (line.starts_with('#') || open == close) continue;
    dictionary[line.substr(0, line.find_first_of(" ="))] =
        Unescape(line.substr(open + 1, close - open - 1));
  }
  return dictionary;
}

Resources::Resources(Runtime& runtime, Texts& texts) {
  runtime.Bind<&velmora::UITCORETable::GetResourceContext>(Raises{}, [this] { return context_; });
  runtime.Bind<&velmora::UITCORETable::SetResourceContext>(
      NeverFails{}, [this](ModuleHandle module) { context_ = module; });
  runtime.Bind<&velmora::WinPrivateTable::LoadLocalizedModule>(
      Answers{nullptr},
      [this](ModuleHandle, std::int32_t, std::int32_t, std::int32_t) { return localized_module; });
  runtime.Bind<&velmora::VelmViewUserInterfaceTable::GetLocalizedString>(
      Answers{false}, [this, &texts](ModuleHandle module, const char* key, velmora::HostText text) {
        const Dictionary& dictionary = DictionaryOf(module);
        const auto found = dictionary.find(key);
        if (found == dictionary.end()) return false;
        texts.Get(text) = found->second;
        return true;
      });
}

const Dictionary& Resources::DictionaryOf(ModuleHandle module) {
  const auto [entry, is_new] = dictionaries_.try_emplace(module);
  // A module without a dictionary keeps an empty one, so it is not searched again.
  if (is_new) {
    const auto resource = os::FindResource(module, velmora::kResourceTypeDictionary,
                                           velmora::kDictionaryResourceName);
    entry->second = ParseDictionary(resource.value_or(""));
  }
  return entry->second;
}

}  // namespace standin
