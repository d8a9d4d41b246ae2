// The making and the end of the plug-in's process-wide objects.

#pragma once

namespace cirrolink {

// Answers whether the host may use the plug-in. May raise.
bool Initialise();

// Destroys whatever exists, also after a failed initialisation. The plug-in can then start anew.
void ShutdownObjects();

}  // namespace cirrolink
