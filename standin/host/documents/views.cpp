#include "standin/host/documents/views.h"

#include <memory>
#include <stdexcept>

#include "standin/host/runtime/handles.h"

namespace standin {

View& ShowDocument(Host& host, Document document) {
  auto shown = std::make_shared<Document>(std::move(document));
  View view;
  view.handle = NewHandle<velmora::ViewDocument>();
  view.document = shown;
  view.file = [shown] { return shown->host_file(); };
  view.save = [shown] { return shown->Save(); };
  view.revert = [&host, shown, handle = view.handle] {
    const RemotePath path = shown->path();
    shown->Close();
    *shown = OrRaise(Document::Open(path));
    for (const View& open : host.workspace().views) {
      if (open.handle == handle) host.workspace().NotifyOpened(open);
    }
  };
  host.workspace().views.push_back(std::move(view));
  host.workspace().NotifyOpened(host.workspace().views.back());
  return host.workspace().views.back();
}

velmora::ErrorCode CloseActiveDocument(Host& host) {
  View* view = host.workspace().active();
  if (!view) throw std::logic_error("no document is open");
  const std::shared_ptr<Document> document = view->document;
  host.workspace().views.pop_back();
  return document->Close();
}

Document& ActiveDocument(Host& host) {
  View* view = host.workspace().active();
  if (!view) throw std::logic_error("no document is open");
  return *view->document;
}

}  // namespace standin
