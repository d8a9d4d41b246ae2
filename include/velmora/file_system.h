// The record of callbacks through which a module gives the host a file system.

#pragma once

#include "velmora/item_props.h"
#include "velmora/types.h"

namespace velmora {

using OpenMode = std::uint16_t;
inline constexpr OpenMode kOpenRead = 1;
inline constexpr OpenMode kOpenWrite = 2;
inline constexpr OpenMode kOpenCreate = 4;

// The kinds of path that can be made from two data, by the names of their atoms.
inline constexpr char kPathKindText[] = "DIPath";                         // (const char*, unused)
inline constexpr char kPathKindHostText[] = "DIPathWithQBText";           // (HostText, unused)
inline constexpr char kPathKindChild[] = "FolderPathName";                // (folder, const char*)
inline constexpr char kPathKindChildText[] = "FolderPathNameWithQBText";  // (folder, HostText)

// Both belong to the file system that made them; the host only hands them back.
using FileSysFile = struct OpaqueFileSysFile*;
using FileSysIterator = struct OpaqueFileSysIterator*;

// Paths that a callback answers go back through DisposePathName, strings through
// VelmSupport.Free. The slots named after their number are operations that no module here offers.
struct HostFileSysRecord {
  std::uint64_t size;

  ErrorCode (*OpenFile)(HostPath path, OpenMode mode, FileSysFile* file);  // May raise.
  ErrorCode (*CloseFile)(FileSysFile file);
  ErrorCode (*FlushFile)(FileSysFile file);
  ErrorCode (*SetPosition)(FileSysFile file, std::uint32_t position);
  ErrorCode (*GetPosition)(FileSysFile file, std::uint32_t* position);
  ErrorCode (*SetEndOfFile)(FileSysFile file, std::uint32_t size);
  ErrorCode (*GetEndOfFile)(FileSysFile file, std::uint32_t* size);
  // Both answer the number of bytes moved.
  std::int64_t (*ReadBytes)(void* buffer, std::uint64_t item_size, std::uint64_t item_count,
                            FileSysFile file, ErrorCode* error);
  std::int64_t (*WriteBytes)(const void* bytes, std::uint64_t item_size, std::uint64_t item_count,
                             FileSysFile file, ErrorCode* error);
  ErrorCode (*DefaultOp09)(void*);
  ErrorCode (*DefaultOp10)(void*, void*, void*);
  Bool16 (*IsSameFile)(void* unused, HostPath a, HostPath b);
  ErrorCode (*GetFileName)(HostPath path, char* buffer, std::int32_t buffer_size);
  void* (*DefaultOp13)(void*);
  HostPath (*CopyPathName)(HostPath path);
  char* (*PathToText)(HostPath path, HostPath base);
  HostPath (*PathFromText)(const char* text, HostPath base);
  void (*DisposePathName)(HostPath path);
  Atom (*GetFileSystemName)();
  std::uint32_t (*GetFreeSpace)(HostPath path);
  ErrorCode (*DefaultOp20)(void*);
  void* (*DefaultOp21)(void*);
  ErrorCode (*DefaultOp22)(void*);
  ErrorCode (*DefaultOp23)(void*);
  void (*DefaultOp24)(void*);
  ErrorCode (*DefaultOp25)(void*);
  ErrorCode (*DefaultOp26)(void*, void*, void*, std::uint32_t);
  void* (*DefaultOp27)(void*);
  HostPath (*CreatePathName)(Atom kind, const void* first, const void* second);
  void* (*DefaultOp29)(void*, void*);
  void (*DefaultOp30)(void*);
  ErrorCode (*GetItemProperties)(HostPath path, HostItemPropsRecord* props);
  // Both raise on failure. For an empty folder the first answers an iterator and writes no child.
  FileSysIterator (*BeginFolderEnumeration)(HostPath folder, HostItemPropsRecord* props,
                                            HostPath* child);
  Bool16 (*ContinueFolderEnumeration)(FileSysIterator iterator, HostItemPropsRecord* props,
                                      HostPath* child);
  void (*EndFolderEnumeration)(FileSysIterator iterator);
  void* reserved_288;
  char* (*PathToUrl)(HostPath path);
  HostPath (*GetParentPath)(HostPath path);
  ErrorCode (*DefaultOp37)(void*);
  ErrorCode (*DefaultOp38)(void*);
  char* (*PathToDisplayText)(HostPath path);
  void (*DefaultOp40)(void*, std::uint32_t, std::uint32_t);
  void (*DefaultOp41)(void*, void*, void*);
  FileSysFile (*ReopenFile)(FileSysFile file, OpenMode mode, ErrorCode* error);
  ErrorCode (*HardFlush)(FileSysFile file);  // A save.
  void* reserved_368;
  ErrorCode (*GetItemPropertiesAsCabinet)(HostPath path, HostCabinet props);
  // Named item operations: 0 is yes or success, -1 anything else. The second may raise.
  ErrorCode (*IsOperationSupported)(HostPath path, const char* name);
  ErrorCode (*PerformItemOperation)(HostPath path, const char* name, HostCabinet parameters);
  ErrorCode (*DefaultOp47)(void*, std::uint16_t, void*);
  void (*DefaultOp48)(void*);
  ErrorCode (*GetFileNameText)(HostPath path, HostText name);
  ErrorCode (*GetDisplayPathText)(HostPath path, HostText text);
  void (*DefaultOp51)(std::uint32_t, std::uint32_t, void*);
  std::int32_t (*FixedTrueOp52)(void*, std::uint32_t);
  ErrorCode (*PathToHostText)(HostPath path, HostPath base, HostText text);
  HostPath (*PathFromHostText)(HostText text, HostPath base);
  ErrorCode (*GetPositionLimit)(std::int64_t* limit);
  ErrorCode (*OpenFile64)(HostPath path, OpenMode mode, FileSysFile* file);
  ErrorCode (*SetPosition64)(FileSysFile file, std::int64_t position);
  ErrorCode (*GetPosition64)(FileSysFile file, std::int64_t* position);
  ErrorCode (*SetEndOfFile64)(FileSysFile file, std::int64_t size);
  ErrorCode (*GetEndOfFile64)(FileSysFile file, std::int64_t* size);
  ErrorCode (*GetDisplayName)(HostPath path, HostText name);
  std::uint64_t (*GetFreeSpace64)(HostPath path);
  void* (*DefaultOp63)(void*);
  // Called for a document that is about to be closed.
  ErrorCode (*OfferCheckInOrDiscard)(HostPath path);
};
static_assert(sizeof(HostFileSysRecord) == 544);

// Every slot is a pointer, so one offset in each run of slots fixes those around it.
static_assert(offsetof(HostFileSysRecord, OpenFile) == 8);
static_assert(offsetof(HostFileSysRecord, ReadBytes) == 64);
static_assert(offsetof(HostFileSysRecord, IsSameFile) == 96);
static_assert(offsetof(HostFileSysRecord, CopyPathName) == 120);
static_assert(offsetof(HostFileSysRecord, GetFileSystemName) == 152);
static_assert(offsetof(HostFileSysRecord, CreatePathName) == 232);
static_assert(offsetof(HostFileSysRecord, GetItemProperties) == 256);
static_assert(offsetof(HostFileSysRecord, EndFolderEnumeration) == 280);
static_assert(offsetof(HostFileSysRecord, PathToUrl) == 296);
static_assert(offsetof(HostFileSysRecord, PathToDisplayText) == 328);
static_assert(offsetof(HostFileSysRecord, HardFlush) == 360);
static_assert(offsetof(HostFileSysRecord, GetItemPropertiesAsCabinet) == 376);
static_assert(offsetof(HostFileSysRecord, GetFileNameText) == 416);
static_assert(offsetof(HostFileSysRecord, PathToHostText) == 448);
static_assert(offsetof(HostFileSysRecord, OpenFile64) == 472);
static_assert(offsetof(HostFileSysRecord, DefaultOp63) == 528);
static_assert(offsetof(HostFileSysRecord, OfferCheckInOrDiscard) == 536);

}  // namespace velmora
