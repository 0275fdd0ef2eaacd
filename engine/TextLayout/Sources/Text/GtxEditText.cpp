/*
 * Turns the records of a text report into owned glyphs, classifies them by their text, brackets
 * them with a start and an end glyph and hands them to a layout. Sorting, gap filling, line
 * breaking, measuring and moving then work on that one list, which cursor and selection are built
 * on. Index lookups rest on a lazily built map, so code that changes the list must call
 * GlyphsChanged afterwards. Page content follows in a second step: the Add...Visitors methods fill
 * a table with visitors, and the reflow visitor shares the recorded moves with the command map the
 * layout filled.
 */
#include "GtxEditText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "GASCIIEncoding.h"
#include "GBuffer.h"
#include "GEncoding.h"
#include "GException.h"
#include "GOTextBase.h"
#include "GOTypeSet.h"
#include "GOVSelectType.h"
#include "GOVTable.h"
#include "GString.h"
#include "GtxEditTextJoinGlyphs.h"
#include "GtxEditTextLayout.h"
#include "GtxEditTextReflowVisitor.h"
#include "GtxEditTextUpdateGlyphs.h"
#include "GtxLayoutFactory.h"
#include "GtxTextInfoReport.h"

namespace {

// The characters after which a line may break.
const char kBreakCharacters[] = " !'),./:;<=>?\\]}|-";

// 0 for a character, else the kind the text of the part makes it.
int32_t KindOfText(const GOTextBase* part) {
    if (!part) return kGtxCharacterGlyph;
    GString text;
    // GetText leaves the text as it was when the bytes do not convert: start
    // empty, so such a character is not taken for the one before it.
    text.Clear();
    part->GetText(text);
    if (text.IsEmpty()) return kGtxCharacterGlyph;
    GBuffer bytes;
    // Only text that converts exactly to one ASCII byte can be a space or a break; a part with
    // several characters, or one outside ASCII, stays a plain character.
    if (text.ConvertTo(bytes, GASCIIEncoding::Instance()) != kEncodingExact || bytes.Length() != 1)
        return kGtxCharacterGlyph;
    const char c = static_cast<char>(bytes.Data()[0]);
    if (c == ' ') return kGtxSpaceGlyph;
    // strchr also finds the terminating zero of the list, so without the first test a zero byte
    // would count as a break character.
    if (c != '\0' && std::strchr(kBreakCharacters, c)) return kGtxWordBreakGlyph;
    return kGtxCharacterGlyph;
}

}  // namespace

GtxEditText::GtxEditText(const GtxTextInfoReport& report, const GtxEditTextLayout* layoutTemplate)
    : fCursor(fGlyphs), fSelection(fCursor) {
    try {
        fGlyphs.reserve(static_cast<size_t>(report.Count()) + 2);
        for (int32_t i = 0; i < report.Count(); ++i) {
            const GtxTextInfo& info = report.At(i);
            fGlyphs.push_back(new GtxEditTextCharacterGlyph(info.textPart, info.start, info.end, info.size,
                                                            info.mHeight, info.ascent, info.descent));
        }
        // Classifying replaces glyph objects, so it comes before the text object map is built,
        // which keeps pointers to them.
        Classify();
        fGlyphs.insert(fGlyphs.begin(), new GtxEditTextStartGlyph);
        fGlyphs.push_back(new GtxEditTextEndGlyph(*this));
        GlyphsChanged();
        GtxEditTextLayout* layout =
            layoutTemplate ? GtxLayoutFactory::Instance()->MakeFromTemplate(*this, *layoutTemplate) : nullptr;
        // The throw lands in the handler below, so this failure frees the glyphs in the same way
        // as one inside Layout.
        if (!layout) throw GCustomException(2450, GString("The text layout has no layout for this template"));
        SetLayout(layout, true);
        fLayout->Layout(*this, true);
        BuildTextObjectMap();
        const int32_t caret = fCursor.FirstNavigable();
        fCursor.SetCaret(caret);
        fSelection.SetValue(GtxSelectionValue{caret, caret, 0});
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the layout and
        // the glyphs are released here.
        SetLayout(nullptr, false);
        DeleteGlyphs();
        throw;
    }
}

GtxEditText::~GtxEditText() {
    DeleteGlyphs();
    SetLayout(nullptr, false);
}

