/*
 * Brings the default colour spaces of pages and forms (DefaultGray, DefaultRGB, DefaultCMYK) in
 * line with the chosen ones and rewrites the content to match. ChangeBeginPage and ChangeBeginForm
 * pass their object to Decide, which gathers the spaces the content paints with, gets a set of
 * bits per family from GOVDefaultsDecide and applies them: first the content, then the owner's
 * entries. PrepareRun has to come first, as it arms the single copying of the chosen spaces into
 * the run's document. WritePageSpaces with ChangeResources is a separate way that writes the
 * chosen spaces without looking at the content.
 */
#include "GOVChangeDefaultColors.h"

#include "GADict.h"
#include "GName.h"
#include "GOColorInfoReport.h"
#include "GOColorSpaceResource.h"
#include "GOContainer.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOFormContent.h"
#include "GOPage.h"
#include "GOReplaceWithDefaultCS.h"
#include "GOReplaceWithDeviceCS.h"
#include "GOResourceManager.h"
#include "GOSpecialColorSpace.h"
#include "GOTypeSet.h"
#include "GOVDocumentSupport.h"
#include "GOVGatherColorInfo.h"
#include "GOVRegistry.h"
#include "GOVSelectICCTag.h"
#include "GOValueDict.h"
#include "GStringTable.h"
#include "GValue.h"

namespace {

constexpr int32_t kGOVDefaultsName = 492850;
constexpr int32_t kGOVDefaultsChangedMessage = 4308509;
constexpr int32_t kGOVDefaultsRemovedMessage = 4310010;
constexpr int32_t kGOVDefaultsReport = 308509;
constexpr uint32_t kGOVDefaultsCategory = 0x1000u;
constexpr int32_t kGOVDefaultsKeyOnlyIfAbsent = 1;
constexpr int32_t kGOVDefaultsContentKey = 2147483632;
const char* const kGOVDefaultsGrayParameter = "GrayTag";
const char* const kGOVDefaultsCMYKParameter = "CMYKTag";
const char* const kGOVDefaultsRGBParameter = "RGBTag";
const char* const kGOVDefaultsOnlyIfAbsentParameter = "OnlyIfAbsent";

// Bits of a family's decision.
constexpr int32_t kGOVDefaultsGoes = 1;
constexpr int32_t kGOVDefaultsReported = 2;
constexpr int32_t kGOVDefaultsSet = 4;

// Goes from the cheapest test to the dearest: same pointer, same document object, equal content. A
// missing space equals nothing, so a family without a current default cannot count as used through
// this test.
bool GOVDefaultsSame(GOColorSpaceResource* a, GOColorSpaceResource* b) {
    if (!a || !b) return false;
    return a == b || a->GetObject().IsSameObject(b->GetObject()) || a->IsEqual(b);
}

// The decision for one family (see the header): the content uses the
// family when a space of its kind, or the current default, is among the
// spaces it paints with; a Separation or DeviceN space counts by its
// alternate.
int32_t GOVDefaultsDecide(const GOColorInfoReport& report, int32_t kind, GOColorSpaceResource* current,
                          GOColorSpaceResource* chosen, bool onlyIfAbsent) {
    bool used = false;
    for (int32_t i = 0; i < report.GetSpaceCount() && !used; ++i) {
        GOColorSpaceResource* space = report.GetSpace(i);
        if (!space) continue;
        const int32_t type = space->GetColorSpaceType();
        if (type == GOColorSpaceResource::kSeparation || type == GOColorSpaceResource::kDeviceN) {
            // An alternate that cannot be read only takes this one space out of the count; the
            // loop goes on with the others.
            try {
                space = static_cast<GOSpecialColorSpace*>(space)->GetAlternateSpace();
            } catch (const GException&) {
                space = nullptr;
            }
            if (!space) continue;
        }
        // A Separation over DeviceCMYK arrives here as DeviceCMYK and so counts as use of the CMYK
        // family. The second test finds content that paints with the default itself, whose type is
        // not the device kind.
        used = space->GetColorSpaceType() == kind || GOVDefaultsSame(space, current);
    }
    // An unused default goes without being reported: bit 1 alone. This comes before the test of
    // onlyIfAbsent, which therefore does not keep an unused default.
    if (!used) return current ? 1 : 0;
    if (current) {
        // In use but nothing chosen for the family: 3 = 1 + 2, the default goes and this is
        // reported, with onlyIfAbsent set or not.
        if (!chosen) return 3;
        // A default that is in use stays when it already equals the chosen space or when only
        // absent ones are to be filled. Otherwise 7 = 1 + 2 + 4: the old one goes, the chosen one
        // is set, and it is reported.
        return onlyIfAbsent || GOVDefaultsSame(current, chosen) ? 0 : 7;
    }
    // No default to remove, so bit 1 is missing: 6 = 2 + 4 sets the chosen space and reports it.
    return chosen ? 6 : 0;
}

// Whether the page inherits its resources: it then gets its own copy of
// them first, since resources of its own replace the inherited ones.
bool GOVDefaultsInherits(GOPage& page, GOResourceManager& resources) {
    GAObject own;
    page.GetDict().Get(own, GName("Resources"));
    if (own.GetType() == kGADict || !resources.GetParent()) return false;
    // The import changes only the resource manager. The page dictionary refers to the copy once
    // GOVDefaultsAttach has run, which callers do only after a change, so an untouched page goes
    // on inheriting.
    resources.ImportCategories(resources.GetParent()->GetResourceDict());
    return true;
}

void GOVDefaultsAttach(GOPage& page, GOResourceManager& resources) {
    page.GetDict().Put(GName("Resources"), resources.GetResourceDict());
    resources.ClearModified();
}

}  // namespace

