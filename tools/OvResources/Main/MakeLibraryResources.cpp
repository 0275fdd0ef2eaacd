// Makes the engine's own resources under the resource folder named on the
// command line: the library's default report layout with its icons and the
// shipped preflight profiles and action lists, after it installed the CMYK
// profile named second, which the colour action lists use. Any failure ends it with exit 1, which fails
// the build step; a profile it could not write whole is not left behind.
#include <iostream>

#include "GException.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "LibraryResources.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " RESOURCE-FOLDER CMYK-PROFILE" << std::endl;
        return 2;
    }
    try {
        LibraryResourcesEngine engine;
        GPathName folder;
        folder.SetFromPlatform(GString(argv[1], GUTF8Encoding::Instance()));
        GPathName profile;
        profile.SetFromPlatform(GString(argv[2], GUTF8Encoding::Instance()));
        InstallCMYKProfile(folder, profile);
        WriteLibraryResources(folder);
    } catch (const GException& e) {
        std::cerr << argv[0] << ": " << e.GetMessageText().ToStdString(GUTF8Encoding::Instance()) << std::endl;
        return 1;
    }
    return 0;
}
