/*
 * Looks the personal account label up in the localized messages at every call.
 */
#include "core/storage/storage_constants.h"

#include "core/messages/messages.h"

namespace cirrolink {

std::string TPStorageConstants::GetLocalizedLabel() const {
  return LoadLocalizedString(MessageId::kAccountLabelPersonal);
}

}  // namespace cirrolink
