// The texts that the plug-in shows, in the host's interface language. Loading one may raise.

#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/messages/message_id.h"
#include "core/messages/resource_module.h"

namespace cirrolink {

struct Substitution {
  std::string_view placeholder;
  std::string_view value;
};

// Empty for a message that the dictionary lacks.
std::string LoadLocalizedString(MessageId id);

// A value is put in as it stands, even a file name that looks like another placeholder.
std::string LoadLocalizedString(MessageId id, std::initializer_list<Substitution> substitutions);

// From the dictionary of the current resource context.
std::string LoadLocalizedStringByKey(const char* key);

// The host's string filter is asked for once, and kept until this is called.
void ForgetStringFilter();

}  // namespace cirrolink
