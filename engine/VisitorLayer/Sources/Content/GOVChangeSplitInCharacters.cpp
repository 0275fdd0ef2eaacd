/*
 * Replaces a text or text clip that shows more than one character code by one object per code.
 * ChangeText and ChangeClipText both ask CMapMissing first, then take the codes and matrices from
 * GOVSplitCharsOf and build their pieces from that list. Text pieces go into the innermost content
 * on the context's stack, clip pieces into one group that takes the clip's place. SetUpMessages
 * has to create the two configurations before a split or failure is logged. A text taken out is
 * held in fKept until the next split, the start or end of a run, or the destructor drops it.
 */
#include "GOVChangeSplitInCharacters.h"

#include <utility>
#include <vector>

#include "GBuffer.h"
#include "GFEncoding.h"
#include "GOClipText.h"
#include "GOContent.h"
#include "GOContext.h"
#include "GOFormContent.h"
#include "GOGraphicsState.h"
#include "GOMarkedContainerContent.h"
#include "GOPageContent.h"
#include "GOProcessingStrategy.h"
#include "GOText.h"
#include "GOTextClippingGroup.h"
#include "GOTextIterator.h"
#include "GOType0FontResource.h"
#include "GOTypeSet.h"
#include "GOVRegistry.h"
#include "GString.h"
#include "GStringTable.h"

namespace {

constexpr int32_t kGOVSplitCharsName = 400065;
constexpr uint32_t kGOVSplitCharsCategory = 0x4000;
constexpr int32_t kGOVSplitCharsMessage = 4309517;
constexpr int32_t kGOVSplitCharsFailedMessage = 4309587;
constexpr int32_t kGOVSplitCharsFailedCategory = 14;
constexpr int32_t kGOVSplitCharsCMapNotFound = 4310090;

// The codes of a text, each with the text matrix its glyph is shown at.
typedef std::vector<std::pair<GBuffer, GMatrixBase<double>>> GOVSplitCharsList;

// Keeps the iterator's order, so a text showing three codes gives three entries, first glyph
// first. An entry is a whole code, which in a composite font can be several bytes long.
GOVSplitCharsList GOVSplitCharsOf(const GOTextBase& text) {
    GOVSplitCharsList out;
    GOTextIterator it(text);
    while (it.Next()) {
        GBuffer code;
        it.GetCodeBytes(code);
        out.emplace_back(code, it.GetTextMatrix());
    }
    return out;
}

// The selection stack and the user marks of `from`.
void GOVSplitCharsCopyMarks(const GOObject& from, GOObject& to) {
    to.CopyFrom(from);
    // All bits are cleared first, so that no flag the new object started with stays beside those
    // of `from`.
    to.ClearFlags(~0u);
    to.SetFlags(from.GetFlags());
}

void GOVSplitCharsRegister() { GOVRegistry::RegisterPrototype(new GOVChangeSplitInCharacters()); }

}  // namespace

GOVChangeSplitInCharacters::GOVChangeSplitInCharacters() {
    for (int32_t kind : {GOPageContent::kKind, GOFormContent::kKind, GOClipText::kKind, GOMarkedContainerContent::kKind})
        GetStrategy().AddTypes(GOTypeSet(kind));
    SetIdentityNumber(kIdentity);
    SetCertifyCategory(kGOVSplitCharsCategory);
}

// Only the base part is copied. fKept starts as null, so two visitors never delete the same text,
// and the configurations stay null until SetUpMessages runs on the copy.
GOVChangeSplitInCharacters::GOVChangeSplitInCharacters(const GOVChangeSplitInCharacters& other)
    : GOVDefaultChange(other) {}

GOVChangeSplitInCharacters::~GOVChangeSplitInCharacters() { ForgetKept(); }

void GOVChangeSplitInCharacters::Register() { GOVSplitCharsRegister(); }

void GOVChangeSplitInCharacters::GetName(GString& out) const { GStringTable::GetString(kGOVSplitCharsName, out); }

void GOVChangeSplitInCharacters::SetUpMessages() {
    fSplitConfiguration = CreateConfiguration(GetLevel());
    SetConfigurationMessage(fSplitConfiguration, kGOVSplitCharsMessage);
    fFailedConfiguration = CreateConfiguration(GetFailureLevel(), kGOVSplitCharsFailedCategory);
    SetConfigurationMessage(fFailedConfiguration, kGOVSplitCharsFailedMessage);
}

