/*
 * Passes calls on to one standin::Services object, which answers requests, injects faults and
 * keeps the log. Transport is the way in for the host's web requests, and Log, Headers and
 * bytes_uploaded tell afterwards what arrived.
 */
#include "tests/connectors/sharepoint/graph_sandbox.h"

#include "standin/services/services.h"

namespace cirrolink {

GraphSandbox::GraphSandbox(const std::filesystem::path& folder)
    : services_(std::make_unique<standin::Services>(folder)) {}

// Defaulted here and not in the header, where Services is only declared: unique_ptr needs the
// complete type to delete it.
GraphSandbox::~GraphSandbox() = default;

standin::http::Handler GraphSandbox::Transport() {
  // The handler holds `this`, so the sandbox has to outlive whatever sends requests through it.
  return [this](const standin::http::Request& request) { return services_->Handle(request); };
}

standin::microsoft::Microsoft& GraphSandbox::microsoft() {
  return services_->Get<standin::microsoft::Microsoft>();
}

void GraphSandbox::SetPageSize(std::size_t size) { services_->SetPageSize(size); }

int GraphSandbox::refresh_count() { return services_->OAuth("sharepoint").refresh_count(); }

void GraphSandbox::Garble(bool break_off) {
  services_->Inject(standin::Requests(""),
                    break_off ? standin::fault::BreakOff() : standin::fault::Garble());
}

void GraphSandbox::Answer(const std::string& url, int status, std::string body) {
  // `url` is copied into the predicate, which stays in use after this call has returned. The whole
  // address must match, query included.
  services_->Inject([url](const standin::http::Request& request) { return request.url == url; },
                    standin::fault::Canned(status, std::move(body)));
}

void GraphSandbox::Inject(std::string method, std::string url_part, standin::Fault fault,
                          int times) {
  services_->Inject(standin::Requests(std::move(method), std::move(url_part)), std::move(fault),
                    times);
}

void GraphSandbox::ClearFaults() { services_->ClearFaults(); }

std::vector<std::string> GraphSandbox::Log() const {
  std::vector<std::string> lines;
  for (const standin::LoggedRequest& request : services_->Log()) {
    lines.push_back(request.method + " " + request.url);
  }
  return lines;
}

std::vector<std::string> GraphSandbox::Headers(const std::string& name) const {
  std::vector<std::string> values;
  for (const standin::LoggedRequest& request : services_->Log()) {
    // Requests without the header are skipped, so positions here need not match those in Log.
    if (const auto value = request.headers.find(name); value != request.headers.end()) {
      values.push_back(value->second);
    }
  }
  return values;
}

std::int64_t GraphSandbox::bytes_uploaded() const { return services_->bytes_uploaded(); }

void GraphSandbox::ClearLog() { services_->ClearLog(); }

}  // namespace cirrolink