// A null space means that nothing is chosen for that family, so a default found there is removed.
// Mind the order gray, RGB, CMYK here; the arrays in Decide run CMYK, RGB, gray.
GOVChangeDefaultColors::GOVChangeDefaultColors(GOColorSpaceResource* gray, GOColorSpaceResource* rgb,
                                               GOColorSpaceResource* cmyk)
    : fGray(gray), fRGB(rgb), fCMYK(cmyk) {
    GetStrategy().AddTypes(GOTypeSet(GOContainer::kKind));
    SetIdentityNumber(kIdentity);
    PublishParameters();
    SetCertifyCategory(kGOVDefaultsCategory);
}

// The pending copy into the run's document is not taken over from `other`; PrepareRun sets it for
// each run.
GOVChangeDefaultColors::GOVChangeDefaultColors(const GOVChangeDefaultColors& other)
    : GOVDefaultChange(other),
      fGray(other.fGray),
      fRGB(other.fRGB),
      fCMYK(other.fCMYK),
      fOnlyIfAbsent(other.fOnlyIfAbsent) {}

GOVChangeDefaultColors::~GOVChangeDefaultColors() = default;

void GOVChangeDefaultColors::Register() { GOVRegistry::RegisterPrototype(new GOVChangeDefaultColors()); }

GOVisitorBase* GOVChangeDefaultColors::Clone() const {
    GOVChangeDefaultColors* clone = new GOVChangeDefaultColors(*this);
    clone->PublishParameters();
    return clone;
}

void GOVChangeDefaultColors::GetName(GString& out) const { GStringTable::GetString(kGOVDefaultsName, out); }

void GOVChangeDefaultColors::PrepareRun() {
    GOVDefaultChange::PrepareRun();
    fCopyPending = true;
}

void GOVChangeDefaultColors::SetOnlyIfAbsent(bool onlyIfAbsent) {
    fOnlyIfAbsent = onlyIfAbsent;
    // The published value has to follow the field, or the next ApplyParameters would bring the old
    // one back.
    UpdateParameters();
}

void GOVChangeDefaultColors::SaveParameters(GOValueDict& stored) {
    stored.PutBool(kGOVDefaultsKeyOnlyIfAbsent, fOnlyIfAbsent);
    // One key variable serves all three calls, and the spaces carry no family name here. The order
    // gray, CMYK, RGB must therefore stay the same as in LoadParameters, or spaces would come back
    // in the wrong family.
    int32_t key = kGOVDefaultsContentKey;
    for (GOColorSpaceResource* space : {fGray.Get(), fCMYK.Get(), fRGB.Get()})
        SaveColorSpace(stored, GetValueContainer(), key, GBuffer("3200"), space);
}

void GOVChangeDefaultColors::LoadParameters(const GOValueDict& stored) {
    int32_t key = kGOVDefaultsContentKey;
    for (GSharedObject<GOColorSpaceResource>* space : {&fGray, &fCMYK, &fRGB}) {
        *space = nullptr;
        LoadColorSpace(stored, GetValueContainer(), key, *space);
    }
    // Reset first, like the spaces above, so that a setting from before the load does not survive
    // when the store has no entry for it.
    fOnlyIfAbsent = false;
    GOVDocumentSupport::TakeBool(stored, kGOVDefaultsKeyOnlyIfAbsent, fOnlyIfAbsent);
    UpdateParameters();
}