// May be called repeatedly: the pointer is null afterwards, so a second call deletes nothing.
void GOVChangeSplitInCharacters::ForgetKept() {
    if (fKept && fKeptOwned) delete fKept;
    fKept = nullptr;
    fKeptOwned = true;
}

void GOVChangeSplitInCharacters::PrepareRun() {
    ForgetKept();
    GOVDefaultChange::PrepareRun();
}

void GOVChangeSplitInCharacters::FinishRun() {
    ForgetKept();
    GOVDefaultChange::FinishRun();
}

// A CMap defines how the bytes of a string divide into codes, so a text without one can't be split
// reliably. Simple fonts fail the cast and pass. The result is true even when ShouldLog suppresses
// the record.
bool GOVChangeSplitInCharacters::CMapMissing(GOFontResource* font) {
    auto* composite = dynamic_cast<GOType0FontResource*>(font);
    if (!composite) return false;
    const GFEncodingComposite& encoding = composite->GetCompositeEncoding();
    if (GBuffer(encoding.GetKindClass()) != GBuffer("GFEncodingComposite") ||
        encoding.GetCMapName() != GFEncodingComposite::kEmptyFallbackCMapName)
        return false;
    if (ShouldLog(fFailedConfiguration))
        LogConfigurationWithTextId(fFailedConfiguration, GBuffer("Reason"), kGOVSplitCharsCMapNotFound);
    return true;
}

int32_t GOVChangeSplitInCharacters::ChangeText(GOText* object) {
    if (!object || CMapMissing(object->GetFont())) return 0;
    const GOVSplitCharsList characters = GOVSplitCharsOf(*object);
    // A text with no code or a single one is already as small as it can get and stays untouched.
    if (characters.size() <= 1) return 0;
    const GTable<GOContent*>& contents = GOContext::ContentStack();
    GOContent* content = contents.IsEmpty() ? nullptr : contents[contents.Count() - 1];
    if (!content) return 0;
    GOGraphicsState state;
    object->GetGraphicsState(state);
    for (const auto& character : characters) {
        GOText* piece = new GOText(character.first, object->GetFont());
        piece->SetGraphicsState(state);
        piece->SetTextMatrix(character.second);
        GOVSplitCharsCopyMarks(*object, *piece);
        // Pieces are placed relative to `object`, which therefore has to stay in the content until
        // the loop is done.
        if (content->InsertRelative(object, piece, true) < 0) {
            // Not in the content being walked: nothing to put in its place.
            delete piece;
            return 0;
        }
    }
    // Frees the text of the previous split before this one is stored, so at most one removed text
    // is held at a time.
    ForgetKept();
    fKept = object;
    fKeptOwned = true;
    LogConfiguration(fSplitConfiguration);
    // Taken out, not deleted: the walk still stands on it.
    content->Remove(object);
    return 3;
}

int32_t GOVChangeSplitInCharacters::ChangeClipText(GOClipText* object) {
    if (!object || CMapMissing(object->GetFont())) return 0;
    const GOVSplitCharsList characters = GOVSplitCharsOf(*object);
    if (characters.size() <= 1) return 0;
    GOTextClippingGroup* group = new GOTextClippingGroup();
    GOVSplitCharsCopyMarks(*object, *group);
    GOGraphicsState state;
    object->GetGraphicsState(state);
    GMatrixBase<double> matrix;
    object->GetMatrix(matrix);
    for (const auto& character : characters) {
        // This text is only the source the clip is built from and ends with the iteration; the
        // group receives the clip.
        const GOText text(character.first, object->GetFont());
        GOClipText* piece = new GOClipText(text, matrix);
        piece->SetGraphicsState(state);
        piece->SetTextMatrix(character.second);
        GOVSplitCharsCopyMarks(*object, *piece);
        group->Add(piece);
    }
    // The group is swapped in only once it is complete. The exchange goes through the walk's
    // strategy, so nothing is kept in fKept here.
    GetWalkStrategy()->ReplaceContentObject(object, group, false);
    LogConfiguration(fSplitConfiguration);
    return 3;
}
