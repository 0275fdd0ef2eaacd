/*
 * Reports the elements that lie outside a margin zone, with the decision left to the selection
 * object. The check has no fields for its seven settings: every getter reads them from the
 * selection, and Install replaces it with one built from a full set of values. Loading and
 * applying parameters therefore gather all seven in locals first, change them there, and install
 * once at the end. Publishing and saving read the installed selection, so they must come after it.
 */
#include "GOVCheckSafeTypeZone.h"

#include "GOElement.h"
#include "GOFormContent.h"
#include "GOPage.h"
#include "GOPageContent.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVPageGeometryVisitors.h"
#include "GOVRegistry.h"
#include "GOValueDict.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kGOVCheckSafeZoneName = 410536;
constexpr int32_t kGOVCheckSafeZoneMessage = 4301115;
constexpr int32_t kGOVCheckSafeZoneReport = 301115;

}  // namespace

GOVCheckSafeTypeZone::GOVCheckSafeTypeZone(int32_t pageBox, double left, double right, double top, double bottom,
                                           bool mirror, bool textOnly) {
    // The two calls together cover elements in page contents and in form contents.
    GetStrategy().AddTypes(GOTypeSet(GOPageContent::kKind));
    GetStrategy().AddTypes(GOTypeSet(GOFormContent::kKind));
    // The selection must exist before PublishParameters, whose getters dereference it without a
    // null test.
    Install(pageBox, left, right, top, bottom, mirror, textOnly);
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(0x4020);
    PublishParameters();
}

// Install is not called here; the selection that PublishParameters reads has to come from the base
// class copy.
GOVCheckSafeTypeZone::GOVCheckSafeTypeZone(const GOVCheckSafeTypeZone& other) : GOVDefaultCheck(other) {
    PublishParameters();
}

void GOVCheckSafeTypeZone::Register() {
    GOVRegistry::RegisterPrototype(new GOVCheckSafeTypeZone(GOPage::kMediaBox, 0, 0, 0, 0, false, false));
}

void GOVCheckSafeTypeZone::Install(int32_t pageBox, double left, double right, double top, double bottom, bool mirror,
                                   bool textOnly) {
    SetSelection(new GOVSelectNotInSafeTypeZone(pageBox, left, right, top, bottom, mirror, textOnly));
}

void GOVCheckSafeTypeZone::GetName(GString& out) const { GStringTable::GetString(kGOVCheckSafeZoneName, out); }

void GOVCheckSafeTypeZone::SaveParameters(GOValueDict& stored) {
    stored.PutLong(1, GetPageBox());
    // These zeros are written as whole numbers, while the margins that follow are stored as
    // doubles under their own keys.
    for (int32_t key = 2; key <= 5; ++key) stored.PutLong(key, 0);
    stored.PutDouble(6, GetLeft());
    stored.PutDouble(7, GetRight());
    stored.PutDouble(8, GetTop());
    stored.PutDouble(9, GetBottom());
    stored.PutBool(10, GetMirror());
    stored.PutBool(11, GetTextOnly());
}

void GOVCheckSafeTypeZone::LoadParameters(const GOValueDict& stored) {
    int32_t box = GetPageBox();
    // The order left, right, top, bottom must match keys 6 to 9 and the argument order of Install.
    double margins[4] = {GetLeft(), GetRight(), GetTop(), GetBottom()};
    bool mirror = GetMirror(), textOnly = GetTextOnly();
    GOVDocumentSupport::TakeLong(stored, 1, box);
    for (int32_t i = 0; i < 4; ++i) {
        double value = 0;
        // The key is 6 plus the index, so index 0 reads the left margin from key 6 and index 3 the
        // bottom margin from key 9. The read goes through a scratch value, so a margin whose key
        // cannot be read keeps its current setting instead of becoming 0.
        if (stored.GetDouble(6 + i, value)) margins[i] = value;
    }
    GOVDocumentSupport::TakeBool(stored, 10, mirror);
    GOVDocumentSupport::TakeBool(stored, 11, textOnly);
    Install(box, margins[0], margins[1], margins[2], margins[3], mirror, textOnly);
    // Must follow Install, or the parameters would be replaced with the values of the old
    // selection.
    UpdateParameters();
}

void GOVCheckSafeTypeZone::PublishParameters() {
    SetParameter(GBuffer("PageBox"), GValue(GetPageBox()));
    SetParameter(GBuffer("LeftMargin"), GValue(GetLeft()));
    SetParameter(GBuffer("RightMargin"), GValue(GetRight()));
    SetParameter(GBuffer("TopMargin"), GValue(GetTop()));
    SetParameter(GBuffer("BottomMargin"), GValue(GetBottom()));
    SetParameter(GBuffer("MirrorHorizontalMargins"), GValue(GetMirror()));
    SetParameter(GBuffer("RestrictToText"), GValue(GetTextOnly()));
}

void GOVCheckSafeTypeZone::UpdateParameters() {
    ReplaceParameter(GBuffer("PageBox"), GValue(GetPageBox()));
    ReplaceParameter(GBuffer("LeftMargin"), GValue(GetLeft()));
    ReplaceParameter(GBuffer("RightMargin"), GValue(GetRight()));
    ReplaceParameter(GBuffer("TopMargin"), GValue(GetTop()));
    ReplaceParameter(GBuffer("BottomMargin"), GValue(GetBottom()));
    ReplaceParameter(GBuffer("MirrorHorizontalMargins"), GValue(GetMirror()));
    ReplaceParameter(GBuffer("RestrictToText"), GValue(GetTextOnly()));
}

void GOVCheckSafeTypeZone::ApplyParameters() {
    int32_t box = GetPageBox();
    double left = GetLeft(), right = GetRight(), top = GetTop(), bottom = GetBottom();
    bool mirror = GetMirror(), textOnly = GetTextOnly();
    GOVDocumentSupport::ReadParameter(*this, "PageBox", box);
    GOVDocumentSupport::ReadParameter(*this, "LeftMargin", left);
    GOVDocumentSupport::ReadParameter(*this, "RightMargin", right);
    GOVDocumentSupport::ReadParameter(*this, "TopMargin", top);
    GOVDocumentSupport::ReadParameter(*this, "BottomMargin", bottom);
    GOVDocumentSupport::ReadParameter(*this, "MirrorHorizontalMargins", mirror);
    GOVDocumentSupport::ReadParameter(*this, "RestrictToText", textOnly);
    // A single Install after the last read means that no selection is ever built from a mix of old
    // and new values.
    Install(box, left, right, top, bottom, mirror, textOnly);
}

void GOVCheckSafeTypeZone::SetUpMessages() { SetMessage(kGOVCheckSafeZoneMessage); }

bool GOVCheckSafeTypeZone::WriteRecordReport(XAReportRecordCursor& record) {
    return GOVPageGeometryVisitors::WriteCheckLine(record, kGOVCheckSafeZoneReport);
}

void GOVCheckSafeTypeZone::LogElement(GOElement* object) {
    // A null element is not counted; any other is a hit without a further test, as the zone test
    // belongs to the selection.
    if (object) LogHit();
}
