// What the three exports do, as C++ that raises on failure; Library.cpp
// turns each into its C entry point and the failure into the message the
// host reads.
#pragma once

namespace korva { class TCustomForm; }

namespace ven122 {

// The module-wide reference to the most recently created VEN122 window; not
// cleared when that window is freed.
extern korva::TCustomForm* F_RMontagemCargas;

// DBSync: attach to the host's open connection and take over its parameters
// and language.
void AttachToHost(void* databaseHandle);
// Ex_F_RMontagemCargas: create a VEN122 window and open it.
void OpenReportWindow(bool modal);
// LibExit: free the load-time instances. Every call afterwards, this one
// included, raises naming the export, instead of touching what was freed.
void ReleaseModule();

}  // namespace ven122
