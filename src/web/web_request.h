#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/storage/auth_info.h"
#include "core/storage/transfer.h"
#include "host/file.h"
#include "host/stream.h"

namespace cirrolink {

using HeaderMap = std::map<std::string, std::string>;

inline constexpr char kJsonType[] = "application/json";
inline constexpr char kFormType[] = "application/x-www-form-urlencoded";
inline constexpr char kBinaryType[] = "application/octet-stream";

// One HTTP exchange. A connector derives a class for each of its requests from one of the two
// subclasses below, and fills in the protected members in its constructor, which may raise.
class WebRequest {
 public:
  virtual ~WebRequest() = default;

  const char* GetMethod() const { return method_; }
  const std::string& GetUrl() const { return url_; }
  const HeaderMap& headers() const { return headers_; }
  const std::vector<std::string>& wanted_headers() const { return wanted_headers_; }
  host::FileView destination_file() const { return destination_file_; }
  const ProgressProc& send_progress() const { return send_progress_; }
  const ProgressProc& receive_progress() const { return receive_progress_; }

  // A new stream over the body, which must not outlive the request; null when there is no body.
  virtual host::Stream GetBodyStream() const;

  // Whose token goes with the request; null when it is sent without one.
  virtual AuthInfoPtr GetAuthInfo() const { return nullptr; }

  // The URL without the secrets that it may hold. Only this form is ever reported.
  std::string GetReportedUrl() const;

 protected:
  WebRequest() = default;

  // Sets the body and its "Content-Length".
  void SetBody(std::string body);
  // "Accept" and "Content-Type", as nearly all calls of the services' JSON APIs have them.
  void SetApiHeaders(const char* content_type = kFormType);

  const char* method_ = "GET";
  std::string url_;
  bool is_upload_address_ = false;  // Its query is a credential.
  HeaderMap headers_;
  std::vector<std::string> wanted_headers_;  // Of the reply.
  host::FileView destination_file_;          // Of a download.
  ProgressProc send_progress_;
  ProgressProc receive_progress_;

 private:
  std::optional<std::string> body_;
};

using WebRequestPtr = std::shared_ptr<const WebRequest>;

class UnAuthenticatedWebRequest : public WebRequest {};

// Carries the account's token, but only to the hosts of the account's own service: links,
// redirects and upload addresses come from replies, and may point anywhere.
class AuthenticatedWebRequest : public WebRequest {
 public:
  AuthInfoPtr GetAuthInfo() const final;

 protected:
  // Raises for null.
  explicit AuthenticatedWebRequest(AuthInfoPtr auth);

 private:
  AuthInfoPtr auth_;
};

}  // namespace cirrolink
