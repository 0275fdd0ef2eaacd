/*
 * Visits a tree of page, form, tiling pattern or glyph content and writes the content stream that
 * paints it, leaving out state operators that would change nothing. fLevels mirrors the reader's
 * "q" stack: each level holds the state the stream has set up so far, an element's state is
 * compared with the top one, and what differs is written and recorded there. BeginContent has to
 * lay the bottom level before elements arrive. An element then rewinds levels, writes its clip,
 * extended state and matrix, its colours, and last its own operators. Resource names come from the
 * manager, whose generation ends in Commit or an abort.
 */
#include "GOContentGenerator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "GAArray.h"
#include "GAStream.h"
#include "GADeepProcessingStrategy.h"
#include "GADictIterator.h"
#include "GAEscapeName.h"
#include "GAException.h"
#include "GAInlineGenerator.h"
#include "GAName.h"
#include "GAObjectImp.h"
#include "GName.h"
#include "GNumerics.h"
#include "GOBeginCompatibility.h"
#include "GOCheckForDeviceCS.h"
#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingGroup.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContainer.h"
#include "GOContent.h"
#include "GOContentParser.h"
#include "GOEndCompatibility.h"
#include "GOExtGStateResource.h"
#include "GOFontResource.h"
#include "GOForm.h"
#include "GOFormContent.h"
#include "GOFormResource.h"
#include "GOType3FontResource.h"
#include "GOFunction.h"
#include "GOImage.h"
#include "GOInlineImage.h"
#include "GOInlinePS.h"
#include "GOLineState.h"
#include "GOMark.h"
#include "GOMarkedClipSequence.h"
#include "GOMarkedContainer.h"
#include "GOObjectFactory.h"
#include "GOPSXObject.h"
#include "GOPageContent.h"
#include "GOPath.h"
#include "GOPropertiesResource.h"
#include "GOResourceManager.h"
#include "GOShading.h"
#include "GOShadingResource.h"
#include "GOSimpleContentLexer.h"
#include "GOSimpleException.h"
#include "GOSoftMaskDict.h"
#include "GOSubPath.h"
#include "GOText.h"
#include "GOTextClippingGroup.h"
#include "GOTextState.h"
#include "GOTilingColorSpace.h"
#include "GOTilingPatternContent.h"
#include "GOTransparencyState.h"
#include "GOType3GlyphContent.h"
#include "GOUncoloredTilingColorSpace.h"
#include "GOXObject.h"
#include "GOXObjectResource.h"
#include "GPathBuffer.h"
#include "GProgressStep.h"

namespace {

using GOGenMatrix = GMatrixBase<double>;

// One mebibyte, 1 << 20 bytes, requested once by the constructor so that the many small appends
// need not keep enlarging the buffer.
constexpr int32_t kGOGenReserve = 1 << 20;
// Colour values closer than this are the same colour.
constexpr double kGOGenColorTolerance = 1e-7;
// TJ offsets this small move nothing visible and are dropped.
constexpr double kGOGenMinOffset = 0.0001;

// Numbers are written as the shortest decimal within a ten-billionth of
// their value, in fixed notation (content streams have no exponents): a
// number a file wrote with up to ten significant digits reads back as the
// same value, and sums and products lose the noise of their last bits,
// which readers that sum the same moves do not have. Beyond these
// magnitudes numbers are clamped, below them they are 0.
constexpr double kGOGenLargestNumber = 1e50;
constexpr double kGOGenSmallestNumber = 1e-15;
constexpr double kGOGenNumberTolerance = 1e-10;

// Replaces `out` with the text of `value`, a space after it when asked.
void GOGenFormatNumber(double value, GBuffer& out, bool trailingSpace) {
    // The NaN test has to come before the clamp: std::min returns its first argument when the
    // comparison is false, so a NaN would otherwise come out as 1e50.
    if (std::isnan(value) || std::fabs(value) < kGOGenSmallestNumber) value = 0;  // and no "-0"
    value = std::max(-kGOGenLargestNumber, std::min(kGOGenLargestNumber, value));
    const double tolerance = kGOGenNumberTolerance * std::fabs(value);
    // Large enough for both ends of the range: 1e50 takes 51 digits and a sign in fixed notation,
    // and a value near 1e-15 takes a sign, "0.", 14 zeros and at most 17 digits.
    char text[128];
    // Tries one significant digit, then two, and so on, and takes the first text that reads back
    // within the tolerance. 0.30000000000000004 gives 0.3 at the first try, as the difference is
    // far below 3e-11; 123.456 needs six digits. Seventeen digits reproduce a double exactly, so
    // the loop finds a match at the latest there.
    for (int digits = 1; digits <= 17; ++digits) {
        const std::to_chars_result end =
            std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, digits - 1);
        double near = 0;
        std::from_chars(text, end.ptr, near, std::chars_format::scientific);
        if (std::fabs(near - value) <= tolerance) {
            value = near;
            break;
        }
    }
    // Without a precision argument to_chars gives the shortest text that reads back as the same
    // double, so the digits settled on above are the ones printed: 1e-5 becomes 0.00001.
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed);
    out.SetLength(0);
    out.Append(text, static_cast<int32_t>(end.ptr - text));
    if (trailingSpace) out.AppendByte(' ');
}

// The value a reader gets back from `value` as the writer formats it.
double GOGenWrittenNumber(double value, GBuffer& scratch) {
    // Overwrites scratch, so it must not hold text that is still to be appended. Reading the real
    // text back, instead of repeating the rounding, keeps this value in step with whatever the
    // formatter does.
    GOGenFormatNumber(value, scratch, false);
    const char* text = reinterpret_cast<const char*>(scratch.Data());
    double read = 0;
    std::from_chars(text, text + scratch.Length(), read, std::chars_format::fixed);
    return read;
}

// Uses the engine tolerance in force at the time of the call, so the same two numbers can compare
// differently inside a GEngineToleranceScope.
bool GOGenEqual(double a, double b) {
    const GEngineTolerance t = GGetEngineTolerance();
    return GIsEqualDouble(a, b, t.tolerance, t.relative);
}

bool GOGenSameMatrix(const GOGenMatrix& x, const GOGenMatrix& y) {
    return GOGenEqual(x.a, y.a) && GOGenEqual(x.b, y.b) && GOGenEqual(x.c, y.c) && GOGenEqual(x.d, y.d) &&
           GOGenEqual(x.e, y.e) && GOGenEqual(x.f, y.f);
}

// Leaves out the translation: two matrices that differ by a shift alone count as the same here.
bool GOGenSameLinearPart(const GOGenMatrix& x, const GOGenMatrix& y) {
    return GOGenEqual(x.a, y.a) && GOGenEqual(x.b, y.b) && GOGenEqual(x.c, y.c) && GOGenEqual(x.d, y.d);
}

// Compares without tolerance, for RewindLevels: a level is chosen to build on when its scale and
// rotation are identical to the target's, so that the "cm" from there is a pure shift.
bool GOGenExactLinearPart(const GOGenMatrix& x, const GOGenMatrix& y) {
    return x.a == y.a && x.b == y.b && x.c == y.c && x.d == y.d;
}

// Two missing values match, a missing and a present one do not. Values of different kinds differ
// whatever their numbers are. The scope puts an absolute colour tolerance in force for this one
// comparison and gives the earlier setting back on return.
bool GOGenSameValue(const GOColorValue* a, const GOColorValue* b) {
    if (!a || !b) return a == b;
    if (a->GetKind() != b->GetKind()) return false;
    GEngineToleranceScope scope(GEngineTolerance{kGOGenColorTolerance, false});
    return a->Equals(*b);
}

bool GOGenSameSpace(GOColorSpaceResource* a, GOColorSpaceResource* b) {
    if (a == b) return true;
    if (!a || !b) return false;
    return a->IsEqual(b);
}

// Functions are matched by the document object behind them, not by wrapper, so two wrappers of one
// object cause no new entry. Position counts, and a null entry matches just another null.
bool GOGenSameFunctions(const GTable<GOFunction*>& a, const GTable<GOFunction*>& b) {
    if (a.Count() != b.Count()) return false;
    for (int32_t i = 0; i < a.Count(); ++i) {
        if (a[i] == b[i]) continue;
        if (!a[i] || !b[i] || !a[i]->GetObject().IsSameObject(b[i]->GetObject())) return false;
    }
    return true;
}

bool GOGenSameFunction(GOFunction* a, GOFunction* b) {
    if (a == b) return true;
    return a && b && a->GetObject().IsSameObject(b->GetObject());
}

// Order matters: a reader takes the first blend mode in the list that it knows, so the same names
// in another order are a different setting.
bool GOGenSameNames(const GTable<GBuffer>& a, const GTable<GBuffer>& b) {
    if (a.Count() != b.Count()) return false;
    for (int32_t i = 0; i < a.Count(); ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}

// The mask in effect: a "None" mask and no mask paint the same.
GOSoftMaskDict* GOGenEffectiveMask(const GOGraphicsState& state) {
    return state.IsSoftMaskNone() ? nullptr : state.GetSoftMask();
}

// Masks are the same when they share one dictionary object. Two dictionaries with equal contents
// count as different, which costs an extra entry but paints correctly.
bool GOGenSameMask(GOSoftMaskDict* a, GOSoftMaskDict* b) {
    if (a == b) return true;
    return a && b && a->GetDict().IsValid() && a->GetDict().IsSameObject(b->GetDict());
}

// The rendering mode of a text painted (not clipping) in `state`.
int32_t GOGenTextMode(const GOGraphicsState& state) {
    // These are the operands of "Tr": 0 fills, 1 strokes, 2 fills and then strokes, 3 paints
    // nothing. The clipping mode 7 is written by VisitClipText.
    const GOLineState* line = state.GetLineState();
    const bool fill = line->IsTextFilled();
    const bool stroke = line->IsTextStroked();
    if (fill && stroke) return 2;
    if (fill) return 0;
    if (stroke) return 1;
    return 3;
}


}  // namespace

