#include "standin/host/documents/result.h"

#include <sstream>

namespace standin {
namespace {

using namespace velmora;

constexpr std::pair<ErrorCode, const char*> kDescriptions[] = {
    {kErrorNoMemory, "out of memory"},
    {kErrorBadArgument, "the name or argument is not allowed"},
    {kErrorCheckOutFailed, "the document could not be checked out"},
    {kErrorInvalidSaveLocation, "nothing can be saved in that location"},
    {kFileErrorAccessDenied, "access denied, or the account must sign in again"},
    {kFileErrorCancelled, "cancelled"},
    {kFileErrorDiskFull, "there is no room left"},
    {kFileErrorIo, "the connection, the service or the disk failed"},
    {kFileErrorNotAFolder, "not a folder"},
    {kFileErrorNotFound, "not found"},
    {kFileErrorOpenAbandoned, "the document was not opened"},
    {kFileErrorReadOnly, "read-only"},
    {kFileErrorTooLarge, "too large"},
    {kFileErrorUnsupported, "not supported"},
    {kFileErrorWrite, "the content could not be written"},
};

const char* DescriptionOf(ErrorCode code) {
  for (const auto& [known, description] : kDescriptions) {
    if (known == code) return description;
  }
  return "the operation failed";
}

}  // namespace

std::string Describe(ErrorCode code) {
  std::ostringstream text;
  text << DescriptionOf(code) << " (0x" << std::hex << code << ')';
  return text.str();
}

}  // namespace standin