// Index and map hold pointers to the deleted glyphs, so both are dropped together with the list.
void GtxEditText::DeleteGlyphs() {
    for (GtxEditTextGlyphBase* glyph : fGlyphs) delete glyph;
    fGlyphs.clear();
    GlyphsChanged();
    fTextObjectMap.clear();
}

// Setting the layout already in place deletes nothing and only changes the ownership flag. A null
// layout releases an owned one, which is how the destructor uses it.
void GtxEditText::SetLayout(GtxEditTextLayout* layout, bool owned) {
    if (fLayout != layout && fLayoutOwned) delete fLayout;
    fLayout = layout;
    fLayoutOwned = owned;
}

// Gives each placeable glyph the class its text asks for, at the same place in the list. A glyph
// whose kind already matches keeps its object, so pointers to it stay valid; pointers to a
// replaced one do not.
void GtxEditText::Classify() {
    for (GtxEditTextGlyphBase*& glyph : fGlyphs) {
        if (!glyph->IsOf(kGtxPlaceableMask)) continue;
        const int32_t kind = KindOfText(glyph->TextPart());
        if (kind == glyph->Kind()) continue;
        // The cast relies on placeable glyphs being character glyphs or derived from them. The
        // replacement is made from this data, so the old glyph may be deleted only afterwards.
        const auto& data = static_cast<const GtxEditTextCharacterGlyph&>(*glyph);
        GtxEditTextGlyphBase* replacement = nullptr;
        if (kind == kGtxSpaceGlyph)
            replacement = new GtxEditTextSpaceGlyph(data);
        else if (kind == kGtxWordBreakGlyph)
            replacement = new GtxEditTextWordBreakGlyph(data);
        else
            replacement = new GtxEditTextCharacterGlyph(data);
        delete glyph;
        glyph = replacement;
    }
    GlyphsChanged();
}

// When two glyphs share a text part, the later one in the list wins.
void GtxEditText::BuildTextObjectMap() {
    fTextObjectMap.clear();
    for (GtxEditTextGlyphBase* glyph : fGlyphs)
        if (glyph->IsOf(kGtxPlaceableMask)) fTextObjectMap[glyph->TextPart()] = glyph;
}

GtxEditTextGlyphBase* GtxEditText::GlyphOfTextPart(const GOTextBase* part) const {
    auto it = fTextObjectMap.find(part);
    return it == fTextObjectMap.end() ? nullptr : it->second;
}

// Rebuilds the index on the first call after a change of the list, then answers from the map. A
// glyph that is not in the list gives -1.
int32_t GtxEditText::IndexOf(const GtxEditTextGlyphBase* glyph) const {
    if (!fIndexValid) {
        fIndex.clear();
        fIndex.reserve(fGlyphs.size());
        for (size_t i = 0; i < fGlyphs.size(); ++i) fIndex[fGlyphs[i]] = static_cast<int32_t>(i);
        fIndexValid = true;
    }
    auto it = fIndex.find(glyph);
    return it == fIndex.end() ? -1 : it->second;
}

// Both extremes start at 0, so descents of -2 and -3 give -3, while ascents below 0 leave 0. The
// range is clipped to the list and excludes `to`; callers that pass GlyphCount() - 1 therefore
// leave out the end glyph.
void GtxEditText::VerticalExtent(int32_t from, int32_t to, double& ascent, double& descent) const {
    double a = 0.0, d = 0.0;
    bool found = false;
    const int32_t end = std::min(to, GlyphCount());
    for (int32_t i = std::max(from, 0); i < end; ++i) {
        const GtxEditTextGlyphBase* glyph = GlyphAt(i);
        if (!glyph->IsOf(kGtxNavigableMask)) continue;
        found = true;
        a = std::max(a, glyph->Ascent());
        d = std::min(d, glyph->Descent());
    }
    // Without a navigable glyph the start glyph supplies the metrics, and these are not held to
    // the limits at 0.
    if (!found) {
        a = GlyphAt(0)->Ascent();
        d = GlyphAt(0)->Descent();
    }
    ascent = a;
    descent = d;
}

