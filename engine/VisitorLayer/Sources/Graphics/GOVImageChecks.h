#pragma once
// The registration of the image selections and checks.

namespace GOVImageChecks {

// One prototype of each, under its identity.
void Register();
// The resolution selection and checks (Register calls it).
void RegisterResolution();

}  // namespace GOVImageChecks
