#include "host/text.h"

#include "host/memory.h"
#include "host/protected.h"
#include "host/tables.h"

namespace cirrolink::host {

using velmora::TextEncoding;

bool TextView::empty() const { return !handle_ || QBExtra().IsTextEmpty(handle_); }

std::string TextView::ToUtf8() const {
  if (!handle_) return {};
  const Memory<char> bytes(Made(QBExtra().TextToNewBytes(handle_, TextEncoding::kUtf8)));
  return bytes.get();
}

std::u16string TextView::ToUtf16() const {
  if (!handle_) return {};
  const Memory<char> bytes(Made(QBExtra().TextToNewBytes(handle_, TextEncoding::kUtf16)));
  return reinterpret_cast<const char16_t*>(bytes.get());
}

void TextView::Assign(std::string_view utf8) const {
  Require(handle_);
  QBExtra().SetTextFromBytes(handle_, std::string(utf8).c_str(), TextEncoding::kUtf8);
}

void TextView::Assign(std::u16string_view utf16) const {
  Require(handle_);
  const std::u16string terminated(utf16);
  QBExtra().SetTextFromBytes(handle_, reinterpret_cast<const char*>(terminated.c_str()),
                             TextEncoding::kUtf16);
}

void TextView::Replace(const char* placeholder, std::string_view utf8) const {
  Require(handle_);
  QBExtra().ReplaceInText(handle_, placeholder, MakeText(utf8).get());
}

void TextView::ApplyFilter(std::int32_t filter) const {
  Require(handle_);
  QBExtra().ApplyStringFilter(handle_, filter);
}

void DestroyText(TextView text) noexcept { QBExtra().DestroyText(text.get()); }

Text MakeText(std::string_view utf8) {
  return Text(Made(
      utf8.empty() ? QBExtra().NewText()
                   : QBExtra().NewTextFromString(std::string(utf8).c_str(), TextEncoding::kUtf8)));
}

}  // namespace cirrolink::host