// The buffer and the manager belong to the caller and must outlive the generator. The generation
// is begun here, before names are asked for, and the destructor aborts it unless Commit was
// reached, so an exception in the middle of a walk does not leave the manager inside a generation.
GOContentGenerator::GOContentGenerator(GBuffer& out, GOResourceManager& manager) : fOut(out), fManager(manager) {
    fOut.Reserve(kGOGenReserve);
    fManager.BeginGeneration();
}

GOContentGenerator::~GOContentGenerator() {
    if (!fCommitted) fManager.AbortGeneration();
}

void GOContentGenerator::Commit() {
    // The flag goes up before the manager commits, so a second call does nothing and the
    // destructor does not abort a generation whose commit has begun.
    if (fCommitted) return;
    fCommitted = true;
    if (!fKeepAllResources || fManager.GetKeepResources()) {
        fManager.Commit();
        return;
    }
    // The glyphs of a Type 3 font or a form without resources of its own
    // use names this content's stream never shows: prune nothing, and keep
    // the names they may have resolved through inherited resources.
    fManager.KeepInheritedEntries();
    // The keep setting belongs to the manager and outlasts this generator. It is raised for this
    // one commit and lowered again on both the normal and the throwing path, so later commits
    // prune as usual.
    fManager.SetKeepResources(true);
    try {
        fManager.Commit();
    } catch (...) {
        fManager.SetKeepResources(false);
        throw;
    }
    fManager.SetKeepResources(false);
}

// Called for Type 3 fonts and forms. Without a /Resources dictionary of its own such a resource
// looks its names up in this content, so the whole resource set has to stay. With one, a form's
// stream is still searched for names its own dictionary lacks. Once everything is being kept,
// further resources cannot change the outcome and are passed over.
void GOContentGenerator::NoteInheritingResource(GOResource* resource) {
    if (!resource || fKeepAllResources) return;
    const GAObject& object = resource->GetObject();
    GADict dict;
    if (object.GetType() == kGADict)
        dict = GADict(object);
    else if (object.GetType() == kGAStream)
        GAStream(object).GetDict(dict);
    if (!dict.IsValid()) return;
    GAObject own;
    dict.Get(own, GName("Resources"));
    if (own.GetType() != kGADict)
        fKeepAllResources = true;
    else if (object.GetType() == kGAStream)
        KeepNamesResolvedHere(GAStream(object), GADict(own));
}

void GOContentGenerator::KeepNamesResolvedHere(const GAStream& form, const GADict& own) {
    // The insert reports whether the form is new, so a form placed a hundred times is read once
    // per generator.
    if (!fScannedForms.insert(form.GetObjectImp()).second) return;
    static const char* const kCategories[] = {"ExtGState", "ColorSpace", "Pattern", "Shading",
                                              "XObject",   "Font",       "Properties"};
    std::vector<GADict> categories;
    for (const char* key : kCategories) {
        GAObject sub;
        own.Get(sub, GName(key));
        // A category that is absent or is not a dictionary is left out, which means the names it
        // would have held count as not the form's own.
        if (sub.GetType() == kGADict) categories.push_back(GADict(sub));
    }
    // Every name token counts, whatever operator takes it: a name kept
    // that the form does not resolve here costs one entry, a name dropped
    // that it does loses what it draws.
    GTable<GAStream> streams;
    streams.Append(form);
    GOSimpleContentLexer lexer(streams);
    // Reads tokens to the end of the stream. With /F1 in the form's own fonts and /Im3 in none of
    // its categories, the manager is told to keep Im3 and not F1.
    for (int32_t token = lexer.NextToken(); token != kGOTokEnd; token = lexer.NextToken()) {
        if (token != kGOTokName) continue;
        const GName name(lexer.GetName());
        const bool ownName =
            std::any_of(categories.begin(), categories.end(), [&](const GADict& sub) { return sub.Has(name); });
        if (!ownName) fManager.KeepName(lexer.GetName());
    }
}

// The generator lives inside the try block, so by the time a handler runs it has been destroyed
// and an uncommitted generation is aborted. A GOSimpleException goes on unchanged; another
// GException is replaced by the generator's own error. After a throw, out may hold the part
// written so far and must not be used as a stream.
void GOContentGenerator::Generate(GOContent& content, GOResourceManager& manager, GBuffer& out) {
    out.SetLength(0);
    try {
        GOContentGenerator generator(out, manager);
        content.Accept(generator);
        generator.Commit();
    } catch (const GOSimpleException&) {
        throw;
    } catch (const GException&) {
        GOGeneratorExHandler::Raise();
    }
}

// --- output primitives ---

void GOContentGenerator::Op(const char* keyword) {
    // The line end is part of the contract: CloseLevel recognises a fresh "q" by these exact two
    // bytes.
    fOut.Append(keyword);
    fOut.AppendByte('\n');
}

void GOContentGenerator::Num(double value) {
    // The number is formatted apart, then appended.
    GOGenFormatNumber(value, fScratch, true);
    fOut.Append(fScratch);
}

void GOContentGenerator::NameOperand(const GBuffer& name) {
    GBuffer escaped;
    EscapeName(name, escaped);
    fOut.AppendByte('/');
    fOut.Append(escaped);
    fOut.AppendByte(' ');
}

// a, b, c, d, e, f is the operand order of both "cm" and "Tm".
void GOContentGenerator::Matrix6(const GOGenMatrix& m) {
    for (double v : {m.a, m.b, m.c, m.d, m.e, m.f}) Num(v);
}

void GOContentGenerator::EscapedString(const GBuffer& bytes, GBuffer& into) {
    for (int32_t i = 0; i < bytes.Length(); ++i) {
        const uint8_t b = bytes[i];
        // Control bytes are written as three octal digits: byte 10 has the octal digits 0, 1, 2
        // and becomes \012. The fixed width keeps a digit that follows in the text from being read
        // as part of the code, and a carriage return written raw would be read back as a line
        // feed.
        if (b < 32) {
            const char octal[4] = {'\\', static_cast<char>('0' + ((b >> 6) & 7)), static_cast<char>('0' + ((b >> 3) & 7)),
                                   static_cast<char>('0' + (b & 7))};
            into.Append(octal, 4);
            continue;
        }
        if (b == '(' || b == ')' || b == '\\') into.AppendByte('\\');
        into.AppendByte(b);
    }
}

GBuffer GOContentGenerator::NameOf(GOResource* resource) {
    GBuffer name = fManager.GetResourceName(resource);
    // A resource the stream cannot name cannot be written.
    if (name.Length() == 0) GOGeneratorExHandler::Raise();
    return name;
}

int32_t GOContentGenerator::FamilyOf(GOColorSpaceResource* space) {
    if (!space) return GOColorSpaceResource::kUnknownType;
    // A checker exists when a default colour space was in force at the start; it then decides
    // which family a space is written as. Otherwise the space's own type holds.
    if (fChecker) return fChecker->GetEffectiveType(space);
    return space->GetColorSpaceType();
}

// --- levels ---

bool GOContentGenerator::LevelsEqual() const {
    // Compares the two topmost levels by clip, matrix, transparency and colour. Line and text
    // settings do not count, so a level that differs in those alone is treated as a repeat of the
    // one below. The bottom level has nothing beneath it to repeat.
    if (fLevels.size() < 2) return false;
    const GOGraphicsState& top = fLevels.back().state;
    const GOGraphicsState& below = fLevels[fLevels.size() - 2].state;
    return top.GetClip() == below.GetClip() && top.GetMatrixState() == below.GetMatrixState() &&
           top.GetTransparencyState() == below.GetTransparencyState() &&
           top.GetColorState() == below.GetColorState();
}

// Writes "q" and pushes a copy of the top, since the reader's saved state is the current one. It
// declines and returns false when a "q" has just been written, when kMaxOpenLevels saves are open
// (the bottom level is not one of them), or when the top two levels are alike. In those cases the
// caller goes on working in the existing top level.
bool GOContentGenerator::OpenLevel() {
    if (fOut.Length() == fLastQEnd) return false;
    if (static_cast<int32_t>(fLevels.size()) > kMaxOpenLevels) return false;
    if (LevelsEqual()) return false;
    fLevels.push_back(fLevels.back());
    Op("q");
    // Remembers where the "q" ended: as long as the buffer has this length, nothing has been
    // written since.
    fLastQEnd = fOut.Length();
    return true;
}

