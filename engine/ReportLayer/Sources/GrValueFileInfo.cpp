#include "GrValueFileInfo.h"

#include "GADict.h"
#include "GADoc.h"
#include "GAValueUtilities.h"
#include "GName.h"
#include "GrValueVisitor.h"

GAutoPtr<GrValue> GrValueFileInfo::Clone() const {
    GrValueFileInfo* copy = new GrValueFileInfo();
    copy->fPath = fPath;
    copy->fRelativePath = fRelativePath;
    return GAutoPtr<GrValue>(copy);
}

void GrValueFileInfo::Read(const GAObject& object) {
    const GADict dict(object);
    GetTextEntry(dict, GName("DIPath"), fPath);
    GetTextEntry(dict, GName("RelativeDIPath"), fRelativePath);
}

GAObject GrValueFileInfo::Write(const GADoc& doc) const {
    GADict dict = GrNewTypedDict(doc, "FileInfo", kGAIndirect);
    PutTextEntry(dict, GName("DIPath"), fPath);
    if (!fRelativePath.IsEmpty()) PutTextEntry(dict, GName("RelativeDIPath"), fRelativePath);
    return dict;
}

bool GrValueFileInfo::IsEqual(const GrValue& other) const {
    return other.GetKind() == kFileInfo && static_cast<const GrValueFileInfo&>(other).fPath == fPath;
}

void GrValueFileInfo::Accept(GrValueVisitor& visitor) const { visitor.VisitFileInfo(*this); }
