/*
 * Points the engine's string table at the library's string files, once per set-up. A flag records
 * success; it is set only after the folder, the flavour data and the version range have been
 * handed over, so a failed attempt can be repeated.
 */
#include "GPrStringFiles.h"

#include "GException.h"
#include "GFileSystem.h"
#include "GPathName.h"
#include "GSpecialFolder.h"
#include "GString.h"
#include "GStringTable.h"
#include "GflFlavorData.h"

namespace {

constexpr int32_t kPrLowestStringFileVersion = 4000;
constexpr int32_t kPrStringFileDigits = 4;

bool gPrStringFilesConfigured = false;

}  // namespace

bool GPrConfigureStringFiles() {
    if (gPrStringFilesConfigured) return true;
    const GflFlavorData* flavor = GflFlavorData::GetFlavorData();
    if (!flavor) return false;
    GPathName folder;
    try {
        folder = GPathName(kSpecialFolderStringFiles);
    } catch (const GException&) {
        return false;
    }
    if (folder.GetString().IsEmpty() || !GFileSystem::FolderExistsNoThrow(folder)) return false;
    // Major version 12 with update value 3 gives 12003, and the range 4000 to 12003.
    const int32_t version = flavor->GetMajorVersion() * 1000 + flavor->GetUpdateValue();
    GString product;
    flavor->GetProductFamily(product);
    // The lower bound drops to the program's own version when that is below 4000, so the range
    // never runs backwards: version 3005 gives 3005 to 3005.
    GStringTable::SetStringFilesLocation(folder, product,
                                         version > kPrLowestStringFileVersion ? kPrLowestStringFileVersion : version,
                                         version, kPrStringFileDigits);
    gPrStringFilesConfigured = true;
    return true;
}

// Clears only the flag; the location already given to the string table is not withdrawn here.
void GPrForgetStringFiles() { gPrStringFilesConfigured = false; }
