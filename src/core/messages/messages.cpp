/*
 * Looks up the plug-in's texts through the host and fills in their placeholders. A MessageId is
 * the index of a key in MessageKeyTable; the key is looked up in the current resource context, and
 * the host's string filter, if one is set, is applied to what comes back.
 */
#include "core/messages/messages.h"

#include <algorithm>
#include <optional>

#include "core/messages/message_keys.h"
#include "host/protected.h"
#include "host/tables.h"
#include "host/text.h"

namespace cirrolink {
namespace {

constexpr std::int32_t kNoFilter = 0;
constexpr std::int32_t kFirstFilter = 4;
constexpr std::int32_t kLastFilter = 6;

std::optional<std::int32_t> string_filter;

std::int32_t StringFilter() {
  if (!string_filter) {
    const std::int32_t wanted =
        host::VelmView().ReadIntPreference("KXPrivate", "uiStringFilter", kNoFilter);
    // 4, 5 and 6 are kept; a 3 or a 7 counts as no filter.
    string_filter = wanted >= kFirstFilter && wanted <= kLastFilter ? wanted : kNoFilter;
  }
  return *string_filter;
}

}  // namespace

std::string LoadLocalizedString(MessageId id) {
  const auto index = static_cast<std::size_t>(id);
  if (index >= std::size(MessageKeyTable)) return {};
  // Must be in place before the lookup, which reads the current context; its destructor puts the
  // former one back.
  const StZOLResourceContext context;
  return LoadLocalizedStringByKey(MessageKeyTable[index]);
}

// One pass from left to right, so values that were put in are not searched again. With "%s"
// standing for "Ann", "Hi %s!" becomes "Hi Ann!". Where two placeholders match at the same spot,
// the earlier in the list wins.
std::string LoadLocalizedString(MessageId id, std::initializer_list<Substitution> substitutions) {
  const std::string pattern = LoadLocalizedString(id);
  std::string message;
  for (std::string_view rest = pattern; !rest.empty();) {
    const auto* match = std::ranges::find_if(substitutions, [&](const Substitution& candidate) {
      // An empty placeholder would match everywhere and remove nothing from `rest`, so the loop
      // would not end.
      return !candidate.placeholder.empty() && rest.starts_with(candidate.placeholder);
    });
    const bool found = match != substitutions.end();
    message += found ? match->value : rest.substr(0, 1);
    rest.remove_prefix(found ? match->placeholder.size() : 1);
  }
  return message;
}

std::string LoadLocalizedStringByKey(const char* key) {
  const host::Text text = host::MakeText();
  host::VelmViewUserInterface().GetLocalizedString(CurrentResourceContext(), key, text.get());
  if (const std::int32_t filter = StringFilter(); filter != kNoFilter) {
    host::Attempt([&] { text.ApplyFilter(filter); });
  }
  return text.ToUtf8();
}

void ForgetStringFilter() { string_filter.reset(); }

}  // namespace cirrolink
