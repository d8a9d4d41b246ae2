// Zero-terminated strings in buffers of a fixed size. Nothing here raises or overruns a buffer.

#pragma once

#include <cstddef>
#include <string_view>

namespace cirrolink {

// Is told of a bad argument, or of a string that did not fit.
using StringErrorReporter = void (*)(std::u16string_view message, std::u16string_view function);
inline void EmptyRoutine(std::u16string_view, std::u16string_view) {}

// A bad argument answers -1 and empties a destination that has room. A source that does not fit is
// cut short and reported, and still answers 0.
int QBstrncpy_safe(char* destination, std::size_t size, const char* source, std::size_t count,
                   StringErrorReporter report = EmptyRoutine);
int QBstrcpy_safe(char* destination, std::size_t size, const char* source,
                  StringErrorReporter report = EmptyRoutine);
int QBstrcat_safe(char* destination, std::size_t size, const char* source,
                  StringErrorReporter report = EmptyRoutine);

// The length in bytes, or `max_size` when the string does not end before that. The first takes
// either kind of host string, the second a 16-bit one.
std::size_t QBstrnlen_safe(const char* text, std::size_t max_size,
                           StringErrorReporter report = EmptyRoutine);
std::size_t miUCSStrlen_safe(const char* text, std::size_t max_size,
                             StringErrorReporter report = EmptyRoutine);

// As printf. Answers the number of characters written; -1 when they do not fit, or on any error.
int FormatToBuffer(char* buffer, std::size_t size, const char* format, ...);

}  // namespace cirrolink
