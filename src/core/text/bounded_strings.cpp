/*
 * Copies, joins, measures and formats C strings within a given buffer size. The copying functions
 * share Copy and Refuse: Refuse empties the destination and returns -1, while Copy cuts text that
 * is too long and still returns 0. Complaints go to an optional reporter under the called
 * function's name, so truncation shows there and not in the result.
 */
#include "core/text/bounded_strings.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

#include "core/text/host_strings.h"

namespace cirrolink {
namespace {

constexpr std::u16string_view kBadParameter = u"Bad parameter";
constexpr std::u16string_view kTooSmall = u"Destination too small";
constexpr std::u16string_view kNotTerminated = u"Destination not null terminated";
constexpr std::u16string_view kTooLong = u"String greater than maxSize";

// A reporter, with the name of the function that it reports for.
struct Complaint {
  StringErrorReporter report;
  std::u16string_view function;

  void operator()(std::u16string_view message) const {
    if (report) report(message, function);
  }
};

// A result equal to `limit` means that no terminator was found; text[limit] itself is not read.
std::size_t LengthUpTo(const char* text, std::size_t limit) {
  std::size_t length = 0;
  while (length < limit && text[length]) ++length;
  return length;
}

int Refuse(char* destination, std::size_t size, std::u16string_view reason, Complaint complain) {
  if (destination && size > 0) destination[0] = '\0';
  complain(reason);
  return -1;
}

int Copy(char* destination, std::size_t size, const char* source, std::size_t count,
         Complaint complain) {
  if (!destination || !source || size == 0) {
    return Refuse(destination, size, kBadParameter, complain);
  }
  // With size 4 and source "abcdef", a count of 10 gives length 4: "abc" and the terminator are
  // written and the cut is reported. A count of 3 gives length 3, the same text and no report.
  const std::size_t length = LengthUpTo(source, std::min(count, size));
  *std::copy_n(source, std::min(length, size - 1), destination) = '\0';
  if (length == size) complain(kTooSmall);
  return 0;
}

}  // namespace

int QBstrncpy_safe(char* destination, std::size_t size, const char* source, std::size_t count,
                   StringErrorReporter report) {
  // Nothing to write and nowhere to write it is success, not a bad parameter.
  if (!destination && size == 0 && count == 0) return 0;
  return Copy(destination, size, source, count, {report, u"QBstrncpy_safe"});
}

int QBstrcpy_safe(char* destination, std::size_t size, const char* source,
                  StringErrorReporter report) {
  return Copy(destination, size, source, size, {report, u"QBstrcpy_safe"});
}

int QBstrcat_safe(char* destination, std::size_t size, const char* source,
                  StringErrorReporter report) {
  const Complaint complain = {report, u"QBstrcat_safe"};
  if (!destination && size == 0) return 0;
  if (!destination || !source || size == 0) {
    return Refuse(destination, size, kBadParameter, complain);
  }
  const std::size_t used = LengthUpTo(destination, size);
  // Past this check at least one byte is free for the terminator. With size 8 and "abc" in place,
  // 5 bytes remain, so "defgh" is cut to "defg".
  if (used == size) return Refuse(destination, size, kNotTerminated, complain);
  return Copy(destination + used, size - used, source, size, complain);
}

std::size_t QBstrnlen_safe(const char* text, std::size_t max_size, StringErrorReporter report) {
  const Complaint complain = {report, u"QBstrnlen_safe"};
  if (!text) {
    complain(kBadParameter);
    return 0;
  }
  // The result is in bytes for either encoding. A complaint about UTF-16 text carries the other
  // function's name.
  if (max_size >= 2 && IsUtf16HostString(text)) return miUCSStrlen_safe(text, max_size, report);
  const std::size_t length = LengthUpTo(text, max_size);
  if (length == max_size) complain(kTooLong);
  return length;
}

std::size_t miUCSStrlen_safe(const char* text, std::size_t max_size, StringErrorReporter report) {
  const Complaint complain = {report, u"miUCSStrlen_safe"};
  if (!text) {
    complain(kBadParameter);
    return 0;
  }
  // Steps by whole UTF-16 units and needs both bytes zero, since the letter A already has one zero
  // byte. The bound keeps the second byte inside max_size, so an odd last byte is not looked at.
  for (std::size_t length = 0; length + 1 < max_size; length += 2) {
    if (!text[length] && !text[length + 1]) return length;
  }
  complain(kTooLong);
  return max_size;
}

int FormatToBuffer(char* buffer, std::size_t size, const char* format, ...) {
  if (!buffer || size == 0) return -1;
  // Done before the format is checked, so a null format leaves an empty string.
  buffer[0] = '\0';
  if (!format) return -1;

  std::va_list arguments;
  va_start(arguments, format);
  const int length = std::vsnprintf(buffer, size, format, arguments);
  va_end(arguments);
  // vsnprintf returns the length that the full text needs: 12345 in a buffer of 4 gives 5, so the
  // answer is -1 although "123" was written.
  return length >= 0 && static_cast<std::size_t>(length) < size ? length : -1;
}

}  // namespace cirrolink
