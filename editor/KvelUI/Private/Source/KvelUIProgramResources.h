#pragma once
// The resources a program ships beside itself: a folder "Resources" next to
// the program file holding the language folders ("en.lproj", ...) with the
// framework's text tables. Without it every framework text would show its
// bare key.
#include "FileSpec.h"
#include "ResourceLocations.h"

namespace KvelUI {

// Answers the folder "Resources" inside a given folder, while it exists.
class KvelUIFolderResources : public KvelSys::ResourceProvider {
public:
    explicit KvelUIFolderResources(const KvelSys::FileSpec& folder);
    bool GetFolder(KvelSys::FileSpec& folder, bool create) override;

private:
    KvelSys::FileSpec fResources;
};

// Puts the running program's own resources on the resource stack, once per
// process, and has the text tables read again. A program without such a
// folder is left as it was.
void InstallProgramResources();

}  // namespace KvelUI
