// The tables "Core" and "CoreTool": errors, atoms, callbacks and the way to every other table.

#pragma once

#include "velmora/documents.h"
#include "velmora/types.h"

namespace velmora {

// Null when the host has no table of that name at that version or later.
using GetTableProc = const void* (*)(Atom name, std::uint32_t minimum_version);

struct CoreTable {
  // Does not return: the host calls the restore routine of the innermost frame, which throws.
  void (*RaiseError)(ErrorCode code);
  // Frames nest. Whoever pushes one pops it, also after its restore routine has run.
  void (*PushExceptionFrame)(void* reserved, void (*restore)());
  void (*PopExceptionFrame)();
  // The code of the error raised last.
  ErrorCode (*GetErrorCode)();

  Atom (*AtomFromString)(const char* name);
  // What the host calls in place of `routine`, with the same signature. Equal routines give equal
  // callbacks.
  Routine (*MakeCallback)(ExtensionId owner, Routine routine);
  GetTableProc GetTable;
};

struct CoreToolTable {
  // Serves "VelmViewUserInterface" and "QBTest".
  GetTableProc GetTable;
  // Copies the whole of an open file to a new one. The source keeps its position.
  ErrorCode (*CopyFileToPath)(HostFile source, HostFileSystem file_system, HostPath destination);
  // Makes an open local file reachable under `path` instead of its own path. Raises on failure.
  // The caller keeps both handles.
  void (*PassPathName)(HostFile file, HostPath path);
  // Replaces the flags of a document, as PDModel.GetDocumentFlags reads them.
  void (*SetDocumentFlags)(ModelDocument document, std::uint32_t flags);
};

}  // namespace velmora
