#pragma once
// Whether an engine document carries a certified-document history: the
// maker's private data in its catalog with more than one recorded session,
// read through the engine's certify workflow.
class GODocument;

namespace KvelCertify {

// False for a document without the private data, and when reading it fails.
bool HasCertifiedHistory(GODocument& document);

}  // namespace KvelCertify
