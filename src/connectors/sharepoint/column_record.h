// The columns of a SharePoint library, and a document's values for them.

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace cirrolink {

// Stands between the values of a column that holds several.
inline constexpr std::string_view kMultiValueSeparator = ";#";

// A column's definition, with the members named as the service names them, and its current value.
struct SharePointColumnRecord {
  // "True" or "False" for a boolean, "YYYY-MM-DD HH:MM:SS" for a date.
  std::string value;

  bool required = false;
  bool readOnly = false;
  bool hidden = false;
  std::string description;
  std::string displayName;
  // "text", "number", "datetime", "choice", "boolean", "currency" or "unknown". Each of the groups
  // below belongs to one of them.
  std::string type;
  std::string defaultValue;

  bool allowMultipleLines = false;
  std::int32_t maxLength = 0;
  bool richText = false;

  double minimum = 0;
  double maximum = 0;
  std::string decimalPlaces;
  std::string numberDisplayAs;

  std::string dateTimeFormat;  // "dateOnly" for a date without a time.
  std::string dateTimeDisplayAs;

  bool allowTextEntry = false;
  std::vector<std::string> choices;
  std::string choiceDisplayAs;  // "checkBoxes" for a column that holds several choices.

  std::string currencyLocale;
};

// Both by the column's internal name.
using SPPropertyMap = std::map<std::string, SharePointColumnRecord>;
using SPFieldValueMap = std::map<std::string, std::string>;

}  // namespace cirrolink
