/*
 * Splits a line of text objects into digit runs and other runs, and builds new objects for the
 * line with one digit run replaced by a number. Both constructors end in Analyse, which numbers
 * the characters through the whole line and stores the runs by those numbers. ReplaceDigits walks
 * the same objects and counts again, so the two walks must agree character for character. The new
 * objects stand in the line's frame, without the placement matrix.
 */
#include "GOVGrabbedTextInfo.h"

#include <cmath>
#include <memory>
#include <vector>

#include "GBuffer.h"
#include "GOFontResource.h"
#include "GOGraphicsState.h"
#include "GPointBase.h"
#include "TextCharacterIterator.h"

namespace {

// '0' to '9': the character is the decimal text of its own value.
bool GOVGTIsDigit(const GString& character) {
    if (character.IsEmpty()) return false;
    GString decimal;
    // "7" gives 7, which prints as "7" again; a letter fails whatever ToInt answers, since no
    // number prints as that letter.
    decimal.SetInt(character.ToInt());
    return decimal == character;
}

// The translation e cancels in the difference: under the identity, a text from x = 10 to x = 40
// has width 30. Without end points the width is 0.
double GOVGTWidth(const GOText& text, const GOVGrabbedTextInfo::Matrix& frame) {
    GPointBase<double> start, end;
    if (!text.GetStartAndEndPoints(start, end)) return 0;
    // Only x of the line's frame counts: x' = a x + c y + e.
    return (frame.a * end.x + frame.c * end.y) - (frame.a * start.x + frame.c * start.y);
}

// The strings of a new text object, with the adjustment before each.
struct GOVGTStrings {
    // The vectors stay parallel, one adjustment per string, because only Open adds entries.
    std::vector<GBuffer> bytes;
    std::vector<double> adjustments;
    void Open(double adjustment) {
        bytes.emplace_back();
        adjustments.push_back(adjustment);
    }
    void Add(const GBuffer& more) {
        if (bytes.empty()) Open(0);
        bytes.back().Append(more.Data(), more.Length());
    }
};

}  // namespace

GOVGrabbedTextInfo::GOVGrabbedTextInfo(const Line& line, const Matrix& lineMatrix, const Matrix& placementMatrix)
    : fLineMatrix(lineMatrix), fPlacementMatrix(placementMatrix), fLine(line) {
    Analyse();
}

GOVGrabbedTextInfo::GOVGrabbedTextInfo(const Line& line, double angle1, double angle2)
    : fLineMatrix(Rotation(angle2 - angle1)), fPlacementMatrix(Rotation(angle1)), fLine(line) {
    Analyse();
}

GOVGrabbedTextInfo::Matrix GOVGrabbedTextInfo::Rotation(double degrees) {
    if (degrees == 0) return Matrix();
    const double t = degrees * M_PI / 180;
    return Matrix(std::cos(t), std::sin(t), -std::sin(t), std::cos(t), 0, 0);
}

// "Page 12 of 30" gives the runs 0-4, 5-6 (digits), 7-10 and 11-12 (digits), so fDigitRunCount is
// 2. Neither the numbers nor the state restart at a new object, so a run may span several.
void GOVGrabbedTextInfo::Analyse() {
    fRuns.RemoveAll();
    fText.Clear();
    fDigitRunCount = 0;
    if (!fLine) return;
    enum { kStart, kInDigits, kInOther } state = kStart;
    int32_t c = 0;
    const GPtrTable<GOText>& objects = *fLine;
    for (int32_t t = 0; t < objects.Count(); ++t) {
        TextCharacterIterator characters(*objects[t]);
        while (characters.Next()) {
            const GString character = characters.GetCharacter();
            fText += character;
            const bool digit = GOVGTIsDigit(character);
            if (state == kStart || (state == kInDigits) != digit) {
                fRuns.Append(Run{c, c, digit});
                if (digit) ++fDigitRunCount;
                state = digit ? kInDigits : kInOther;
            } else {
                fRuns[fRuns.Count() - 1].last = c;
            }
            ++c;
        }
    }
}