void GOContentGenerator::CloseLevel() {
    // The bottom level has no "q" of its own, so popping it would write an unmatched "Q".
    if (fLevels.size() <= 1) return;
    fLevels.pop_back();
    const int32_t length = fOut.Length();
    // With ten bytes before it, a fresh "q" makes the length and fLastQEnd both 12, and cutting
    // back to 10 removes it. The test of the last two bytes matters because MovePastOpenLevel can
    // move the mark past a tag: the buffer then ends in something like "BMC", and a real "Q" has
    // to be written.
    if (length == fLastQEnd && length >= 2 && fOut[length - 2] == 'q' && fOut[length - 1] == '\n') {
        // An empty "q" ... "Q" pair is never written.
        fOut.SetLength(length - 2);
        // No buffer length is negative, so -1 cannot be mistaken for a freshly written "q".
        fLastQEnd = -1;
        return;
    }
    Op("Q");
}

void GOContentGenerator::MovePastOpenLevel() {
    // Written right after a "q": the "q" still counts as just written.
    fLastQEnd = fOut.Length();
}

void GOContentGenerator::RewindLevels(const GOGraphicsState& state) {
    // There is no operand for "no intent given". If the content began without one and this element
    // has none, leaving the levels that set one is the way back.
    if (fDefaultIntent && state.GetRenderingIntent().Length() == 0) {
        while (fLevels.size() > 1 && Top().state.GetRenderingIntent().Length() != 0) CloseLevel();
    }
    GOClippingObject* clip = state.GetClip();
    if (clip) {
        // A clip can shrink but not grow within a level, so levels are closed until the top has
        // the wanted clip or one that the wanted clip already contains and can be narrowed from.
        // An element without a clip goes back to a level without one.
        while (fLevels.size() > 1) {
            GOClippingObject* top = Top().state.GetClip();
            if (top == clip || clip->IncludesClip(top)) break;
            CloseLevel();
        }
    } else {
        while (fLevels.size() > 1 && Top().state.GetClip()) CloseLevel();
    }
    // The nearest level (of the same clip) whose matrix the element can
    // build on with a "cm" that keeps its linear part, or the identity.
    const GOGenMatrix& target = state.GetMatrix();
    GOClippingObject* topClip = Top().state.GetClip();
    int32_t found = -1;
    // Searches from the top down and stops at a level with another clip, since closing that far
    // would lose the clip just settled. With levels of identity, double scale and a rotation, a
    // doubled target picks the middle one and closes the rotation. When no level fits, nothing is
    // closed and WriteMatrix works from the top.
    for (int32_t i = static_cast<int32_t>(fLevels.size()) - 1; i >= 0; --i) {
        if (fLevels[static_cast<size_t>(i)].state.GetClip() != topClip) break;
        const GOGenMatrix& m = fLevels[static_cast<size_t>(i)].state.GetMatrix();
        if (GOGenExactLinearPart(m, target) || GOGenSameMatrix(m, GOGenMatrix())) {
            found = i;
            break;
        }
    }
    if (found >= 0)
        while (static_cast<int32_t>(fLevels.size()) - 1 > found && fLevels.size() > 1) CloseLevel();
    // Elements should not write their state into the bottom level, because nothing there could be
    // undone by a "Q".
    if (fLevels.size() == 1) OpenLevel();
    // The element starts without a level of its own; WriteMatrix or the image and form visits may
    // open one and record it here.
    fElementLevel = false;
}

bool GOContentGenerator::TopHoldsClip(const GOClippingObject* clip) {
    // The clip visits use this to skip a clip the reader already has. A top level without a clip
    // holds none.
    GOClippingObject* top = Top().state.GetClip();
    return top && top->IncludesClip(clip);
}

void GOContentGenerator::WriteClip(GOElement*, const GOGraphicsState& state) {
    GOClippingObject* clip = state.GetClip();
    if (clip == Top().state.GetClip()) return;
    if (clip) {
        // Keeps the clip alive while it is visited, as the visit changes the levels that refer to
        // it.
        GSharedObject<GOClippingObject> held(clip);
        clip->Accept(*this);
    }
    // Replaces whatever the visit recorded with the element's own clip object, so the next element
    // with the same clip is recognised by pointer. A null clip needs no operator: RewindLevels has
    // closed the clipped levels by then.
    if (fLevels.size() > 1) Top().state.SetClip(clip);
}

// --- contents ---

void GOContentGenerator::BeginContent(GOContent* content) {
    // Content nested in other content shares the outer one's levels and buffer, so setup happens
    // at the outermost Begin and the matching End undoes it.
    if (fContentDepth++ > 0) return;
    GOGraphicsState initial(GOGraphicsState::GetDefault());
    GOContainer* owner = content ? content->GetOwner() : nullptr;
    if (owner) owner->GetInitialGraphicsState(initial);
    fLevels.clear();
    Level bottom;
    bottom.state = initial;
    // A level has two matrices: state holds the exact one the elements ask for, written the one a
    // reader computes from the rounded operands. They start equal and can drift apart with each
    // "cm".
    bottom.written = initial.GetMatrix();
    fLevels.push_back(bottom);
    // Recorded once for the whole content, as it describes the state before the first operator.
    fDefaultIntent = initial.GetRenderingIntent().Length() == 0;
    fLastQEnd = -1;

    // Default spaces: a content that paints in a plain device space of a
    // family loses that family's default, so its device colours keep their
    // device meaning, unless a form it places paints in that family through
    // the default; the defaults that stay are written as device colours.
    GOColorSpaceResource* cmyk = owner ? owner->GetDefaultCMYK() : fManager.GetDefaultCMYK();
    GOColorSpaceResource* rgb = owner ? owner->GetDefaultRGB() : fManager.GetDefaultRGB();
    GOColorSpaceResource* gray = owner ? owner->GetDefaultGray() : fManager.GetDefaultGray();
    if (content && (cmyk || rgb || gray)) {
        // The whole content is visited by the checker before an operator is written, because
        // FamilyOf needs its answers from the first colour on. It stays in fChecker for that
        // purpose.
        fChecker.reset(new GOCheckForDeviceCS(cmyk, rgb, gray));
        content->Accept(*fChecker);
        // Defaults taken from the manager, when there is no owner, are read here but not changed.
        if (owner) {
            const GOCheckForDeviceCS& check = *fChecker;
            if (cmyk && check.IsDeviceCMYKUsed() && !check.IsDefaultCMYKNeeded()) owner->SetDefaultCMYK(nullptr);
            if (rgb && check.IsDeviceRGBUsed() && !check.IsDefaultRGBNeeded()) owner->SetDefaultRGB(nullptr);
            if (gray && check.IsDeviceGrayUsed() && !check.IsDefaultGrayNeeded()) owner->SetDefaultGray(nullptr);
        }
    }
    // Puts the first elements above the bottom level, so their changes can be taken back.
    OpenLevel();
}

void GOContentGenerator::BeginPageContent(GOPageContent* content) { BeginContent(content); }
void GOContentGenerator::BeginFormContent(GOFormContent* content) { BeginContent(content); }

void GOContentGenerator::BeginTilingPatternContent(GOTilingPatternContent* content) {
    // An uncoloured tiling pattern gets its colour where it is used and may not set one itself.
    // The flag is decided by the outermost content, so content nested inside cannot bring colours
    // back.
    if (fContentDepth == 0) fColorAllowed = content->IsColored();
    BeginContent(content);
}

void GOContentGenerator::BeginType3GlyphContent(GOType3GlyphContent* content) {
    // The width operator has to be the first one of a glyph procedure, so it goes out before
    // BeginContent writes its "q". Width 500 with an empty box gives "500 0 d0"; with the box 10 0
    // 450 700 it gives "500 0 10 0 450 700 d1". A "d1" glyph is painted in the text's colour,
    // which is why colours are turned off for it.
    if (fContentDepth == 0) {
        Num(content->GetGlyphWidth());
        Num(0);
        const double* box = content->GetGlyphBox();
        if (box[0] != 0 || box[1] != 0 || box[2] != 0 || box[3] != 0) {
            for (int i = 0; i < 4; ++i) Num(box[i]);
            Op("d1");
            fColorAllowed = false;
        } else {
            Op("d0");
            fColorAllowed = true;
        }
    }
    BeginContent(content);
}

void GOContentGenerator::EndContent(GOContent*) {
    // An End without a Begin is ignored. The outermost End closes what is still open, so the
    // stream leaves as many "Q" as "q".
    if (fContentDepth == 0 || --fContentDepth > 0) return;
    while (fLevels.size() > 1) CloseLevel();
}

void GOContentGenerator::EndPageContent(GOPageContent* content) { EndContent(content); }
void GOContentGenerator::EndFormContent(GOFormContent* content) { EndContent(content); }

void GOContentGenerator::EndTilingPatternContent(GOTilingPatternContent* content) {
    EndContent(content);
    if (fContentDepth == 0) fColorAllowed = true;
}

void GOContentGenerator::EndType3GlyphContent(GOType3GlyphContent* content) {
    EndContent(content);
    if (fContentDepth == 0) fColorAllowed = true;
}

// --- graphics state ---

void GOContentGenerator::Prologue(GOElement* element, const GOGraphicsState& state) {
    // The order matters. The clip and a soft mask are each written under a matrix of their own, so
    // the element's matrix comes after both; written earlier, it would be replaced again before
    // the element paints.
    RewindLevels(state);
    WriteClip(element, state);
    WriteExtGState(state);
    WriteMatrix(state.GetMatrix());
    WriteRenderingIntent(state);
}