// Here `to` is included, unlike in VerticalExtent. Squared distances are enough for comparing, and
// of equally near glyphs the first is kept. If the range has no navigable glyph, the cursor's
// search from `from` decides.
int32_t GtxEditText::NearestGlyph(int32_t from, int32_t to, const GtxPoint& point) const {
    int32_t best = -1;
    double bestDistance = 0.0;
    const int32_t end = std::min(to, GlyphCount() - 1);
    for (int32_t i = std::max(from, 0); i <= end; ++i) {
        const GtxEditTextGlyphBase* glyph = GlyphAt(i);
        if (!glyph->IsOf(kGtxNavigableMask)) continue;
        const GtxVector v = glyph->Start() - point;
        const double distance = v.x * v.x + v.y * v.y;
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best >= 0 ? best : fCursor.NextNavigable(from, true);
}

// The length of `v`, negative when it points against the baseline. With a layout angle of 90 and v
// = (0, -2), the direction is -90, the difference -180, brought to 180, and the result -2. A
// vector exactly at right angles to the baseline counts as positive.
double GtxEditText::SignedLength(const GtxVector& v) const {
    const double length = v.Length();
    double d = std::atan2(v.y, v.x) / kGtxDegreesToRadians - fLayout->GetAngle();
    d = std::fmod(d, 360.0);
    if (d < 0.0) d += 360.0;
    return d > 90.0 && d < 270.0 ? -length : length;
}

double GtxEditText::SignedCharacterSpacing() const { return SignedLength(fLayout->GetCharacterSpacing()); }

// Word spacing is what a space takes beyond the character spacing: 3 for spaces and 1 for
// characters along the baseline give 2.
double GtxEditText::SignedWordSpacing() const {
    return SignedLength(fLayout->GetSpaceSpacing() - fLayout->GetCharacterSpacing());
}

// Appends to `quads` without clearing it, and adds nothing when the value's flag is 0.
void GtxEditText::LineQuads(const GtxSelectionValue& value, std::vector<GtxLineQuad>& quads) const {
    if (!value.flag) return;
    int32_t first = 0, last = 0;
    fSelection.Range(value, first, last);
    std::vector<std::pair<int32_t, int32_t>> lines;
    fCursor.LinesOfRange(first, last, lines);
    LineQuadsOf(lines, quads);
}

void GtxEditText::LineQuadsOf(const std::vector<std::pair<int32_t, int32_t>>& lines,
                              std::vector<GtxLineQuad>& quads) const {
    if (lines.empty()) return;
    double ascent = 0.0, descent = 0.0;
    // The extent is taken over the whole text and not per line, so the quads of one call have the
    // same height even where lines differ in size.
    VerticalExtent(0, GlyphCount() - 1, ascent, descent);
    const double a = fLayout ? fLayout->GetAngle() * kGtxDegreesToRadians : 0.0;
    // The baseline direction turned a quarter counterclockwise; at angle 0 it is (0, 1). The
    // corners below run from the start at the descent to the end, then back along the ascent.
    const GtxVector up(-std::sin(a), std::cos(a));
    for (const auto& line : lines) {
        const GtxPoint s = GlyphAt(line.first)->Start();
        const GtxPoint e = GlyphAt(line.second)->End();
        GtxLineQuad quad;
        quad.valid = 1;
        quad.corners[0] = s + up * descent;
        quad.corners[1] = e + up * descent;
        quad.corners[2] = e + up * ascent;
        quad.corners[3] = s + up * ascent;
        quads.push_back(quad);
    }
}

// Picks the size whose glyphs advance furthest in sum, not the one with the most glyphs: two
// glyphs of size 12 advancing 30 each beat five of size 10 advancing 10 each, 60 against 50. Sizes
// are grouped by exact equality. Without navigable glyphs the start glyph's size is returned.
double GtxEditText::DominantSize(int32_t from, int32_t to) const {
    // Sizes in the order first met, so that equal lengths pick the first.
    std::vector<std::pair<double, GtxVector>> sums;
    std::unordered_map<double, size_t> slot;
    const int32_t end = std::min(to, GlyphCount());
    for (int32_t i = std::max(from, 0); i < end; ++i) {
        const GtxEditTextGlyphBase* glyph = GlyphAt(i);
        if (!glyph->IsOf(kGtxNavigableMask)) continue;
        const double size = glyph->Size();
        auto it = slot.find(size);
        if (it == slot.end()) {
            it = slot.emplace(size, sums.size()).first;
            sums.emplace_back(size, GtxVector());
        }
        // Advances are added as vectors, so opposite ones cancel before the length is taken.
        sums[it->second].second += glyph->Advance();
    }
    if (sums.empty()) return GlyphAt(0)->Size();
    double best = 0.0, bestLength = 1e-37;
    for (const auto& entry : sums) {
        const double length = entry.second.Length();
        if (length > bestLength) {
            best = entry.first;
            bestLength = length;
        }
    }
    return best;
}

// GlyphsChanged does not drop this value; whoever changes sizes or the glyphs that count must call
// ForgetDominantSize.
double GtxEditText::CachedDominantSize() const {
    if (fDominantSize == kNotComputed) fDominantSize = DominantSize(0, GlyphCount() - 1);
    return fDominantSize;
}

// Sorts the distances between neighbouring placeable glyphs into spacing and missing spaces. It
// takes neighbours in list order, so the list must already be in reading order. The spacing of the
// last placeable glyph is left as it was.
void GtxEditText::ComputeSpacing() {
    std::vector<int32_t> placeable;
    for (int32_t i = 0; i < GlyphCount(); ++i)
        if (GlyphAt(i)->IsOf(kGtxPlaceableMask)) placeable.push_back(i);
    if (placeable.empty()) return;

    GtxVector spaceSum;
    int32_t spaceCount = 0;
    if (GlyphAt(placeable[0])->Kind() == kGtxSpaceGlyph) {
        spaceSum = GlyphAt(placeable[0])->Extent();
        spaceCount = 1;
    }
    // Glyphs that a gap follows, with the gap.
    std::vector<std::pair<int32_t, GtxVector>> gaps;
    for (size_t k = 1; k < placeable.size(); ++k) {
        GtxEditTextGlyphBase* previous = GlyphAt(placeable[k - 1]);
        GtxEditTextGlyphBase* current = GlyphAt(placeable[k]);
        const GtxVector gap = current->Start() - previous->End();
        // A third of the smaller M height separates the two cases: heights 9 and 12 give a limit
        // of 3, so a gap of 2.5 becomes spacing and one of 5 an empty space. After a real space
        // any gap is spacing, since the space is already there.
        const double limit = std::min(previous->MHeight(), current->MHeight()) / 3.0;
        if (gap.Length() <= limit || previous->Kind() == kGtxSpaceGlyph) {
            previous->SetSpacing(gap);
        } else {
            previous->SetSpacing(GtxVector());
            gaps.emplace_back(placeable[k - 1], gap);
        }
        if (current->Kind() == kGtxSpaceGlyph) {
            spaceSum += current->Extent();
            ++spaceCount;
        }
    }
    // The mean width of the real spaces sets the width of the filled ones; without real spaces it
    // is zero and the whole gap becomes spacing.
    const GtxVector average = spaceCount ? spaceSum / spaceCount : GtxVector();

    // One pass that puts every empty space right after its glyph. The gaps
    // are derived afresh from the positions, so the empty spaces of an
    // earlier pass go: a second layout of the text must not fill a gap twice.
    bool hadEmptySpaces = false;
    for (const GtxEditTextGlyphBase* glyph : fGlyphs) hadEmptySpaces |= glyph->Kind() == kGtxEmptySpaceGlyph;
    if (gaps.empty() && !hadEmptySpaces) return;
    GtxGlyphList glyphs;
    glyphs.reserve(fGlyphs.size() + gaps.size());
    size_t next = 0;
    for (int32_t i = 0; i < GlyphCount(); ++i) {
        GtxEditTextGlyphBase* glyph = fGlyphs[static_cast<size_t>(i)];
        if (glyph->Kind() == kGtxEmptySpaceGlyph) {
            delete glyph;
            continue;
        }
        glyphs.push_back(glyph);
        // The gaps hold indices of the old list in ascending order, so one running position is
        // enough; the old list must stay unchanged until the swap.
        if (next < gaps.size() && gaps[next].first == i) {
            const GtxPoint start = glyph->End() + glyph->Spacing();
            // Width and spacing together equal the gap, so the next glyph keeps its place: a gap
            // of 5 with an average of 3 gives a width of 3 and a spacing of 2.
            glyphs.push_back(new GtxEditTextEmptySpaceGlyph(*this, start, start + average, gaps[next].second - average));
            ++next;
        }
    }
    fGlyphs.swap(glyphs);
    GlyphsChanged();
}

// The first and last glyph are left out of the sort, so the start and end glyphs keep their
// places. Glyphs that the layout ranks equal keep their order.
void GtxEditText::SortGlyphs(const GtxEditTextLayout& layout) {
    if (fGlyphs.size() < 3) return;
    std::stable_sort(fGlyphs.begin() + 1, fGlyphs.end() - 1,
                     [&layout](const GtxEditTextGlyphBase* a, const GtxEditTextGlyphBase* b) {
                         return layout.IsBefore(*a, *b);
                     });
    GlyphsChanged();
}

// Sorts by local y first, cuts the result into lines, then sorts each line by local x. Local
// coordinates are worked out once per glyph and kept beside it.
void GtxEditText::SortGlyphsInLines(const GtxMatrix& toLocal, double tolerance) {
    if (fGlyphs.size() < 3) return;
    struct Keyed {
        double x, y;
        GtxEditTextGlyphBase* glyph;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(fGlyphs.size() - 2);
    for (size_t i = 1; i + 1 < fGlyphs.size(); ++i) {
        const GtxPoint p = toLocal.Apply(fGlyphs[i]->Start());
        keyed.push_back(Keyed{p.x, p.y, fGlyphs[i]});
    }
    // Top first; a NaN coordinate sorts as if it were 0, so the order stays total.
    auto key = [](double v) { return std::isnan(v) ? 0.0 : v; };
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&key](const Keyed& a, const Keyed& b) { return key(a.y) > key(b.y); });
    for (size_t lineStart = 0; lineStart < keyed.size();) {
        // The tolerance counts from the line's first glyph, not from the previous one, so small
        // drifts cannot add up. With 0.01 and y values 100, 99.995 and 99.985, the third lies
        // 0.015 below the first and opens a new line.
        const double top = key(keyed[lineStart].y);
        size_t lineEnd = lineStart + 1;
        while (lineEnd < keyed.size() && top - key(keyed[lineEnd].y) <= tolerance) ++lineEnd;
        std::stable_sort(keyed.begin() + static_cast<std::ptrdiff_t>(lineStart),
                         keyed.begin() + static_cast<std::ptrdiff_t>(lineEnd),
                         [&key](const Keyed& a, const Keyed& b) { return key(a.x) < key(b.x); });
        lineStart = lineEnd;
    }
    for (size_t i = 0; i < keyed.size(); ++i) fGlyphs[i + 1] = keyed[i].glyph;
    GlyphsChanged();
}

