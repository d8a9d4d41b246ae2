// Content on its way out and in: downloads by redirect, simple uploads and upload sessions.

#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "standin/services/microsoft/api_request.h"

namespace standin::microsoft {

// What an upload does to a file that already has its name.
enum class OnConflict { kReplace, kFail, kRename };

// Where an upload goes: a name in a folder, or a file by its id. A file addressed by its id is
// written wherever it has gone meanwhile; the folder and the name are those that it had as the
// upload began.
struct Destination {
  Drive* drive;
  std::string folder_id;
  std::string name;
  OnConflict on_conflict = OnConflict::kReplace;
  std::string file_id;  // Empty for an upload to a name.
};

class Transfers {
 public:
  explicit Transfers(ContentStore& contents) : contents_(contents) {}

  http::Reply RedirectToContent(const ApiRequest& request, Drive& drive, const Item& file);
  // The rule comes from the address's query; nothing else may be in it.
  http::Reply Put(const ApiRequest& request, Destination destination);
  // The rule comes from the body's "item"; without one, the file is replaced.
  http::Reply CreateSession(const ApiRequest& request, Destination destination);

  // Serves the addresses that the above hand out, ".../download?..." and the sessions' own. They
  // are their own authority: a session is found by its whole address as it was given out, or with
  // its quotes escaped, as a front end that decodes them finds it. Nothing for any other address.
  std::optional<http::Reply> Answer(const Call& call);

  void ExpireSessions() { sessions_.clear(); }
  // From now on a session asked for with If-Match is refused with 412, whatever the tag.
  void RefuseSessionConditions() { refuses_session_conditions_ = true; }

 private:
  struct Download {
    Drive* drive;
    std::string file_id;
    User user;
  };
  struct Upload {
    Destination destination;
    User user;
    std::optional<std::string> if_match;
    std::shared_ptr<Content> content;
    std::int64_t total = 0;  // Of a session, from its first chunk on.
  };

  Upload Begin(const ApiRequest& request, const Destination& destination);
  // Refuses an upload that may not be stored. Answers the file that it replaces, if any.
  static Item* Admit(const Upload& upload, std::int64_t size);
  static http::Reply Commit(const Upload& upload);
  http::Reply SendContent(const std::string& ticket);
  http::Reply ReceiveChunk(const Call& call, const std::string& address);
  http::Reply AnswerSession(const Call& call, const std::string& address);

  ContentStore& contents_;
  std::map<std::string, Download> downloads_;  // By the ticket in their address.
  std::map<std::string, Upload> sessions_;     // By SessionKey of their whole address.
  bool refuses_session_conditions_ = false;
};

}  // namespace standin::microsoft