void GOContentGenerator::VisitElement(GOElement* element) {
    // No levels means no content has been begun, and there is no state to compare with.
    if (fLevels.empty()) return;
    GOGraphicsState state(GOGraphicsState::GetDefault());
    element->GetGraphicsState(state);
    Prologue(element, state);
}

void GOContentGenerator::WriteMatrix(const GOGenMatrix& target) {
    const GOGenMatrix current = Top().state.GetMatrix();
    if (GOGenSameMatrix(target, current)) return;
    // The operand is taken against the matrix the reader has, so that the
    // rounding of earlier operands does not grow through later ones.
    GOGenMatrix inverse = Top().written;
    // "cm" multiplies its operand in front of the current matrix, so the operand is the target
    // times the inverse of the current one. From [2 0 0 2 10 10] to [2 0 0 2 30 10] the inverse is
    // [0.5 0 0 0.5 -5 -5] and the operand [1 0 0 1 10 0]: a shift of 10 in doubled units moves by
    // the 20 that are needed.
    inverse.Invert();
    GOGenMatrix operand = target;
    operand.Concat(inverse);
    // A new scale or rotation gets a level of its own, so that a later element can return below
    // it; a plain shift is written in place. One such level per element is enough. The level is a
    // copy of the top, so the inverse taken above stays right.
    if (!fElementLevel && !GOGenSameLinearPart(target, current)) fElementLevel = OpenLevel();
    Matrix6(operand);
    Op("cm");
    // Repeats the reader's calculation with the rounded numbers, so written is what the reader
    // has, while state keeps the exact target for comparisons.
    GOGenMatrix read(GOGenWrittenNumber(operand.a, fScratch), GOGenWrittenNumber(operand.b, fScratch),
                     GOGenWrittenNumber(operand.c, fScratch), GOGenWrittenNumber(operand.d, fScratch),
                     GOGenWrittenNumber(operand.e, fScratch), GOGenWrittenNumber(operand.f, fScratch));
    read.Concat(Top().written);
    Top().written = read;
    Top().state.SetMatrix(target);
}

void GOContentGenerator::WriteRenderingIntent(const GOGraphicsState& state) {
    // The intent is treated as a colour setting and left out where colours may not be set.
    if (!fColorAllowed) return;
    const GBuffer intent = state.GetRenderingIntent();
    // An element without an intent writes nothing here; RewindLevels has already dealt with it
    // where that was possible.
    if (intent.Length() == 0 || intent == Top().state.GetRenderingIntent()) return;
    NameOperand(intent);
    Op("ri");
    Top().state.SetRenderingIntent(intent);
}

void GOContentGenerator::WriteFlatness(const GOGraphicsState& state) {
    const double flatness = state.GetFlatness();
    // -1 means the element sets no flatness, so the one in force stays.
    if (flatness == -1 || flatness == Top().state.GetFlatness()) return;
    Num(flatness);
    Op("i");
    Top().state.SetFlatness(flatness);
}

bool GOContentGenerator::NumberOperator(double value, double current, double written, const char* keyword) {
    // Compares exactly and tells the caller whether to record the new value. The compared and the
    // written number are separate because "Tz" takes percent: a scaling of 0.9 is compared as 0.9
    // and written as 90.
    if (value == current) return false;
    Num(written);
    Op(keyword);
    return true;
}

void GOContentGenerator::WriteLineState(const GOGraphicsState& state) {
    GOGraphicsState& top = Top().state;
    if (NumberOperator(state.GetLineWidth(), top.GetLineWidth(), state.GetLineWidth(), "w"))
        top.SetLineWidth(state.GetLineWidth());
    if (NumberOperator(state.GetLineCap(), top.GetLineCap(), state.GetLineCap(), "J")) top.SetLineCap(state.GetLineCap());
    if (NumberOperator(state.GetLineJoin(), top.GetLineJoin(), state.GetLineJoin(), "j"))
        top.SetLineJoin(state.GetLineJoin());
    if (NumberOperator(state.GetMiterLimit(), top.GetMiterLimit(), state.GetMiterLimit(), "M"))
        top.SetMiterLimit(state.GetMiterLimit());
    const GTable<double>& dash = state.GetDash();
    const GTable<double>& topDash = top.GetDash();
    bool same = state.GetDashPhase() == top.GetDashPhase() && dash.Count() == topDash.Count();
    for (int32_t i = 0; same && i < dash.Count(); ++i) same = dash[i] == topDash[i];
    // A pattern of 3 and 2 with phase 0 becomes "[3 2 ]0 d"; a solid line, with no entries,
    // becomes "[]0 d". Length, phase and entries must match exactly for the operator to be left
    // out.
    if (!same) {
        fOut.AppendByte('[');
        for (int32_t i = 0; i < dash.Count(); ++i) Num(dash[i]);
        fOut.AppendByte(']');
        Num(state.GetDashPhase());
        Op("d");
        const GTable<double> copy(dash);
        top.SetDash(copy, state.GetDashPhase());
    }
}

void GOContentGenerator::WriteTextState(const GOGraphicsState& state) {
    GOGraphicsState& top = Top().state;
    if (NumberOperator(state.GetCharSpacing(), top.GetCharSpacing(), state.GetCharSpacing(), "Tc"))
        top.SetCharSpacing(state.GetCharSpacing());
    if (NumberOperator(state.GetWordSpacing(), top.GetWordSpacing(), state.GetWordSpacing(), "Tw"))
        top.SetWordSpacing(state.GetWordSpacing());
    if (NumberOperator(state.GetHorizontalScaling(), top.GetHorizontalScaling(), state.GetHorizontalScaling() * 100, "Tz"))
        top.SetHorizontalScaling(state.GetHorizontalScaling());
    if (NumberOperator(state.GetLeading(), top.GetLeading(), state.GetLeading(), "TL")) top.SetLeading(state.GetLeading());
    if (NumberOperator(state.GetTextRise(), top.GetTextRise(), state.GetTextRise(), "Ts"))
        top.SetTextRise(state.GetTextRise());
}

void GOContentGenerator::WriteTextStateOf(const GOTextBase& text) {
    // Starts from a copy of the top state, so settings that the text does not touch compare equal
    // and write nothing.
    GOGraphicsState state(Top().state);
    text.GetGraphicsState(state);
    WriteTextState(state);
}

void GOContentGenerator::WriteColorValue(const GOColorValue* value) {
    if (!value) return;
    GTable<double> components;
    value->AppendComponents(components);
    // An indexed colour is a table position and must be a whole number: 2.6 is written as 3.
    if (value->GetKind() == GOColorValue::kIndexed && components.Count() > 0) {
        Num(std::floor(components[0] + 0.5));
        return;
    }
    for (int32_t i = 0; i < components.Count(); ++i) Num(components[i]);
}

