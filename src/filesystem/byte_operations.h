// Reading and writing an open document. Nothing is buffered: each call goes straight to the
// working copy.

#pragma once

#include <cstdint>

#include "velmora/file_system.h"

namespace cirrolink {

// Both answer the number of bytes moved, which may be fewer than asked for. `error` may be null; it
// gets -1 for a null argument, and when the open mode does not allow the call.
std::int64_t ReadBytes(void* buffer, std::uint64_t item_size, std::uint64_t item_count,
                       velmora::FileSysFile file, velmora::ErrorCode* error) noexcept;
std::int64_t WriteBytes(const void* bytes, std::uint64_t item_size, std::uint64_t item_count,
                        velmora::FileSysFile file, velmora::ErrorCode* error) noexcept;

velmora::ErrorCode GetPositionLimit(std::int64_t* limit) noexcept;

// The rest raise what the host raises, and -1 for a null argument.

// To the local disk only.
void FlushFile(velmora::FileSysFile file);

void SetPosition(velmora::FileSysFile file, std::uint32_t position);
void GetPosition(velmora::FileSysFile file, std::uint32_t* position);
void SetEndOfFile(velmora::FileSysFile file, std::uint32_t size);
void GetEndOfFile(velmora::FileSysFile file, std::uint32_t* size);

void SetPosition64(velmora::FileSysFile file, std::int64_t position);
void GetPosition64(velmora::FileSysFile file, std::int64_t* position);
void SetEndOfFile64(velmora::FileSysFile file, std::int64_t size);
void GetEndOfFile64(velmora::FileSysFile file, std::int64_t* size);

}  // namespace cirrolink
