#pragma once

#include <map>
#include <string>
#include <variant>

#include "standin/host/runtime/handles.h"
#include "standin/host/runtime/runtime.h"
#include "standin/host/values/cabinet.h"
#include "standin/host/values/memory.h"
#include "standin/host/values/texts.h"

namespace standin {

// The cabinets that have handles. Whatever takes a handle throws HostError for a null or dead one.
class Cabinets {
 public:
  Cabinets(Runtime& runtime, Memory& memory, Texts& texts);

  velmora::HostCabinet Add(const Cabinet& value);
  Cabinet Read(velmora::HostCabinet cabinet);
  // Puts every entry of `values`, and leaves the other keys alone.
  void Write(velmora::HostCabinet cabinet, const Cabinet& values);
  void Release(velmora::HostCabinet cabinet);

  // As those of Handles.
  velmora::HostCabinet Adopt(velmora::HostCabinet cabinet) { return handles_.Adopt(cabinet); }
  void Drop(velmora::HostCabinet cabinet);

  std::size_t live() const { return handles_.live(); }

 private:
  // Texts and cabinets inside a cabinet keep their handles, for as long as they are its values.
  using Entry = std::variant<Value, velmora::HostText, velmora::HostCabinet>;
  using Entries = std::map<std::string, Entry, std::less<>>;

  void BindWholes(Runtime& runtime);
  void BindGets(Runtime& runtime, Memory& memory);
  void BindPuts(Runtime& runtime, Memory& memory);
  template <auto GetSlot, auto PutSlot, class Number>
  void BindNumber(Runtime& runtime);

  const Entry* Find(velmora::HostCabinet cabinet, const char* key);
  // Null unless the key holds that type.
  template <class T>
  const T* Find(velmora::HostCabinet cabinet, const char* key);
  velmora::ValueType TypeOf(velmora::HostCabinet cabinet, const char* key);
  void Put(velmora::HostCabinet cabinet, const std::string& key, Entry entry);
  void Remove(velmora::HostCabinet cabinet, const std::string& key);
  void Dispose(const Entry& entry);

  Texts& texts_;
  Handles<velmora::HostCabinet, Entries> handles_;
};

// A cabinet of the host's own, to be lent to a module.
class ScopedCabinet {
 public:
  explicit ScopedCabinet(Cabinets& cabinets, const Cabinet& value = {})
      : cabinets_(cabinets), handle_(cabinets.Adopt(cabinets.Add(value))) {}
  ~ScopedCabinet() { cabinets_.Drop(handle_); }
  ScopedCabinet(const ScopedCabinet&) = delete;
  ScopedCabinet& operator=(const ScopedCabinet&) = delete;

  velmora::HostCabinet get() const { return handle_; }
  Cabinet value() const { return cabinets_.Read(handle_); }

 private:
  Cabinets& cabinets_;
  velmora::HostCabinet handle_;
};

}  // namespace standin
