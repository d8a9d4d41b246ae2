// The handles, scalars and error codes that all of the host's tables share.
//
// The headers of this folder are the whole contract between a module and the host: C function
// tables and fixed-layout records, for x86-64. Every call is made on the host's thread.

#pragma once

#include <cstddef>
#include <cstdint>

namespace velmora {

using Bool16 = std::uint16_t;
using Atom = std::uint16_t;  // An interned string: equal strings give equal atoms.
using ExtensionId = std::uint64_t;
using ModuleHandle = void*;  // What the operating system's loader answered for a module.
using Routine = void (*)();  // Any function; cast back to its real type before the call.

using HostText = struct OpaqueText*;
using HostCabinet = struct OpaqueCabinet*;  // A dictionary of typed values.
using HostFileSystem = struct OpaqueFileSystem*;
using HostPath = struct OpaquePath*;  // Meaningful only to the file system that made it.
using HostFile = struct OpaqueFile*;
using HostStream = struct OpaqueStream*;

inline constexpr Atom kNoAtom = 0xFFFF;

// What an operation answers or raises. 0 is success.
using ErrorCode = std::int32_t;

inline constexpr ErrorCode kNoError = 0;
inline constexpr ErrorCode kErrorUnspecified = -1;
inline constexpr ErrorCode kErrorGeneral = 1;
inline constexpr ErrorCode kErrorNoMemory = 2;
inline constexpr ErrorCode kErrorBadArgument = 0x40000003;

inline constexpr ErrorCode kFileErrorGeneral = 0x400a0001;
inline constexpr ErrorCode kFileErrorUnsupported = 0x400a0002;
inline constexpr ErrorCode kFileErrorDiskFull = 0x400a0003;
inline constexpr ErrorCode kFileErrorIo = 0x400a0006;
inline constexpr ErrorCode kFileErrorWrite = 0x400a0008;
inline constexpr ErrorCode kFileErrorAccessDenied = 0x400a000f;
inline constexpr ErrorCode kFileErrorReadOnly = 0x400a0010;
inline constexpr ErrorCode kFileErrorNotFound = 0x400a0011;
inline constexpr ErrorCode kFileErrorNotAFolder = 0x400a0017;
inline constexpr ErrorCode kFileErrorTooLarge = 0x400a0019;
inline constexpr ErrorCode kErrorCheckOutFailed = 0x40030041;

// Codes that start with 0x3 are those the user already knows of: the host shows no alert.
inline constexpr ErrorCode kFileErrorReported = 0x300a0000;  // Or-ed with a code's low 16 bits.
inline constexpr ErrorCode kFileErrorOpenAbandoned = 0x300a0012;
inline constexpr ErrorCode kFileErrorCancelled = 0x300a0014;
inline constexpr ErrorCode kErrorInvalidSaveLocation = 0x30030041;

}  // namespace velmora
