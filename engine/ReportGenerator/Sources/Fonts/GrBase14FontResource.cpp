/*
 * Finds a program for a standard-14 font among the installed fonts when the PDF font embeds none.
 * LoadFont leaves an embedded program to the base class; otherwise LoadFontProgram tries the
 * font's own name and then the alternative names, writing into a memory buffer from which the
 * GFFont is made. If nothing is found, the caller's font is left as it was.
 */
#include "GrBase14FontResource.h"

#include <string>
#include <vector>

#include "GAException.h"
#include "GAStream.h"
#include "GBuffer.h"
#include "GFFileManager.h"
#include "GFFont.h"
#include "GMemoryOutStream.h"
#include "GOStandardFontMetrics.h"
#include "GString.h"
#include "GUTF8Encoding.h"

namespace {

// Called in the constructor's initializer list, so a wrong object is refused before the base class
// sees it.
const GAObject& GrB14Dictionary(const GAObject& object) {
    if (!object.IsValid() || object.GetType() != kGADict) throw GAExWrongObjectType();
    return object;
}

bool GrB14LoadInstalled(const std::string& name, GOutStream& out) {
    GFFileManager& catalogue = GFFileManager::Instance();
    // The second kind is tried just when the first is not found, as || stops at the first success.
    return catalogue.LoadFontProgram(name, GFFileManager::kKindOpenTypeCFF, out) ||
           catalogue.LoadFontProgram(name, GFFileManager::kKindType1, out);
}

}  // namespace

GrBase14FontResource::GrBase14FontResource(const GAObject& object) : GOType1FontResource(GrB14Dictionary(object)) {}

GOObject* GrBase14FontResource::Clone(GOCloneStrategy&) const { return new GrBase14FontResource(*this); }

bool GrBase14FontResource::LoadFontProgram(GOutStream& out) {
    GString baseName;
    GetFontName(baseName, 0);
    const std::string name = GBufferToStdString(baseName.Converted(GUTF8Encoding::Instance()));
    if (name.empty()) return false;
    if (GrB14LoadInstalled(name, out)) return true;
    for (const std::string& other : GStandard14AlternativeNames(name)) {
        if (GrB14LoadInstalled(other, out)) return true;
    }
    return false;
}

void GrBase14FontResource::LoadFont(GFFont& out) {
    GAStream embedded;
    if (GetFontFileStream(embedded)) {
        GOType1FontResource::LoadFont(out);
        return;
    }
    GBuffer program;
    GMemoryOutStream stream(program);
    if (LoadFontProgram(stream)) out = GFFont::FromBuffer(program);
}