void GOContentGenerator::WriteColor(bool fill, const GOColorSpec& color) {
    // In an uncoloured pattern or a "d1" glyph the colour comes from outside, so nothing may be
    // written. A colour without a space leaves the current one in force.
    if (!fColorAllowed) return;
    GOColorSpaceResource* space = color.GetColorSpace();
    if (!space) return;
    Level& level = Top();
    // This refers into the level's own state and shows the new colour once it is recorded at the
    // end, so comparisons have to come before that.
    const GOColorSpec& current = fill ? level.state.GetFillColor() : level.state.GetStrokeColor();
    // While the flag is set, the recorded colour is not relied on: space and value are written in
    // full even if they look unchanged.
    const bool pending = fill ? level.fillPending : level.strokePending;
    const GOColorValue* value = color.GetValue();
    const int32_t family = FamilyOf(space);
    const char* scn = fill ? "scn" : "SCN";
    const char* cs = fill ? "cs" : "CS";
    typedef GOColorSpaceResource Space;

    // The space is already selected, so at most the value changes. No value, or an equal one,
    // needs no operator.
    if (!pending && GOGenSameSpace(space, current.GetColorSpace())) {
        if (!value) return;
        if (current.GetValue() && GOGenSameValue(value, current.GetValue())) return;
        if (family == Space::kShadingPattern || family == Space::kTilingPattern) {
            NameOperand(NameOf(space));
            Op(scn);
        } else if (family == Space::kUncoloredTilingPattern) {
            // An uncoloured pattern takes the components first and the pattern's name last, for
            // instance "1 0 0 /P1 scn" over an RGB base.
            WriteColorValue(value);
            NameOperand(NameOf(static_cast<GOUncoloredTilingColorSpace*>(space)->GetPattern()));
            Op(scn);
        } else {
            WriteColorValue(value);
            Op(fill ? "sc" : "SC");
        }
    } else {
        switch (family) {
        case Space::kDeviceGray:
        case Space::kDeviceRGB:
        case Space::kDeviceCMYK: {
            // The device operators choose the space and set the colour at once: full red is "1 0 0
            // rg" with no "cs" before it. Without a value the space alone is selected, which
            // leaves its initial colour.
            if (value) {
                WriteColorValue(value);
                if (family == Space::kDeviceGray)
                    Op(fill ? "g" : "G");
                else if (family == Space::kDeviceRGB)
                    Op(fill ? "rg" : "RG");
                else
                    Op(fill ? "k" : "K");
            } else {
                const char* name =
                    family == Space::kDeviceGray ? "DeviceGray" : family == Space::kDeviceRGB ? "DeviceRGB" : "DeviceCMYK";
                NameOperand(GBuffer(name));
                Op(cs);
            }
            break;
        }
        case Space::kIndexed:
        case Space::kCalGray:
        case Space::kCalRGB:
        case Space::kLab:
        case Space::kSeparation:
        case Space::kDeviceN:
        case Space::kICCBased: {
            // The space is selected by its resource name first, since "cs" resets the colour and
            // would wipe out components written before it.
            NameOperand(NameOf(space));
            Op(cs);
            if (value) {
                WriteColorValue(value);
                const bool plain = family == Space::kIndexed || family == Space::kCalGray ||
                                   family == Space::kCalRGB || family == Space::kLab;
                Op(plain ? (fill ? "sc" : "SC") : scn);
            }
            break;
        }
        case Space::kShadingPattern:
        case Space::kTilingPattern:
            // Pattern is a built-in space name and needs no resource entry; the pattern itself is
            // the operand of "scn" and does need one.
            NameOperand(GBuffer("Pattern"));
            Op(cs);
            NameOperand(NameOf(space));
            Op(scn);
            break;
        case Space::kUncoloredTilingPattern: {
            auto* uncolored = static_cast<GOUncoloredTilingColorSpace*>(space);
            GOColorSpaceResource* base = uncolored->GetBaseSpace();
            GOColorSpaceResource* currentSpace = current.GetColorSpace();
            // When the current colour is an uncoloured pattern over the same base, its space is
            // still selected, and moving to another pattern takes just the components, the name
            // and "scn".
            const bool sameBase = !pending && currentSpace &&
                                  FamilyOf(currentSpace) == Space::kUncoloredTilingPattern &&
                                  GOGenSameSpace(static_cast<GOUncoloredTilingColorSpace*>(currentSpace)->GetBaseSpace(), base);
            if (!sameBase) {
                // The [/Pattern base] space the stream selects. The parser
                // pairs the pattern with that space itself; a space paired
                // with its underlying space alone is wrapped here (wrapping
                // the [/Pattern base] space again would select a pattern
                // space without components).
                if (!base) GOGeneratorExHandler::Raise();
                GSharedObject<GOColorSpaceResource> patternSpace(base);
                if (base->GetColorSpaceType() != Space::kPatternWithBase) {
                    const GADoc& doc = fManager.GetDocument();
                    const GAArray array(doc, kGADirect);
                    array.Append(GAName(doc, GBuffer("Pattern"), kGADirect));
                    array.Append(base->GetObject());
                    patternSpace = GOObjectFactory::GetInstance()->CreateColorSpace(array, false);
                }
                NameOperand(NameOf(patternSpace.Get()));
                Op(cs);
            }
            WriteColorValue(value);
            NameOperand(NameOf(uncolored->GetPattern()));
            Op(scn);
            break;
        }
        default:
            // A space the stream has no operator for.
            GOGeneratorExHandler::Raise();
        }
        // Both the space and the value are now in the stream, so the recorded colour can be relied
        // on from here on.
        if (fill)
            level.fillPending = false;
        else
            level.strokePending = false;
    }
    // Recorded after the operators have been written. The early returns above leave the state as
    // it was, which matches a stream in which nothing changed.
    if (fill)
        level.state.SetFillColor(color);
    else
        level.state.SetStrokeColor(color);
}

GOExtGStateResource& GOContentGenerator::PendingExtGState() {
    // Created at the first difference found, so an element that changes nothing makes no resource.
    // Later differences go into the same dictionary until FlushExtGState takes it.
    if (!fPending) {
        fPending = fManager.NewExtGState();
        ++fExtGStateCount;
    }
    return *static_cast<GOExtGStateResource*>(fPending.Get());
}

// Handles one entry through member pointers: get reads it from the element and from the top, put
// stores a differing value in the pending dictionary and set records it in the top. The three must
// name the same setting, or the recorded state would part from the stream.
template <class T>
void GOContentGenerator::ExtGStateEntry(const GOGraphicsState& state, T (GOGraphicsState::*get)() const,
                                        void (GOGraphicsState::*set)(T), void (GOExtGStateResource::*put)(T)) {
    const T value = (state.*get)();
    GOGraphicsState& top = Top().state;
    if (value == (top.*get)()) return;
    (PendingExtGState().*put)(value);
    (top.*set)(value);
}

void GOContentGenerator::WriteTransparency(const GOGraphicsState& state) {
    GOGraphicsState& top = Top().state;
    // A mask is placed by the matrix in force when "gs" sets it, not by the one the element paints
    // under. That is why the mask's matrix goes out before the dictionary is flushed, and why
    // Prologue writes the element's matrix later.
    GOSoftMaskDict* mask = GOGenEffectiveMask(state);
    const bool maskDiffers = !GOGenSameMask(mask, GOGenEffectiveMask(top));
    if (mask && maskDiffers) {
        // The mask is set in the state it was captured with.
        WriteMatrix(state.GetSoftMaskMatrix());
        const GOGraphicsState& captured = mask->GetGraphicsState();
        WriteColor(true, captured.GetFillColor());
        WriteColor(false, captured.GetStrokeColor());
        WriteLineState(captured);
        WriteTextState(captured);
    }
    // Fetched again because WriteMatrix can push a level and move the storage of fLevels, after
    // which a reference taken earlier may point to freed memory.
    GOGraphicsState& level = Top().state;
    ExtGStateEntry(state, &GOGraphicsState::GetFillAlpha, &GOGraphicsState::SetFillAlpha,
                   &GOExtGStateResource::SetFillAlpha);
    ExtGStateEntry(state, &GOGraphicsState::GetStrokeAlpha, &GOGraphicsState::SetStrokeAlpha,
                   &GOExtGStateResource::SetStrokeAlpha);
    ExtGStateEntry(state, &GOGraphicsState::GetAlphaIsShape, &GOGraphicsState::SetAlphaIsShape,
                   &GOExtGStateResource::SetAlphaIsShape);
    // Goes into the same pending dictionary as the alphas, so one "gs" sets them together.
    // Removing a mask needs an entry too, as leaving it out would keep the earlier mask in force.
    if (maskDiffers) {
        if (mask) {
            PendingExtGState().SetSoftMask(mask);
            level.SetSoftMask(mask);
        } else {
            PendingExtGState().SetSoftMaskNone();
            level.SetSoftMaskNone();
        }
    }
    GTable<GBuffer> modes;
    GTable<GBuffer> topModes;
    state.GetBlendModes(modes);
    level.GetBlendModes(topModes);
    if (!GOGenSameNames(modes, topModes)) {
        PendingExtGState().SetBlendModes(modes);
        level.SetBlendModes(modes);
    }
    (void)top;
}

void GOContentGenerator::WriteExtGState(const GOGraphicsState& state) {
    WriteTransparency(state);
    // Taken after WriteTransparency, which may have opened a level: the entries below must be
    // compared with and recorded in the level that is now on top.
    GOGraphicsState& top = Top().state;
    // Both entries are written and recorded together here, so the fill entry that follows finds no
    // difference and is not written a second time.
    if (state.GetStrokeOverprint() != top.GetStrokeOverprint()) {
        // "OP" alone would set the fill overprint too.
        PendingExtGState().SetOverprintStroke(state.GetStrokeOverprint());
        PendingExtGState().SetOverprintFill(state.GetFillOverprint());
        top.SetStrokeOverprint(state.GetStrokeOverprint());
        top.SetFillOverprint(state.GetFillOverprint());
    }
    ExtGStateEntry(state, &GOGraphicsState::GetFillOverprint, &GOGraphicsState::SetFillOverprint,
                   &GOExtGStateResource::SetOverprintFill);
    ExtGStateEntry(state, &GOGraphicsState::GetOverprintMode, &GOGraphicsState::SetOverprintMode,
                   &GOExtGStateResource::SetOverprintMode);
    // -1 stands for not set and keeps the current smoothness; the stroke adjustment below treats
    // its own not-set value in the same way.
    if (state.GetSmoothness() != -1 && state.GetSmoothness() != top.GetSmoothness()) {
        PendingExtGState().SetSmoothness(state.GetSmoothness());
        top.SetSmoothness(state.GetSmoothness());
    }
    if (state.GetStrokeAdjustment() != GOLineState::kAdjustNotSet &&
        state.GetStrokeAdjustment() != top.GetStrokeAdjustment()) {
        PendingExtGState().SetStrokeAdjustment(state.GetStrokeAdjustment());
        top.SetStrokeAdjustment(state.GetStrokeAdjustment());
    }
    ExtGStateEntry(state, &GOGraphicsState::GetTextKnockout, &GOGraphicsState::SetTextKnockout,
                   &GOExtGStateResource::SetTextKnockout);
    // A function given up after one was in force goes back to the device's
    // own (BG2, UCR2 and TR2 /Default): writing nothing would leave the
    // earlier one painting.
    if (!GOGenSameFunction(state.GetBlackGeneration(), top.GetBlackGeneration())) {
        PendingExtGState().SetBlackGeneration(state.GetBlackGeneration());
        top.SetBlackGeneration(state.GetBlackGeneration());
    }
    if (!GOGenSameFunction(state.GetUndercolorRemoval(), top.GetUndercolorRemoval())) {
        PendingExtGState().SetUndercolorRemoval(state.GetUndercolorRemoval());
        top.SetUndercolorRemoval(state.GetUndercolorRemoval());
    }
    // Transfer functions are compared as a list, so a change in one of them writes the whole list
    // again.
    GTable<GOFunction*> transfers;
    GTable<GOFunction*> topTransfers;
    state.GetTransferFunctions(transfers);
    top.GetTransferFunctions(topTransfers);
    if (!GOGenSameFunctions(transfers, topTransfers)) {
        PendingExtGState().SetTransfers(transfers);
        top.SetTransferFunctions(transfers);
    }
    // No halftone and /Default both leave the device its own halftone: a
    // change between them writes nothing, a change back to it /Default.
    const GAObject halftone = state.GetHalftone();
    const GAObject topHalftone = top.GetHalftone();
    const bool deviceHalftone = GOTransparencyState::IsDeviceHalftone(halftone);
    // An element on the device's own halftone needs an entry if the top has a real one; an element
    // with a real halftone needs one if the top has a different object.
    if (deviceHalftone ? !GOTransparencyState::IsDeviceHalftone(topHalftone) : !halftone.IsSameObject(topHalftone)) {
        if (deviceHalftone)
            PendingExtGState().SetDeviceHalftone();
        else
            PendingExtGState().SetHalftone(halftone);
        top.SetHalftone(halftone);
    }
    if (state.GetHalftonePhaseX() != top.GetHalftonePhaseX() || state.GetHalftonePhaseY() != top.GetHalftonePhaseY()) {
        PendingExtGState().SetHalftonePhase(state.GetHalftonePhaseX(), state.GetHalftonePhaseY());
        top.SetHalftonePhase(state.GetHalftonePhaseX(), state.GetHalftonePhaseY());
    }
    // Sends the collected entries, the transparency ones included, as a single "gs" ahead of the
    // element's matrix and operators.
    FlushExtGState();
}

