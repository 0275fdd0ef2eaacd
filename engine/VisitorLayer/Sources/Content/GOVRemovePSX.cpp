/*
 * Deletes inline PostScript and PostScript XObjects from the content on top of the content stack.
 * Both remove methods lead to RemovePostScript, which counts and logs the removal, deletes the
 * object and tells the change logger itself. They differ in that an XObject's box is passed on as
 * well.
 */
#include "GOVRemovePSX.h"

#include "GBuffer.h"
#include "GOContent.h"
#include "GOContentObject.h"
#include "GOContext.h"
#include "GOInlinePS.h"
#include "GOPSXObject.h"
#include "GOTypeSet.h"
#include "GOVChangeLogger.h"
#include "GOVRegistry.h"
#include "GRectBase.h"
#include "GStringTable.h"
#include "GTable.h"
#include "GrReportDatabase.h"

namespace {
constexpr int32_t kGOVRemovePSXName = 433180;
constexpr int32_t kGOVRemovePSXMessage = 4308145;
constexpr int32_t kGOVRemovePSXObjectType = 4309531;
constexpr uint32_t kGOVRemovePSXCertify = 0x1f000;
constexpr int32_t kGOVRemovePSXAppearances = 83;
constexpr int32_t kGOVRemovePSXAnswer = 5;
}  // namespace

GOVRemovePSX::GOVRemovePSX() {
    GetStrategy().AddTypes(GOTypeSet(kGOVRemovePSXAppearances));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVRemovePSXCertify);
}

void GOVRemovePSX::Register() { GOVRegistry::RegisterPrototype(new GOVRemovePSX()); }

void GOVRemovePSX::GetName(GString& out) const { GStringTable::GetString(kGOVRemovePSXName, out); }

void GOVRemovePSX::SetUpMessages() { SetMessageID(kGOVRemovePSXMessage); }

int32_t GOVRemovePSX::RemoveInlinePS(GOInlinePS* object) { return RemovePostScript(object, false); }

int32_t GOVRemovePSX::RemovePSXObject(GOPSXObject* object) { return RemovePostScript(object, true); }

int32_t GOVRemovePSX::RemovePostScript(GOContentObject* object, bool boxed) {
    const GTable<GOContent*>& contents = GOContext::ContentStack();
    GOContent* content = contents.IsEmpty() ? nullptr : contents[contents.Count() - 1];
    // Only a direct child of the content being walked is deleted; other objects answer 0 before a
    // removal is counted.
    if (!object || !content || object->GetParent() != content) return 0;
    NextRemoval();
    // At level 1, or without a current report database, this hit is left out but the deletion
    // still goes ahead.
    if (GetLevel() != 1 && GrReportDatabase::GetCurrent())
        LogHitWithTextId(GBuffer("ObjectType"), kGOVRemovePSXObjectType);
    // The remove visit tells no logger of an answer other than 1; the edit
    // log of a certified document must still hold the removal.
    if (boxed) {
        // The box is taken and transformed before Delete, while the object still stands in the
        // content.
        GRectBase<double> box;
        RemovedBox(object, box);
        GOContext::TransformRect(box, 0, false);
        content->Delete(object);
        GetChangeLogger()->LogBoxChange(this, box, GRectBase<double>());
    } else {
        content->Delete(object);
        GetChangeLogger()->LogChange(this);
    }
    // An answer of 1 would make the remove visit tell the loggers too, on top of the call above.
    return kGOVRemovePSXAnswer;
}
