// The procedures through which the host's automation harness steers the plug-in.

#pragma once

namespace cirrolink {

// Registers the hooks the first time, and again only after they have been forgotten, at unload.
void RegisterTestHooks();
void ForgetTestHooks();

}  // namespace cirrolink