// The first entry is the start of the first line and gets no break: starts 1, 5 and 9 put breaks
// before the glyphs at 5 and 9. The indices mean the list before insertion, hence the separate new
// list.
void GtxEditText::InsertLineBreaks(const GTable<int32_t>& lineStarts) {
    if (lineStarts.Count() < 2) return;
    GtxGlyphList glyphs;
    // Room for every glyph and break is reserved up front, so the appends below do not reallocate.
    glyphs.reserve(fGlyphs.size() + static_cast<size_t>(lineStarts.Count()));
    int32_t next = 1;
    try {
        for (int32_t i = 0; i < GlyphCount(); ++i) {
            // A start that occurs twice gives two breaks in a row, that is, an empty line.
            while (next < lineStarts.Count() && lineStarts[next] == i) {
                glyphs.push_back(new GtxEditTextLineBreakGlyph);
                ++next;
            }
            glyphs.push_back(fGlyphs[static_cast<size_t>(i)]);
        }
    } catch (...) {
        for (GtxEditTextGlyphBase* glyph : glyphs)
            if (glyph->Kind() == kGtxLineBreakGlyph) delete glyph;
        throw;
    }
    fGlyphs.swap(glyphs);
    GlyphsChanged();
}

// Compacts the list in place: `kept` never runs ahead of the glyph being read, so no unread entry
// is overwritten. A list without breaks keeps its index.
void GtxEditText::DeleteLineBreaks() {
    size_t kept = 0;
    for (GtxEditTextGlyphBase* glyph : fGlyphs) {
        if (glyph->Kind() == kGtxLineBreakGlyph)
            delete glyph;
        else
            fGlyphs[kept++] = glyph;
    }
    if (kept == fGlyphs.size()) return;
    fGlyphs.resize(kept);
    GlyphsChanged();
}