void GOContentGenerator::FlushExtGState() {
    if (!fPending) return;
    // The local holder keeps the resource alive while the member is cleared, so the next
    // difference starts a new dictionary.
    GSharedObject<GOResource> pending = fPending;
    fPending = nullptr;
    GADict dict(pending->GetObject());
    // More than its /Type: something to set.
    if (dict.GetCount() > 1) {
        // The name is asked for here and not at creation, so a dictionary that sets nothing is not
        // named by this code.
        NameOperand(NameOf(pending.Get()));
        Op("gs");
    }
}

// --- paths ---

void GOContentGenerator::WriteSegments(GOPathBase& path) {
    for (int32_t s = 0; s < path.GetSubPathCount(); ++s) {
        const GOSubPath* sub = path.GetSubPath(s);
        GPathBuffer::Iterator it(sub->GetPathData());
        // Both points follow the reader's position: current is needed to spot curves that can be
        // shortened, and start is where "h" returns to.
        GPointBase<double> current;
        GPointBase<double> start;
        while (it.Next()) {
            switch (it.Kind()) {
            case GPathBuffer::kMoveTo:
                current = start = it.Point(0);
                Num(current.x);
                Num(current.y);
                Op("m");
                break;
            case GPathBuffer::kRect:
                for (int i = 0; i < 4; ++i) Num(it.Operand(i));
                Op("re");
                // After "re" the current point is the rectangle's corner, which matters if a curve
                // follows directly.
                current = start = it.Point(0);
                break;
            case GPathBuffer::kLineTo:
                current = it.Point(0);
                Num(current.x);
                Num(current.y);
                Op("l");
                break;
            case GPathBuffer::kCurveTo: {
                const GPointBase<double> p1 = it.Point(0);
                const GPointBase<double> p2 = it.Point(1);
                const GPointBase<double> p3 = it.Point(2);
                // A curve is shortened when one control point is implied. From (0, 0), the points
                // (0, 0), (5, 10), (10, 10) become "5 10 10 10 v"; a second control point equal to
                // the end gives "y". The comparison is tolerant, so a control point off by a
                // rounding error still shortens.
                if (GOGenEqual(p1.x, current.x) && GOGenEqual(p1.y, current.y)) {
                    for (double v : {p2.x, p2.y, p3.x, p3.y}) Num(v);
                    Op("v");
                } else if (GOGenEqual(p2.x, p3.x) && GOGenEqual(p2.y, p3.y)) {
                    for (double v : {p1.x, p1.y, p3.x, p3.y}) Num(v);
                    Op("y");
                } else {
                    for (double v : {p1.x, p1.y, p2.x, p2.y, p3.x, p3.y}) Num(v);
                    Op("c");
                }
                current = p3;
                break;
            }
            // These segments are stored in their short form already, with one control point and
            // the end, and are written as they are.
            case GPathBuffer::kCurveV:
            case GPathBuffer::kCurveY: {
                const GPointBase<double> p = it.Point(0);
                const GPointBase<double> end = it.Point(1);
                for (double v : {p.x, p.y, end.x, end.y}) Num(v);
                Op(it.Kind() == GPathBuffer::kCurveV ? "v" : "y");
                current = end;
                break;
            }
            case GPathBuffer::kClose:
                Op("h");
                // Closing moves the current point back to the start of the subpath, so a segment
                // after it is measured from there.
                current = start;
                break;
            default:
                break;
            }
        }
    }
}

void GOContentGenerator::VisitPathBase(GOPathBase* path) { WriteSegments(*path); }

void GOContentGenerator::VisitPath(GOPath* path) {
    // An empty path is dropped before its state is written, because a painting operator without a
    // path would be left over.
    if (fLevels.empty() || path->GetSubPathCount() == 0) return;
    GOGraphicsState state(GOGraphicsState::GetDefault());
    path->GetGraphicsState(state);
    Prologue(path, state);
    const bool stroked = path->IsStroked();
    // An unfilled path may still carry a fill rule; it is ignored so that neither a colour nor a
    // fill operator is written for it.
    const int32_t rule = path->IsFilled() ? path->GetFillRule() : GOLineState::kNoFill;
    if (rule != GOLineState::kNoFill) WriteColor(true, state.GetFillColor());
    if (stroked) {
        WriteColor(false, state.GetStrokeColor());
        WriteLineState(state);
    }
    WriteFlatness(state);
    // From the first segment to the painting operator no state operator may appear, so colours,
    // line state and flatness have all been written by now.
    WriteSegments(*path);
    // Picks one operator for fill and stroke together: even-odd gives "B*" or "f*", nonzero "B" or
    // "f", no fill "S" or "n". The "n" of a path that paints nothing still has to end it.
    if (rule == GOLineState::kEvenOdd)
        Op(stroked ? "B*" : "f*");
    else if (rule == GOLineState::kNonZero)
        Op(stroked ? "B" : "f");
    else
        Op(stroked ? "S" : "n");
}

// --- text ---

void GOContentGenerator::WriteTJ(const GOTextBase& text) {
    fOut.AppendByte('[');
    GBuffer collected;
    bool open = false;
    bool afterOffset = false;
    const int32_t count = text.GetStringCount();
    // There is one more adjustment than there are strings, hence the extra round. Strings "AB" and
    // "C" with adjustments 0, -120 and 0 give "[(AB)-120(C)] TJ": the offset closes the first
    // literal, and the next string opens another.
    for (int32_t i = 0; i <= count; ++i) {
        const double offset = text.GetAdjustment(i);
        // A negligible offset does not end the literal, so strings that simply follow one another
        // are joined into one.
        if (std::fabs(offset) > kGOGenMinOffset) {
            if (open) {
                collected.AppendByte(')');
                fOut.Append(collected);
                open = false;
                afterOffset = false;
            }
            if (afterOffset) fOut.AppendByte(' ');
            GOGenFormatNumber(offset, fScratch, false);
            fOut.Append(fScratch);
            afterOffset = true;
        }
        if (i == count) break;
        if (!open) {
            collected.SetLength(0);
            collected.AppendByte('(');
            open = true;
        }
        GBuffer bytes;
        text.GetString(i, bytes);
        EscapedString(bytes, collected);
    }
    // The last literal is still open when no offset follows the final string.
    if (open) {
        collected.AppendByte(')');
        fOut.Append(collected);
    }
    fOut.Append("] TJ\n");
}

void GOContentGenerator::WriteFont(GOFontResource* font, double size) {
    if (!font) return;
    GOGraphicsState& top = Top().state;
    // Comes before the unchanged-font return. The glyph procedures of a Type 3 font may use names
    // from this content's resources, and those names must survive the commit.
    if (font->GetTypeSet().Intersects(GOTypeSet(GOType3FontResource::kKind))) NoteInheritingResource(font);
    const GBuffer name = NameOf(font);
    GOFontResource* topFont = top.GetFont();
    // Two font objects under one resource name are the same font to the reader, so the name
    // decides when the pointers differ.
    const bool sameFont = topFont == font || (topFont && fManager.GetResourceName(topFont) == name);
    if (sameFont && size == top.GetFontSize()) return;
    NameOperand(name);
    Num(size);
    Op("Tf");
    top.SetFont(font);
    top.SetFontSize(size);
}

void GOContentGenerator::VisitTextBase(GOTextBase* text) {
    // Shared by painted and clipping text; the caller must have opened the text object. "Tm"
    // replaces the text matrix and does not add to it, so the text's position is written in full
    // and does not depend on the text before it.
    WriteTextStateOf(*text);
    WriteFont(text->GetFont(), text->GetFontSize());
    Matrix6(text->GetTextMatrix());
    Op("Tm");
    WriteTJ(*text);
}

