// The language of the host's interface. Both operations may raise.

#pragma once

#include <string>

#include "velmora/view.h"

namespace cirrolink {

std::string GetHostLanguageCode(velmora::LocaleFormat format);

// The tag ("en-US") for the host's three-letter code; empty for a code that is not known.
std::string GetLocaleTag();

}  // namespace cirrolink
