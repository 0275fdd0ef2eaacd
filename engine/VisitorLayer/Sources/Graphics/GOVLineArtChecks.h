#pragma once
// The registration of the line-art selections, checks and fixes.

namespace GOVLineArtChecks {

// One prototype of each, under its identity.
void Register();

}  // namespace GOVLineArtChecks