void GOVGrabbedTextInfo::ReplaceDigits(int32_t group, int32_t number, GPtrTable<GOText>& out) const {
    if (!fLine) return;
    const GPtrTable<GOText>& objects = *fLine;
    int32_t run = 0;
    // Number of the latest digit run reached, from 1. It is at least 1 inside any digit run, which
    // is why group 0 matches nothing.
    int32_t counter = fRuns.Count() > 0 && fRuns[0].isDigit ? 1 : 0;
    int32_t c = 0;
    double shift = 0;
    bool replaced = false;
    bool skipping = false;

    // The new object being filled, with the width of the old ones it stands for.
    std::unique_ptr<GOText> made;
    GOVGTStrings strings;
    double oldWidth = 0;
    auto finish = [&]() {
        if (!made) return;
        for (size_t s = 0; s < strings.bytes.size(); ++s) {
            made->AddString(strings.bytes[s], made->GetTextMatrix());
            if (strings.adjustments[s] != 0) made->SetAdjustment(static_cast<int32_t>(s), strings.adjustments[s]);
        }
        Matrix m;
        made->GetMatrix(m);
        m.Concat(fLineMatrix);
        m.Concat(Matrix(1, 0, 0, 1, shift, 0));
        made->SetMatrix(m);
        // Both widths are measured in the line's frame: the new object already carries the line
        // matrix, hence the identity here. The shift grows only after this object is placed, so a
        // number going from width 10 to 20 moves the objects after it by 10 and not itself.
        shift += GOVGTWidth(*made, Matrix()) - oldWidth;
        out.Append(made.release());
        strings = GOVGTStrings();
        oldWidth = 0;
    };

    for (int32_t t = 0; t < objects.Count(); ++t) {
        const GOText& text = *objects[t];
        // A replaced run that goes on into this object takes the object's
        // characters into the new object of the one before.
        if (!(skipping && made)) {
            finish();
            GOGraphicsState state;
            text.GetGraphicsState(state);
            made.reset(new GOText());
            made->SetGraphicsState(state);
            made->SetTextMatrix(text.GetTextMatrix());
        }
        oldWidth += GOVGTWidth(text, fLineMatrix);
        // Without a font no character (and so no digit) can be told: the
        // object's bytes are kept as they are.
        if (!text.GetFont()) {
            GBuffer bytes;
            text.GetBytes(bytes);
            strings.Add(bytes);
            // c stays put here, so the numbering holds only as long as Analyse gets no characters
            // from such an object either.
            continue;
        }
        TextCharacterIterator characters(text);
        int32_t stringIndex = -1;
        while (characters.Next()) {
            if (characters.GetStringIndex() != stringIndex) {
                stringIndex = characters.GetStringIndex();
                // Strings are kept apart even inside a replaced run, so that each adjustment keeps
                // its place.
                strings.Open(text.GetAdjustment(stringIndex));
            }
            while (run < fRuns.Count() && c > fRuns[run].last) {
                ++run;
                skipping = false;
                if (run < fRuns.Count() && fRuns[run].isDigit) ++counter;
            }
            const bool inGroup = run < fRuns.Count() && fRuns[run].isDigit && counter == group;
            // The whole number goes in at the run's first digit, in the codes of the text's own
            // font. With "Page 12 of 30", group 2 and number 7, character 11 writes "7" and
            // character 12 is dropped.
            if (inGroup && !replaced) {
                GString digits;
                digits.SetInt(number);
                GOText probe(digits, text.GetFont());
                GBuffer bytes;
                probe.GetBytes(bytes);
                strings.Add(bytes);
                replaced = true;
                skipping = true;
            } else if (!(inGroup && skipping)) {
                GBuffer bytes;
                characters.GetCodeBytes(bytes);
                strings.Add(bytes);
            }
            ++c;
        }
        // Past its run's end the replacement is over.
        if (skipping && (run >= fRuns.Count() || c > fRuns[run].last)) skipping = false;
    }
    // The loop finishes an object only when the next one starts, so the last is still open here.
    finish();
}