void GOVChangeDefaultColors::PublishParameters() {
    SetParameter(GBuffer(kGOVDefaultsGrayParameter), GValue(fGray));
    SetParameter(GBuffer(kGOVDefaultsCMYKParameter), GValue(fCMYK));
    SetParameter(GBuffer(kGOVDefaultsRGBParameter), GValue(fRGB));
    SetParameter(GBuffer(kGOVDefaultsOnlyIfAbsentParameter), GValue(fOnlyIfAbsent));
}

void GOVChangeDefaultColors::UpdateParameters() {
    ReplaceParameter(GBuffer(kGOVDefaultsGrayParameter), GValue(fGray));
    ReplaceParameter(GBuffer(kGOVDefaultsCMYKParameter), GValue(fCMYK));
    ReplaceParameter(GBuffer(kGOVDefaultsRGBParameter), GValue(fRGB));
    ReplaceParameter(GBuffer(kGOVDefaultsOnlyIfAbsentParameter), GValue(fOnlyIfAbsent));
}

void GOVChangeDefaultColors::ApplyParameters() {
    GOVDocumentSupport::ReadParameter(*this, kGOVDefaultsGrayParameter, fGray);
    GOVDocumentSupport::ReadParameter(*this, kGOVDefaultsCMYKParameter, fCMYK);
    GOVDocumentSupport::ReadParameter(*this, kGOVDefaultsRGBParameter, fRGB);
    GOVDocumentSupport::ReadParameter(*this, kGOVDefaultsOnlyIfAbsentParameter, fOnlyIfAbsent);
}

void GOVChangeDefaultColors::SetUpMessages() {
    // A single chosen space is enough for the message about changing, even if another family only
    // loses its default in the same run.
    SetMessage(fGray || fRGB || fCMYK ? kGOVDefaultsChangedMessage : kGOVDefaultsRemovedMessage);
}

bool GOVChangeDefaultColors::WriteRecordReport(XAReportRecordCursor& record) {
    return WriteFixedRecord(record, kGOVDefaultsReport);
}

// Families without a chosen space are skipped, so this way adds or replaces defaults but removes
// none. The answer is 3 as soon as one family was written, and 0 when all were skipped or already
// in place.
int32_t GOVChangeDefaultColors::ChangeResources(GOResourceManager& resources) {
    int32_t result = 0;
    // Compared by object: the same space written again changes nothing.
    auto differs = [](GOColorSpaceResource* current, GOColorSpaceResource* wanted) {
        return !current || !current->GetObject().IsSameObject(wanted->GetObject());
    };
    if (fGray && differs(resources.GetDefaultGray(), fGray.Get())) {
        resources.SetDefaultGray(fGray.Get());
        result = 3;
    }
    if (fRGB && differs(resources.GetDefaultRGB(), fRGB.Get())) {
        resources.SetDefaultRGB(fRGB.Get());
        result = 3;
    }
    if (fCMYK && differs(resources.GetDefaultCMYK(), fCMYK.Get())) {
        resources.SetDefaultCMYK(fCMYK.Get());
        result = 3;
    }
    return result;
}

int32_t GOVChangeDefaultColors::WritePageSpaces(GOPage* page) {
    GOResourceManager* resources = page ? page->GetResourceManager() : nullptr;
    if (!resources) return 0;
    // Has to come before ChangeResources: the page's own dictionary will hide the inherited one,
    // so it needs the inherited fonts and other resources as well as the new defaults.
    const bool inherits = GOVDefaultsInherits(*page, *resources);
    const int32_t result = ChangeResources(*resources);
    if (result != 0 && inherits) GOVDefaultsAttach(*page, *resources);
    return result;
}