void GOContentGenerator::VisitText(GOText* text) {
    if (fLevels.empty() || text->GetStringCount() == 0) return;
    GOGraphicsState state(GOGraphicsState::GetDefault());
    text->GetGraphicsState(state);
    Prologue(text, state);
    const GOLineState* line = state.GetLineState();
    // Colours are needed for what the mode paints; invisible text, mode 3, writes none.
    if (line->IsTextFilled()) WriteColor(true, state.GetFillColor());
    if (line->IsTextStroked()) {
        WriteColor(false, state.GetStrokeColor());
        WriteLineState(state);
    }
    WriteFlatness(state);
    Op("BT");
    const int32_t mode = GOGenTextMode(state);
    // The mode is kept per level, as "Q" restores it along with the rest. Clipping text in the
    // same level leaves mode 7 behind, and this puts the painting mode back.
    if (Top().renderMode != mode) {
        Num(mode);
        Op("Tr");
        Top().renderMode = mode;
    }
    VisitTextBase(text);
    Op("ET");
}

// --- clipping ---

void GOContentGenerator::VisitClipPath(GOClipPath* clip) {
    if (fLevels.empty() || clip->GetSubPathCount() == 0) return;
    // A clip on its own is skipped if the top already holds it. Inside a group or marked sequence
    // that test belongs to the enclosing Begin.
    if (NothingOpen() && TopHoldsClip(clip)) return;
    const bool nothingOpen = NothingOpen();
    // A clip can be undone by "Q" alone, so a free-standing one gets a level to live in.
    if (nothingOpen) OpenLevel();
    GOGenMatrix matrix;
    clip->GetMatrix(matrix);
    WriteMatrix(matrix);
    WriteSegments(*clip);
    // "W" merely marks the path for clipping; the "n" behind it ends the path without painting and
    // makes the clip take effect.
    Op(clip->GetFillRule() == GOLineState::kEvenOdd ? "W*" : "W");
    Op("n");
    // Within a group or sequence the clip is recorded by the enclosing End, as one object.
    if (nothingOpen) Top().state.AddClip(clip);
}

void GOContentGenerator::VisitClipText(GOClipText* clip) {
    // fSkipTextClip is up while the visit runs through a group that the top level already holds,
    // so its texts are passed over as well.
    if (fLevels.empty() || fSkipTextClip || clip->GetStringCount() == 0) return;
    if (NothingOpen() && TopHoldsClip(clip)) return;
    const bool nothingOpen = NothingOpen();
    if (nothingOpen) OpenLevel();
    GOGenMatrix matrix;
    clip->GetMatrix(matrix);
    const bool inGroup = fTextClipDepth > 0;
    std::unique_ptr<GOClipText> moved;
    GOClipText* written = clip;
    if (inGroup) {
        // Inside "BT" no "cm" may be written: the text matrix carries the
        // difference instead.
        if (!GOGenSameMatrix(matrix, Top().state.GetMatrix())) {
            // Works on a copy, since the clip object belongs to the content and must keep its own
            // matrix. The text matrix times the clip's matrix, times the inverse of the reader's,
            // gives the same place: under an identity matrix, text at (5, 5) in a clip shifted by
            // (20, 0) is written at (25, 5).
            moved.reset(new GOClipText(*clip));
            GOGenMatrix textMatrix = clip->GetTextMatrix();
            textMatrix.Concat(matrix);
            GOGenMatrix inverse = Top().written;
            inverse.Invert();
            textMatrix.Concat(inverse);
            moved->SetTextMatrix(textMatrix);
            written = moved.get();
        }
    } else {
        WriteMatrix(matrix);
        Op("BT");
    }
    // Mode 7 adds the glyphs to the clip without painting them. The clip takes effect at "ET",
    // which is why a group writes that once for its texts together.
    if (Top().renderMode != 7) {
        Op("7 Tr");
        Top().renderMode = 7;
    }
    VisitTextBase(written);
    if (!inGroup) Op("ET");
    if (nothingOpen) Top().state.AddClip(clip);
}

void GOContentGenerator::BeginTextClippingGroup(GOTextClippingGroup* group) {
    if (fLevels.empty()) return;
    // The whole group is tested at once, and the flag makes its texts skip themselves until the
    // End clears it.
    if (NothingOpen() && TopHoldsClip(group)) {
        fSkipTextClip = true;
        return;
    }
    if (NothingOpen()) OpenLevel();
    // The texts of a group share one "BT" and "ET", so their glyphs are joined into a single clip;
    // separate text objects would intersect instead. An empty group writes neither but still
    // counts in the depth, which keeps Begin and End paired.
    if (fTextClipDepth == 0 && group->GetCount() > 0) Op("BT");
    ++fTextClipDepth;
}

void GOContentGenerator::EndTextClippingGroup(GOTextClippingGroup* group) {
    if (fLevels.empty()) return;
    if (fSkipTextClip) {
        fSkipTextClip = false;
        return;
    }
    if (fTextClipDepth == 0) return;
    --fTextClipDepth;
    if (fTextClipDepth == 0 && group->GetCount() > 0) Op("ET");
    // Recorded after the depth has gone down, so the outermost group enters itself into the level
    // and an enclosed one leaves that to its surroundings.
    if (NothingOpen()) Top().state.AddClip(group);
}

void GOContentGenerator::BeginMarkedClipSequence(GOMarkedClipSequence* sequence) {
    if (fLevels.empty()) return;
    // One entry is pushed per Begin, true for a sequence the top already holds, so the End knows
    // whether a tag was written. Sequences can nest, so a single flag would not do.
    if (NothingOpen() && TopHoldsClip(sequence)) {
        fHeldSequences.push_back(true);
        return;
    }
    fHeldSequences.push_back(false);
    if (NothingOpen()) OpenLevel();
    ++fMarkedClipDepth;
    GAObject properties;
    sequence->GetProperties(properties);
    WriteTag(sequence->GetTag(), sequence->HasProperties(), sequence->GetPropertiesResource(), properties);
    if (sequence->IsPoint())
        Op(sequence->HasProperties() ? "DP" : "MP");
    else
        Op(sequence->HasProperties() ? "BDC" : "BMC");
}

void GOContentGenerator::EndMarkedClipSequence(GOMarkedClipSequence* sequence) {
    if (fLevels.empty()) return;
    const bool held = !fHeldSequences.empty() && fHeldSequences.back();
    // Popped before the early returns, so the stack stays in step with the Begins even when
    // nothing else is left to do.
    if (!fHeldSequences.empty()) fHeldSequences.pop_back();
    if (held) return;
    if (fMarkedClipDepth == 0) return;
    --fMarkedClipDepth;
    // A point was written with "DP" or "MP" and opens nothing, so an "EMC" for it would close an
    // outer sequence.
    if (!sequence->IsPoint()) Op("EMC");
    if (NothingOpen()) Top().state.AddClip(sequence);
}

// --- marked content ---

void GOContentGenerator::WriteTag(const GBuffer& tag, bool hasProperties, GOResource* resource,
                                  const GAObject& inlineProperties) {
    // Writes the operands and leaves the operator to the caller: the tag alone, the tag with the
    // name of a property resource, or the tag with the dictionary spelled out. The resource is
    // preferred when both are there, and properties announced but missing end the generation.
    NameOperand(tag);
    if (!hasProperties) return;
    if (resource) {
        NameOperand(NameOf(resource));
        return;
    }
    if (!inlineProperties.IsValid()) GOGeneratorExHandler::Raise();
    WriteInlineDict(inlineProperties, false);
}

void GOContentGenerator::WriteInlineDict(const GAObject& dict, bool asImageDict) {
    // The dictionary is written to a buffer of its own so that its brackets can be edited before
    // it joins the stream.
    GBuffer text;
    {
        GProgressStep step(0);
        GAInlineGenerator writer(text);
        GADeepProcessingStrategy strategy;
        dict.GetObjectImp()->Accept(writer, strategy);
    }
    if (asImageDict) {
        // "BI" takes the entries without the brackets around them.
        uint8_t* bytes = text.Data();
        // The brackets are overwritten with blanks in place, so the other bytes need not move:
        // "<</W 8/H 8>>" becomes "/W 8/H 8" with two blanks on either side. Brackets of nested
        // dictionaries stay.
        if (text.Length() >= 2 && bytes[0] == '<' && bytes[1] == '<') {
            bytes[0] = ' ';
            bytes[1] = ' ';
        }
        // The search runs back to the last ">", so anything the writer puts behind the closing
        // brackets does not hide them.
        int32_t end = text.Length();
        while (end > 0 && bytes[end - 1] != '>') --end;
        if (end >= 2 && bytes[end - 2] == '>') {
            bytes[end - 1] = ' ';
            bytes[end - 2] = ' ';
        }
    }
    fOut.Append(text);
}

void GOContentGenerator::BeginMarkedContainer(GOMarkedContainer* container) {
    if (fLevels.empty()) return;
    // Read before the tag is written, as the tag changes the length. If a "q" came just before, it
    // goes on counting as fresh, and the first element inside does not open another level.
    const bool afterQ = fOut.Length() == fLastQEnd;
    GAObject properties;
    container->GetProperties(properties);
    WriteTag(container->GetTag(), container->HasProperties(), container->GetPropertiesResource(), properties);
    Op(container->HasProperties() ? "BDC" : "BMC");
    if (afterQ) MovePastOpenLevel();
}

