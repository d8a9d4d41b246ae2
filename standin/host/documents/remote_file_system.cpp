#include "standin/host/documents/remote_file_system.h"

namespace standin {

using velmora::ErrorCode;

RemoteFileSystem::RemoteFileSystem(Host& host, const std::string& name)
    : host_(&host), handle_(host.file_systems().Find(host.core().AtomOf(name))) {
  if (!handle_) throw std::runtime_error("the file system \"" + name + "\" is not registered");
}

bool RemoteFileSystem::Supports(const std::string& operation, velmora::HostPath path) const {
  return Call([&](const Record& record) {
           return record.IsOperationSupported(path, operation.c_str());
         }) == velmora::kNoError;
}

ErrorCode RemoteFileSystem::Perform(const std::string& operation, Cabinet& parameters,
                                    velmora::HostPath path) const {
  const ScopedCabinet lent(host_->cabinets(), parameters);
  const ErrorCode error = Call([&](const Record& record) {
    return record.PerformItemOperation(path, operation.c_str(), lent.get());
  });
  parameters = lent.value();
  return error;
}

ErrorCode RemoteFileSystem::Call(const std::function<ErrorCode(const Record&)>& body) const {
  return host_->frames().Attempt([&] { OrRaise(body(host_->file_systems().RecordOf(handle_))); });
}

}  // namespace standin
