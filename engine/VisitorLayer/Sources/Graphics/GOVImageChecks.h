#pragma once
// The registration of the image selections and checks.

namespace GOVImageChecks {

// One prototype of each, under its identity.
void Register();

}  // namespace GOVImageChecks
