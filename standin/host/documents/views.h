// Documents in the host's windows: what the module's menu commands act on.
//
//   ShowDocument(host, *account.Open("/Contracts/Lease.pdf"));
//   host.workspace().Pick("Cirrolink:SPCheckIn");
//   CloseActiveDocument(host);

#pragma once

#include "standin/host/documents/document.h"

namespace standin {

// Shows the document in a new window, which becomes the active one, and tells the module that it
// was opened. The host's "Save" saves it; reverting closes it and opens it again from its path.
View& ShowDocument(Host& host, Document document);

// Closes the active window as a user does: the file system may offer a check-in first.
velmora::ErrorCode CloseActiveDocument(Host& host);

// The document of the active window; throws std::logic_error when there is none.
Document& ActiveDocument(Host& host);

}  // namespace standin
