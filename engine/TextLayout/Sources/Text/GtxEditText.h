#pragma once
// A run of page text as an editable list of glyphs: one glyph per text
// object (one character each, once the text was split), bracketed by a
// start and an end glyph, with the break opportunities marked and the gaps
// between characters filled. Its layout decides where the glyphs stand;
// every move of a glyph of page text is recorded as a translate command so
// that the page content can follow.
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "GNonCopyable.h"
#include "GTable.h"
#include "GtxEditTextCursor.h"
#include "GtxEditTextGlyph.h"
#include "GtxGeometry.h"
#include "GtxReflowCommand.h"

class GOObject;
class GOTextBase;
class GOVTable;
class GtxEditTextLayout;
class GtxTextInfoReport;

// A run of glyphs measured along a baseline.
struct GtxWordRun {
    int32_t first = 0;
    int32_t last = 0;
    int32_t lastWithSpaces = 0;
    GtxVector extent;
    GtxVector extentWithSpaces;
    double length = 0.0;
    double lengthWithSpaces = 0.0;
};

class GtxEditText : private GNonCopyable {
public:
    // The glyphs of the report's records, laid out by a copy of the template.
    // Throws GCustomException when the factory has no layout for the template.
    GtxEditText(const GtxTextInfoReport& report, const GtxEditTextLayout* layoutTemplate);
    ~GtxEditText();

    int32_t GlyphCount() const { return static_cast<int32_t>(fGlyphs.size()); }
    GtxEditTextGlyphBase* GlyphAt(int32_t index) const { return fGlyphs[static_cast<size_t>(index)]; }
    int32_t IndexOf(const GtxEditTextGlyphBase* glyph) const;
    GtxPoint StartPointOf(int32_t index) const { return GlyphAt(index)->Start(); }

    // Largest ascent (at least 0) and smallest descent (at most 0) of the
    // navigable glyphs in [from, to).
    void VerticalExtent(int32_t from, int32_t to, double& ascent, double& descent) const;
    int32_t NearestGlyph(int32_t from, int32_t to, const GtxPoint& point) const;
    double SignedCharacterSpacing() const;
    double SignedWordSpacing() const;
    void LineQuads(const GtxSelectionValue& value, std::vector<GtxLineQuad>& quads) const;
    // One quad per (first, last) pair, as LineQuads makes them.
    void LineQuadsOf(const std::vector<std::pair<int32_t, int32_t>>& lines, std::vector<GtxLineQuad>& quads) const;
    double DominantSize(int32_t from, int32_t to) const;
    double CachedDominantSize() const;
    void ComputeSpacing();
    void SortGlyphs(const GtxEditTextLayout& layout);
    // Reading order of lines: glyphs from the top down (local y of their
    // start points), those within `tolerance` below a line's first glyph
    // joining its line, each line from left to right (local x). Unlike a
    // comparator that calls nearby baselines equal, this is a true order
    // whatever the baselines drift.
    void SortGlyphsInLines(const GtxMatrix& toLocal, double tolerance);
    // A new line-break glyph before each of lineStarts[1], lineStarts[2], ...
    // (ascending indices of the list as it is).
    void InsertLineBreaks(const GTable<int32_t>& lineStarts);
    void DeleteLineBreaks();
    GtxWordRun MeasureRun(int32_t first, int32_t last, int32_t lastWithSpaces, const GtxMatrix& toLocal) const;
    // Moves the glyph by target - reference unless the two coincide; a move
    // of a glyph of page text is recorded in `commands` (when given).
    bool MoveGlyph(GtxEditTextGlyphBase& glyph, GtxReflowCommandMap* commands, const GtxPoint& reference,
                   const GtxPoint& target);
    void CollectTextObjects(std::vector<GOObject*>& objects) const;
    // A selection of text parts and the visitor that measures each again
    // into its glyph; the dominant size is forgotten.
    void AddUpdateVisitors(GOVTable& table);
    // Lets the layout reflow into a new command map, then a selection of
    // text parts and the visitor that carries the moves into the page.
    void AddReflowVisitors(GOVTable& table);
    // The visitor that joins the characters of each line (its changed areas
    // reported only with `reportChanges`), listing the objects that stay in
    // `placed`; then the text is emptied to its start and end glyph under a
    // fresh layout of the same kind, alignment and angle.
    void AddJoinVisitorAndReset(std::vector<GOTextBase*>& placed, GOVTable& table, bool reportChanges);
    // The placeable glyph of a text part; none when the text has none.
    GtxEditTextGlyphBase* GlyphOfTextPart(const GOTextBase* part) const;

    GtxEditTextCursor& Cursor() { return fCursor; }
    const GtxEditTextCursor& Cursor() const { return fCursor; }
    GtxEditTextSelection& Selection() { return fSelection; }
    const GtxEditTextSelection& Selection() const { return fSelection; }
    GtxEditTextLayout& Layout() const { return *fLayout; }
    // Takes the layout, and deletes the previous one when it was owned.
    void SetLayout(GtxEditTextLayout* layout, bool owned);
    // The dominant size is worked out again when next asked.
    void ForgetDominantSize() { fDominantSize = kNotComputed; }

private:
    static constexpr double kNotComputed = 1e37;

    void Classify();
    void BuildTextObjectMap();
    void DeleteGlyphs();
    // Every change of the glyph list drops the index of its glyphs.
    void GlyphsChanged() { fIndexValid = false; }
    double SignedLength(const GtxVector& v) const;

    GtxGlyphList fGlyphs;
    std::unordered_map<const GOTextBase*, GtxEditTextGlyphBase*> fTextObjectMap;
    GtxEditTextCursor fCursor;
    GtxEditTextSelection fSelection;
    GtxEditTextLayout* fLayout = nullptr;
    bool fLayoutOwned = false;
    mutable double fDominantSize = kNotComputed;
    // The index of each glyph, built when asked: empty spaces ask for their
    // own place whenever their metrics are read.
    mutable std::unordered_map<const GtxEditTextGlyphBase*, int32_t> fIndex;
    mutable bool fIndexValid = false;
};
