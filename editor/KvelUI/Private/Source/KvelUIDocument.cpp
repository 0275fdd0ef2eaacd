#include "KvelUIDocument.h"

namespace KvelUI {

KvelUIDocument::~KvelUIDocument() = default;

KvelUIDocumentOnDisk::~KvelUIDocumentOnDisk() = default;

void KvelUIDocumentOnDisk::SetFile(const KvelSys::FileSpec& file) {
    fFile = file;
    fHasFile = true;
    KvelSys::Core::uni16string name;
    if (fFile.GetName(name)) SetTitle(name);
}

void KvelUIDocumentOnDisk::Close() { delete this; }

}  // namespace KvelUI