// `extent` ends with the last glyph itself, while `extentWithSpaces` adds the spacing after it and
// the advances up to `lastWithSpaces`. Extents 5 and 6 with spacings of 1, then a space advancing
// 4, give 12 and 17. The lengths are the local x parts of these vectors.
GtxWordRun GtxEditText::MeasureRun(int32_t first, int32_t last, int32_t lastWithSpaces,
                                   const GtxMatrix& toLocal) const {
    GtxWordRun run;
    run.first = first;
    run.last = last;
    run.lastWithSpaces = lastWithSpaces;
    for (int32_t i = first; i <= last; ++i) {
        run.extent += GlyphAt(i)->Extent();
        if (i < last) run.extent += GlyphAt(i)->Spacing();
    }
    run.extentWithSpaces = run.extent;
    if (last >= first) run.extentWithSpaces += GlyphAt(last)->Spacing();
    for (int32_t i = last + 1; i <= lastWithSpaces; ++i) run.extentWithSpaces += GlyphAt(i)->Advance();
    run.length = toLocal.LocalX(run.extent);
    run.lengthWithSpaces = toLocal.LocalX(run.extentWithSpaces);
    return run;
}

// `reference` is whatever point is to land on `target`, and need not be the glyph's start. The
// result tells whether the glyph moved.
bool GtxEditText::MoveGlyph(GtxEditTextGlyphBase& glyph, GtxReflowCommandMap* commands, const GtxPoint& reference,
                            const GtxPoint& target) {
    if (GtxCoincide(reference, target)) return false;
    const GtxVector d = target - reference;
    glyph.Translate(d.x, d.y);
    // Glyphs that are not placeable move too, but without a command, because no text object on the
    // page has to follow them.
    if (commands && glyph.IsOf(kGtxPlaceableMask))
        commands->Append(&glyph, std::unique_ptr<GtxEditTextReflowCommand>(new GtxTranslateCommand(d.x, d.y)));
    return true;
}

