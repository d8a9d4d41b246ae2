// The SharePoint submenu under the host's File menu: check-out, check-in, discarding a check-out,
// and the document's properties. The host makes the items; the plug-in gives them procedures.

#pragma once

namespace cirrolink {

// Finds the items and sets their procedures; may be called any number of times. Never raises: a
// menu that the host cannot show takes no open or new document with it.
void InstallSharePointMenu();

// The enable procedures, by the active document's state.
bool CanUseSharePointMenu();
bool CanCheckInOrDiscard();
bool CanCheckOut();

// The execute procedures. None reports anything to the host.
void SPCheckOutCommand();
void SPCheckInCommand();
void SPDiscardCommand();

}  // namespace cirrolink
