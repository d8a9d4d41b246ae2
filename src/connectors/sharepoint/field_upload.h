#pragma once

#include <string>

#include "connectors/sharepoint/column_record.h"

namespace cirrolink {

// The body of a PATCH of a list item's fields: every editable column whose value is known or was
// edited, each as its type asks. Empty when no column is to be written.
std::string WriteFieldsJsonBody(const SPPropertyMap& columns, const SPFieldValueMap& read_values);

}  // namespace cirrolink