// `changed` and the result tell different things: `changed` is set when anything was altered, the
// result is 3 only when a family was reported. If all that happens is that an unused default goes,
// `changed` is true and the result 0.
int32_t GOVChangeDefaultColors::Decide(GOContainer& owner, GOContent* content, GOResourceManager& resources,
                                       bool& changed) {
    changed = false;
    GOColorInfoReport report(0);
    // Without content the report stays empty, no family counts as used, and each default present
    // is dropped.
    if (content) {
        GOVGatherColorInfo gather(&report, 0, true, false);
        gather.Gather(content);
    }
    owner.LoadDefaultColorSpaces();
    // Index 0 is CMYK, 1 RGB and 2 gray in all the arrays of this method, and the calls at its end
    // rely on that.
    GOColorSpaceResource* const current[3] = {owner.GetDefaultCMYK(), owner.GetDefaultRGB(), owner.GetDefaultGray()};
    GOColorSpaceResource* const chosen[3] = {fCMYK.Get(), fRGB.Get(), fGray.Get()};
    const int32_t kinds[3] = {GOColorSpaceResource::kDeviceCMYK, GOColorSpaceResource::kDeviceRGB,
                              GOColorSpaceResource::kDeviceGray};
    int32_t decision[3];
    int32_t any = 0;
    for (int32_t f = 0; f < 3; ++f) {
        decision[f] = GOVDefaultsDecide(report, kinds[f], current[f], chosen[f], fOnlyIfAbsent);
        any |= decision[f];
    }
    if (any == 0) return 0;
    changed = true;
    // Runs before the pass that brings in the new defaults, so that colours tied to the old
    // default are device colours again when that pass looks for them. The owner's entries are
    // still the old ones here.
    if ((any & kGOVDefaultsGoes) && content) {
        GOReplaceWithDeviceCS toDevice(resources, decision[0] & kGOVDefaultsGoes, decision[1] & kGOVDefaultsGoes,
                                       decision[2] & kGOVDefaultsGoes);
        content->Accept(toDevice);
        // The content is written anew: it may name the default that goes.
        content->MarkModified();
    }
    GOColorSpaceResource* set[3] = {nullptr, nullptr, nullptr};
    if (any & (kGOVDefaultsReported | kGOVDefaultsSet)) {
        GODocument* document = GOContext::CurrentDocument();
        // Without a current document the copy stays pending and the spaces are used as they are.
        if (fCopyPending && document) {
            // Spaces of another document (the stored action's) are copied
            // into the run's document once.
            fGray = GOVDocumentSupport::CopySpaceInto(fGray.Get(), document->GetGADoc());
            fRGB = GOVDocumentSupport::CopySpaceInto(fRGB.Get(), document->GetGADoc());
            fCMYK = GOVDocumentSupport::CopySpaceInto(fCMYK.Get(), document->GetGADoc());
            fCopyPending = false;
        }
        // Read again from the members, because the copying above may have replaced the spaces that
        // `chosen` points to.
        GOColorSpaceResource* const copied[3] = {fCMYK.Get(), fRGB.Get(), fGray.Get()};
        for (int32_t f = 0; f < 3; ++f)
            if (decision[f] & (kGOVDefaultsReported | kGOVDefaultsSet)) set[f] = copied[f];
        if (content) {
            // Without a current document, the one that holds the resources is taken instead.
            const GADoc target = document ? document->GetGADoc() : resources.GetResourceDict().GetDoc();
            GOReplaceWithDefaultCS toDefault(set[0], set[1], set[2], target);
            content->Accept(toDefault);
            content->MarkModified();
        }
    }
    // Only families with a decision are written. A null slot clears the default, so an
    // unconditional call would also remove a default that was decided to stay (0).
    if (decision[0]) owner.SetDefaultCMYK(set[0]);
    if (decision[1]) owner.SetDefaultRGB(set[1]);
    if (decision[2]) owner.SetDefaultGray(set[2]);
    return (any & kGOVDefaultsReported) ? 3 : 0;
}

int32_t GOVChangeDefaultColors::ChangeBeginPage(GOPage* page) {
    GOResourceManager* resources = page ? page->GetResourceManager() : nullptr;
    if (!resources) return 0;
    const bool inherits = GOVDefaultsInherits(*page, *resources);
    bool changed = false;
    const int32_t result = Decide(*page, page->GetContent(), *resources, changed);
    // Depends on `changed`, not on the result: a default that went unreported must also reach the
    // page, or the inherited resources would bring it back.
    if (inherits && changed) GOVDefaultsAttach(*page, *resources);
    // One hit per page, however many of the three families changed.
    if (result == 3) LogHit();
    return result;
}

// Works on the form's own resource manager, without the copying of inherited resources that pages
// need.
int32_t GOVChangeDefaultColors::ChangeBeginForm(GOForm* form) {
    GOResourceManager* resources = form ? form->GetResourceManager() : nullptr;
    if (!resources) return 0;
    bool changed = false;
    const int32_t result = Decide(*form, form->GetContent(), *resources, changed);
    if (result == 3) LogHit();
    return result;
}
