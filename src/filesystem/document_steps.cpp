/*
 * Keeps one installed set of steps with the connector key it belongs to; a lookup falls back to
 * the shared do-nothing set when nothing is installed or the path's key differs.
 */
#include "filesystem/document_steps.h"

#include <utility>

namespace cirrolink {
namespace {

DocumentSteps no_steps;
std::unique_ptr<DocumentSteps> installed_steps;
std::string installed_for;

}  // namespace

void SetDocumentSteps(std::string connector_key, std::unique_ptr<DocumentSteps> steps) {
  installed_for = std::move(connector_key);
  installed_steps = std::move(steps);
}

DocumentSteps& GetDocumentSteps() { return installed_steps ? *installed_steps : no_steps; }

DocumentSteps& GetDocumentSteps(const TPPathData& path) {
  return path.connectorKey == installed_for ? GetDocumentSteps() : no_steps;
}

}  // namespace cirrolink