void GtxEditText::CollectTextObjects(std::vector<GOObject*>& objects) const {
    objects.clear();
    for (const GtxEditTextGlyphBase* glyph : fGlyphs)
        if (glyph->IsOf(kGtxPlaceableMask))
            objects.push_back(static_cast<const GtxEditTextCharacterGlyph*>(glyph)->TextObject());
}

// The selection goes into the table ahead of the visitor that works on the selected parts. The
// dominant size is dropped here, when the visitors are added, so asking for it before they have
// run would store the old sizes again.
void GtxEditText::AddUpdateVisitors(GOVTable& table) {
    table.Append(new GOVSelectType(GOTypeSet(GOTextBase::kKind)));
    table.Append(new GtxEditTextUpdateGlyphs(*this));
    ForgetDominantSize();
}

void GtxEditText::AddReflowVisitors(GOVTable& table) {
    GtxReflowCommandMapHolder commands = std::make_shared<GtxReflowCommandMap>();
    // The layout moves the glyphs right away, while the page content follows through the visitor.
    // The map is held by a shared pointer because the visitor needs it after this method has
    // returned.
    fLayout->Reflow(*this, commands.get());
    table.Append(new GOVSelectType(GOTypeSet(GOTextBase::kKind)));
    table.Append(new GtxEditTextReflowVisitor(*this, commands));
}

void GtxEditText::AddJoinVisitorAndReset(std::vector<GOTextBase*>& placed, GOVTable& table, bool reportChanges) {
    // The join visitor is made while the list still holds the characters, before the loop below
    // deletes them.
    GtxEditTextJoinGlyphs* join = new GtxEditTextJoinGlyphs(*this, placed);
    join->SetReportChangedAreas(reportChanges);
    table.Append(join);
    // Runs from the back, so indices still to be visited stay valid, and stops short of the start
    // and end glyphs.
    for (int32_t i = GlyphCount() - 2; i >= 1; --i) {
        delete fGlyphs[static_cast<size_t>(i)];
        fGlyphs.erase(fGlyphs.begin() + i);
    }
    GlyphsChanged();
    fTextObjectMap.clear();
    ForgetDominantSize();
    int32_t kind = 0, alignment = 0;
    // Kind, alignment and angle are read from the old layout, so this must come before SetLayout,
    // which may delete it.
    fLayout->GetKind(kind, alignment);
    // A kind the factory makes no fresh layout of keeps the layout it has.
    if (GtxEditTextLayout* fresh = GtxLayoutFactory::Instance()->Make(*this, kind, alignment, fLayout->GetAngle()))
        SetLayout(fresh, true);
    fLayout->Layout(*this, false);
    // The old caret and selection refer to deleted glyphs, so both return to the first navigable
    // place, with an empty selection.
    const int32_t caret = fCursor.FirstNavigable();
    fCursor.SetCaret(caret);
    fSelection.SetValue(GtxSelectionValue{caret, caret, 0});
}
