#pragma once

#include <optional>

#include "standin/http/message.h"

namespace standin {

// What the requests of one command have shown of its document, as the host sees them go out: what
// became of its content, and of a SharePoint check-out that the command took.
class RequestWatch {
 public:
  enum class Stored {
    kNothing,
    // The last request that carried the content went out whole and its reply never came.
    kPerhaps,
    // A service has answered that it holds the content.
    kYes,
  };
  enum class CheckOut { kNone, kHeld, kPerhapsHeld };

  // After each request: `whole` tells whether all of its body went out.
  void Saw(const http::Request& request, const std::optional<http::Reply>& reply, bool whole);

  Stored stored() const { return stored_; }
  CheckOut check_out() const { return check_out_; }

 private:
  Stored stored_ = Stored::kNothing;
  CheckOut check_out_ = CheckOut::kNone;
};

}  // namespace standin
