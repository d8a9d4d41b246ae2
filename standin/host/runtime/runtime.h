// What every component of the host is built on, and the one way from a C table into a component.
//
// A component binds its slots in its constructor, and says for each how it fails:
//
//   runtime.Bind<&velmora::QBExtraTable::NewText>(Answers{nullptr}, [this] { return Make(""); });
//
// A slot fails in that way when a fault is set for it, and when its body throws HostError.

#pragma once

#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>

#include "standin/host/runtime/faults.h"
#include "standin/host/runtime/frames.h"
#include "standin/host/runtime/misuse.h"
#include "velmora/automation.h"
#include "velmora/core.h"
#include "velmora/dialogs.h"
#include "velmora/documents.h"
#include "velmora/extra.h"
#include "velmora/inet.h"
#include "velmora/resources.h"
#include "velmora/support.h"
#include "velmora/user_interface.h"
#include "velmora/view.h"
#include "velmora/win.h"

namespace standin {

// The ways to fail. `code` is that of a fault which names none.
struct Raises {
  velmora::ErrorCode code = velmora::kErrorGeneral;
};
struct AnswersCode {
  velmora::ErrorCode code = velmora::kErrorGeneral;
};
template <class Value>
struct Answers {
  Value value;
  velmora::ErrorCode code = velmora::kErrorGeneral;
};
template <class Value>
Answers(Value) -> Answers<Value>;
template <class Value>
Answers(Value, velmora::ErrorCode) -> Answers<Value>;
// For what a module calls while it cleans up.
struct NeverFails {
  velmora::ErrorCode code = velmora::kNoError;
};

struct DiscardNothing {
  void operator()(const auto&...) const {}
};

class Runtime {
 public:
  Runtime() = default;
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  template <class Table>
  Table& table() {
    return std::get<Table>(tables_);
  }

  // `discard` gets the arguments of a call that a fault keeps from `body`. It is for slots that
  // take something over in every case.
  template <auto Slot, class Failure, class Body, class Discard = DiscardNothing>
  void Bind(Failure failure, Body body, Discard discard = {}) {
    Install<Slot>(Slot, false, failure, body, discard);
  }
  // The same for a call that counts as a file operation.
  template <auto Slot, class Failure, class Body, class Discard = DiscardNothing>
  void BindFileOperation(Failure failure, Body body, Discard discard = {}) {
    Install<Slot>(Slot, true, failure, body, discard);
  }

  Misuses misuses;
  Frames frames{misuses};
  Faults faults;

 private:
  // Ends in "::Name]" with GCC and with clang.
  template <auto Slot>
  static const char* SignatureWith() {
    return __PRETTY_FUNCTION__;
  }

  template <auto Slot>
  static std::string_view NameOf() {
    std::string_view name = SignatureWith<Slot>();
    name.remove_prefix(name.rfind(':') + 1);
    return name.substr(0, name.find(']'));
  }

  template <class Result, class Failure>
  Result Fail(const Failure& failure, velmora::ErrorCode code) {
    if constexpr (std::is_same_v<Failure, Raises>) {
      frames.Raise(code);
    } else if constexpr (std::is_same_v<Failure, AnswersCode>) {
      return code;
    } else if constexpr (std::is_same_v<Failure, NeverFails>) {
      return Result();
    } else {
      return static_cast<Result>(failure.value);
    }
  }

  template <auto Slot, class Table, class Result, class... Args, class Failure, class Body,
            class Discard>
  void Install(Result (*Table::*slot)(Args...), bool is_file_operation, Failure failure, Body body,
               Discard discard) {
    struct Binding {
      Runtime& runtime;
      Faults::Site* site;
      Failure failure;
      Body body;
      Discard discard;
    };
    // A C slot carries no context, which is why only one host can exist at a time.
    static std::optional<Binding> bound;

    Faults::Site* site = nullptr;
    if (!std::is_same_v<Failure, NeverFails>) {
      site = &faults.Declare(NameOf<Slot>(), is_file_operation);
    }
    bound.emplace(Binding{*this, site, failure, body, discard});

    table<Table>().*slot = [](Args... args) -> Result {
      Runtime& runtime = bound->runtime;
      std::optional<HostFault> fault =
          bound->site ? runtime.faults.Enter(*bound->site) : std::nullopt;
      try {
        if (!fault) return static_cast<Result>(bound->body(args...));
        bound->discard(args...);
      } catch (const HostError& error) {
        fault = HostFault{.code = error.code};
      }
      const velmora::ErrorCode code = fault->code ? fault->code : bound->failure.code;
      if (fault->raise) runtime.frames.Raise(code);
      return runtime.Fail<Result>(bound->failure, code);
    };
  }

  std::tuple<velmora::CoreTable, velmora::CoreToolTable, velmora::VelmSupportTable,
             velmora::QBExtraTable, velmora::VelmViewTable, velmora::VelmViewUserInterfaceTable,
             velmora::UITCORETable, velmora::InetAxesTable, velmora::WinPrivateTable,
             velmora::FeatHFTTable, velmora::QBTestTable, velmora::PDModelTable, velmora::WinTable>
      tables_;
};

}  // namespace standin