void GOContentGenerator::EndMarkedContainer(GOMarkedContainer*) {
    if (fLevels.empty()) return;
    Op("EMC");
}

void GOContentGenerator::VisitMark(GOMark* mark) {
    if (fLevels.empty()) return;
    GAObject properties;
    mark->GetProperties(properties);
    // A mark is a single point, so no matching end is expected and no depth is kept.
    WriteTag(mark->GetTag(), mark->HasProperties(), mark->GetPropertiesResource(), properties);
    Op(mark->HasProperties() ? "DP" : "MP");
}

void GOContentGenerator::VisitBeginCompatibility(GOBeginCompatibility*) {
    if (fLevels.empty()) return;
    // Between "BX" and "EX" a reader ignores operators it does not know. The pair changes no
    // graphics state, so a "q" just before it still counts as fresh.
    const bool afterQ = fOut.Length() == fLastQEnd;
    Op("BX");
    if (afterQ) MovePastOpenLevel();
}

void GOContentGenerator::VisitEndCompatibility(GOEndCompatibility*) {
    if (fLevels.empty()) return;
    const bool afterQ = fOut.Length() == fLastQEnd;
    Op("EX");
    if (afterQ) MovePastOpenLevel();
}

void GOContentGenerator::VisitInlinePS(GOInlinePS* ps) {
    if (fLevels.empty()) return;
    GBuffer text;
    // The program text is written as a literal string operand and needs the same escaping as shown
    // text, or a bracket in it could end the string early.
    text.AppendByte('(');
    EscapedString(ps->GetText(), text);
    text.AppendByte(')');
    fOut.Append(text);
    fOut.AppendByte(' ');
    Op("PS");
}

// --- XObjects, images, shadings ---

void GOContentGenerator::VisitShading(GOShading* shading) {
    if (fLevels.empty()) return;
    // "sh" fills the current clip and uses no current colour, so the common prologue is the whole
    // state it needs.
    VisitElement(shading);
    NameOperand(NameOf(shading->GetShadingResource()));
    Op("sh");
}

void GOContentGenerator::VisitPSXObject(GOPSXObject* xobject) {
    if (fLevels.empty()) return;
    VisitElement(xobject);
    NameOperand(NameOf(xobject->GetResource()));
    Op("Do");
}

void GOContentGenerator::VisitXObject(GOXObject* xobject) {
    if (fLevels.empty()) return;
    VisitElement(xobject);
    // Forms alone among these resources have content whose names may be resolved here, so other
    // kinds are not examined.
    if (xobject->GetResource() && xobject->GetResource()->GetTypeSet().Intersects(GOTypeSet(GOFormResource::kKind)))
        NoteInheritingResource(xobject->GetResource());
    NameOperand(NameOf(xobject->GetResource()));
    Op("Do");
}

void GOContentGenerator::VisitImage(GOImage* image) {
    if (fLevels.empty()) return;
    GOGraphicsState state(GOGraphicsState::GetDefault());
    image->GetGraphicsState(state);
    RewindLevels(state);
    WriteClip(image, state);
    WriteExtGState(state);
    // An image mask is a stencil painted in the fill colour; other images bring their own colours
    // and need none written.
    if (image->IsImageMask()) WriteColor(true, state.GetFillColor());
    WriteRenderingIntent(state);
    // The matrix stretches the unit square to the image's size and is of no use to what follows,
    // so it goes into a level that is closed right after "Do". If OpenLevel declines because a "q"
    // is fresh, that one is used and closed instead.
    if (!fElementLevel) fElementLevel = OpenLevel();
    WriteMatrix(state.GetMatrix());
    NameOperand(NameOf(image->GetResource()));
    Op("Do");
    CloseLevel();
}

void GOContentGenerator::BeginForm(GOForm* form) {
    if (fLevels.empty()) return;
    GOGraphicsState state(GOGraphicsState::GetDefault());
    form->GetGraphicsState(state);
    RewindLevels(state);
    WriteClip(form, state);
    if (!fElementLevel) fElementLevel = OpenLevel();
    // A form whose content changed is written anew and can start from whatever the stream has set
    // up here. An unchanged stream was made for a particular starting state, which has to be
    // established before it is placed.
    const bool rewritten = form->IsContentModified();
    if (rewritten) {
        WriteTransparency(state);
        FlushExtGState();
    } else {
        // The state the form's own content expects to start from.
        GOGraphicsState expected(GOGraphicsState::GetDefault());
        form->GetInitialGraphicsState(expected);
        // Transparency comes from the placement and not from the form's own expectation, as it
        // governs how this placement is composited.
        expected.SetTransparencyState(state.GetTransparencyState());
        WriteExtGState(expected);
        WriteColor(true, expected.GetFillColor());
        WriteColor(false, expected.GetStrokeColor());
        WriteLineState(expected);
        WriteFlatness(expected);
        WriteTextState(expected);
        WriteFont(expected.GetFont(), expected.GetFontSize());
        WriteRenderingIntent(expected);
    }
    // Written after the state, since a soft mask set above may have left its own matrix in force.
    WriteMatrix(state.GetMatrix());
    if (rewritten) {
        // The form's content starts from what the stream has established here.
        form->SetFullGraphicsState(Top().state);
        if (!form->WriteContent(true)) GOGeneratorExHandler::Raise();
    }
    // Reads the form's stream and resources, so it has to follow the rewrite above.
    NoteInheritingResource(form->GetResource());
    NameOperand(NameOf(form->GetResource()));
    Op("Do");
    CloseLevel();
}

void GOContentGenerator::WriteInlineImageColorSpace(GOInlineImage& image, const GADoc& doc, const GADict& dict) {
    GOColorSpaceResource* space = image.GetColorSpace();
    if (!space) return;
    typedef GOColorSpaceResource Space;
    const int32_t family = FamilyOf(space);
    GBuffer name;
    switch (family) {
    // Device spaces are written by their family name. A space that is itself just a name keeps
    // that name, and a space built from an array is reached through its resource name, as an
    // inline dictionary refers to it by name.
    case Space::kDeviceGray: name = GBuffer("DeviceGray"); break;
    case Space::kDeviceRGB: name = GBuffer("DeviceRGB"); break;
    case Space::kDeviceCMYK: name = GBuffer("DeviceCMYK"); break;
    case Space::kIndexed:
    case Space::kSeparation:
    case Space::kDeviceN:
    case Space::kCalGray:
    case Space::kCalRGB:
    case Space::kLab:
    case Space::kICCBased: {
        const GAObject& object = space->GetObject();
        if (object.IsValid() && object.GetType() == kGAName)
            GAName(object).GetString(name);
        else
            name = NameOf(space);
        break;
    }
    default:
        // For families not listed above, such as patterns, no entry is written.
        return;
    }
    // The name is created in the same mode as the dictionary that receives it.
    dict.Put(GName("CS"), GAName(doc, name, dict.IsInline() ? kGAInline : kGADirect));
}

void GOContentGenerator::VisitInlineImage(GOInlineImage* image) {
    if (fLevels.empty()) return;
    GOGraphicsState state(GOGraphicsState::GetDefault());
    image->GetGraphicsState(state);
    RewindLevels(state);
    WriteClip(image, state);
    WriteExtGState(state);
    const GADict source = image->GetDict();
    if (!source.IsValid()) GOGeneratorExHandler::Raise();
    const GADoc doc = source.GetDoc();
    const int32_t mode = source.IsInline() ? kGAInline : kGADirect;
    // Entries are copied to a new dictionary so that the image's own stays unchanged. Both
    // spellings of the colour space key are left out, which keeps the old entry from standing
    // beside the one written below.
    const GADict dict(doc, mode);
    {
        GADictIterator entries(source);
        GName key("");
        GAObject value;
        while (entries.Next(key, value))
            if (!(key == GName("ColorSpace")) && !(key == GName("CS"))) dict.Put(key, value);
    }
    // A stencil has no colour space and takes the fill colour; other images get their space entry
    // instead.
    if (image->IsImageMask())
        WriteColor(true, state.GetFillColor());
    else
        WriteInlineImageColorSpace(*image, doc, dict);
    WriteRenderingIntent(state);
    if (!fElementLevel) fElementLevel = OpenLevel();
    WriteMatrix(state.GetMatrix());
    // From "BI" to "EI" no other operator may appear, so state, level and matrix are finished
    // before it.
    Op("BI");
    WriteInlineDict(dict, true);
    // Data read from right after "ID" keep the blank that began them: it is
    // written as the one that ends "ID", so that reading them back gives
    // the same bytes.
    const GBuffer& data = image->GetData();
    // If the data begin with a blank that a reader would take as the separator, "ID" is written
    // without a line end and that blank does the separating. Otherwise the line end after "ID" is
    // the separator and the data follow whole.
    if (data.Length() > 0 && GOContentParser::IsInlineImageBlank(data[0]) &&
        GOContentParser::InlineDataStartAfterID(dict))
        fOut.Append("ID");
    else
        Op("ID");
    fOut.Append(data);
    // Sets "EI" apart from the last data byte, so that the two are not read as one token.
    fOut.AppendByte('\n');
    Op("EI");
    // Ends the level that carries the image's matrix, as for an image placed with "Do".
    CloseLevel();
}
