#include "core/text/locale.h"

#include <algorithm>
#include <string_view>

#include "host/tables.h"

namespace cirrolink {
namespace {

struct Locale {
  std::string_view code;
  std::string_view tag;
};

constexpr Locale kLocales[] = {
    {"ARA", "ar-AE"}, {"BGR", "bg-BG"}, {"CHS", "zh-CN"}, {"CHT", "zh-TW"}, {"CZE", "cs-CZ"},
    {"DAN", "da-DK"}, {"DEU", "de-DE"}, {"ENG", "en-GB"}, {"ENU", "en-US"}, {"ESM", "es-MX"},
    {"ESP", "es-ES"}, {"ETI", "et-EE"}, {"FRA", "fr-FR"}, {"FRC", "fr-CA"}, {"GRE", "el-GR"},
    {"HEB", "he-IL"}, {"HRV", "hr-HR"}, {"HUN", "hu-HU"}, {"ITA", "it-IT"}, {"JPN", "ja-JP"},
    {"KOR", "ko-KR"}, {"LTH", "lt-LT"}, {"LVI", "lv-LV"}, {"MEA", "en-AE"}, {"MEH", "en-IL"},
    {"NAF", "fr-MA"}, {"NLD", "nl-NL"}, {"NOR", "nb-NO"}, {"POL", "pl-PL"}, {"PTB", "pt-BR"},
    {"PTG", "pt-PT"}, {"RUM", "ro-RO"}, {"RUS", "ru-RU"}, {"SKY", "sk-SK"}, {"SLV", "sl-SI"},
    {"SUO", "fi-FI"}, {"SVE", "sv-SE"}, {"TUR", "tr-TR"}, {"UKR", "uk-UA"},
};

}  // namespace

std::string GetHostLanguageCode(velmora::LocaleFormat format) {
  velmora::HostLocaleRecord record = {.format = format};
  host::VelmView().GetUILocale(&record);
  return {record.text, std::ranges::find(record.text, '\0')};
}

std::string GetLocaleTag() {
  const std::string code = GetHostLanguageCode(velmora::LocaleFormat::kThreeLetters);
  const Locale* found = std::ranges::find(kLocales, code, &Locale::code);
  return found == std::end(kLocales) ? std::string() : std::string(found->tag);
}

}  // namespace cirrolink
