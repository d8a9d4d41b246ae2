// Zero-terminated strings as the host has them. One that starts with the bytes FE FF goes on in
// big-endian UTF-16 up to a zero unit; any other is 8-bit. Lengths count bytes, FE FF included.

#pragma once

#include <cstdint>

#include "host/memory.h"

namespace cirrolink {

bool IsUtf16HostString(const char* text);

// 0 and null for a null string.
std::size_t StringLengthUcsAware(const char* text);
host::Memory<char> HostStrDupUcsAware(const char* text);

// The rest raise kErrorBadArgument for a null string.

// Negative, 0 or positive. Unit by unit when both are 16-bit, otherwise byte by byte.
int CompareStringsUcsAware(const char* a, const char* b);
// The same over at most `count` bytes, which must not be 0.
int CompareStringsNUcsAware(const char* a, const char* b, std::size_t count);
int CompareUtf16BeN(const char* a, const char* b, std::size_t count);

// `destination` must have room for the source and its terminator.
char* CopyStringUcsAware(char* destination, const char* source);

const char* CheckedStrStr(const char* haystack, const char* needle);
std::int32_t CheckedAtoi(const char* text);

}  // namespace cirrolink
