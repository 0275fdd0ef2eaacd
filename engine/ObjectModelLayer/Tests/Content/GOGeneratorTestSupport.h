/*
 * Flattens a content tree into two parallel lists, one of words and one of numbers, and compares
 * two such lists. DescribeTree walks the objects of one content in order and lets the GenDescribe
 * helpers append path, colour, text, line and clip data to a single TreeText. CompareTrees then
 * takes two descriptions and demands equal words, but allows the numbers a small relative error.
 * Because both lists are positional, the helpers must append in the same fixed order for every
 * tree.
 */
#pragma once
// What the content-writer tests share: a description of a content tree as
// words and numbers (what each element paints, with its whole graphics
// state and its clip flattened to the clips it is made of), so that a tree
// and the tree parsed back from its written stream can be compared with a
// tolerance for the rounding of the numbers written.
#include <algorithm>
#include <cstdint>
#include <typeinfo>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "GOClipPath.h"
#include "GOClipText.h"
#include "GOClippingGroup.h"
#include "GOColorSpaceResource.h"
#include "GOColorSpec.h"
#include "GOColorValue.h"
#include "GOContent.h"
#include "GOFontResource.h"
#include "GOGraphicsState.h"
#include "GOLineState.h"
#include "GOPath.h"
#include "GOSubPath.h"
#include "GOText.h"
#include "GOTextClippingGroup.h"
#include "GOUnknownObject.h"
#include "GPathBuffer.h"

namespace gogentest {

// Words hold what must match exactly, such as operators, enumeration values, counts and string
// bytes; numbers hold what may be rounded. The lists do not record how they interleave, so a value
// that must not drift belongs in a word.
struct TreeText {
    std::vector<std::string> words;
    std::vector<double> numbers;

    void Word(const std::string& w) { words.push_back(w); }
    void Number(double v) { numbers.push_back(v); }
    void Matrix(const GMatrixBase<double>& m) {
        for (double v : {m.a, m.b, m.c, m.d, m.e, m.f}) Number(v);
    }
};

// Tracks the current point and the start of the subpath while it walks the segments, since the
// short curve forms depend on them. A rectangle stays a "re" with its four operands, so it does
// not match the same outline drawn with lines.
inline void GenDescribePath(const GOPathBase& path, TreeText& out) {
    for (int32_t s = 0; s < path.GetSubPathCount(); ++s) {
        out.Word("sub");
        GPathBuffer::Iterator it(path.GetSubPath(s)->GetPathData());
        GPointBase<double> current;
        GPointBase<double> start;
        while (it.Next()) {
            switch (it.Kind()) {
            case GPathBuffer::kMoveTo:
                current = start = it.Point(0);
                out.Word("m");
                out.Number(current.x);
                out.Number(current.y);
                break;
            case GPathBuffer::kRect:
                out.Word("re");
                for (int i = 0; i < 4; ++i) out.Number(it.Operand(i));
                current = start = it.Point(0);
                break;
            case GPathBuffer::kLineTo:
                current = it.Point(0);
                out.Word("l");
                out.Number(current.x);
                out.Number(current.y);
                break;
            case GPathBuffer::kCurveTo:
            case GPathBuffer::kCurveV:
            case GPathBuffer::kCurveY: {
                // Every curve as its two control points and its end.
                GPointBase<double> p1, p2, end;
                if (it.Kind() == GPathBuffer::kCurveTo) {
                    p1 = it.Point(0);
                    p2 = it.Point(1);
                    end = it.Point(2);
                } else if (it.Kind() == GPathBuffer::kCurveV) {
                    // The V form leaves out its first control point, which is the current point.
                    // From (0,0) with points (1,2) and (3,4) the numbers are 0 0 1 2 3 4, the same
                    // as for the full curve.
                    p1 = current;
                    p2 = it.Point(0);
                    end = it.Point(1);
                } else {
                    p1 = it.Point(0);
                    end = it.Point(1);
                    // The Y form ends on its second control point: points (1,2) and (3,4) give 1 2
                    // 3 4 3 4.
                    p2 = end;
                }
                out.Word("c");
                for (double v : {p1.x, p1.y, p2.x, p2.y, end.x, end.y}) out.Number(v);
                current = end;
                break;
            }
            case GPathBuffer::kClose:
                out.Word("h");
                // Closing moves back to the subpath's start, so a V curve that follows takes its
                // first control point from there.
                current = start;
                break;
            default:
                break;
            }
        }
    }
}

// Only the type of the colour space is noted, not which resource it is, and -1 stands for none.
// The component count goes into a word, so a missing or extra component shows up as a differing
// word and not as shifted numbers.
inline void GenDescribeColor(const GOColorSpec& color, TreeText& out) {
    GOColorSpaceResource* space = color.GetColorSpace();
    out.Word("space" + std::to_string(space ? space->GetColorSpaceType() : -1));
    if (const GOColorValue* value = color.GetValue()) {
        GTable<double> components;
        value->AppendComponents(components);
        out.Word("value" + std::to_string(components.Count()));
        for (int32_t i = 0; i < components.Count(); ++i) out.Number(components[i]);
    }
}

inline void GenDescribeTextBase(const GOTextBase& text, TreeText& out) {
    // The font is identified by its address, so two texts match only if they use the very same
    // font resource object. Both trees must therefore share their font resources.
    out.Word("font" + std::to_string(reinterpret_cast<uintptr_t>(text.GetFont())));
    for (double v : {text.GetFontSize(), text.GetCharSpacing(), text.GetWordSpacing(), text.GetHorizontalScaling(),
                     text.GetRise()})
        out.Number(v);
    out.Matrix(text.GetTextMatrix());
    // Strings joined where no offset separates them.
    std::string joined;
    // There is one more adjustment than there are strings, the last one following the final
    // string. Strings "AB" and "C" with no offsets give "str:ABC"; with -50 between them they give
    // "str:AB", the number -50 and "str:C". Offsets up to 0.0001 are dropped, so splitting a
    // string without moving it makes no difference.
    for (int32_t i = 0; i <= text.GetStringCount(); ++i) {
        const double offset = text.GetAdjustment(i);
        if (std::fabs(offset) > 0.0001) {
            out.Word("str:" + joined);
            joined.clear();
            out.Number(offset);
        }
        if (i == text.GetStringCount()) break;
        GBuffer bytes;
        text.GetString(i, bytes);
        joined.append(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
    }
    out.Word("str:" + joined);
}

// The leaf clips of a clip in the order they were set.
inline void GenDescribeClip(const GOClippingObject* clip, TreeText& out) {
    if (!clip) {
        out.Word("noclip");
        return;
    }
    std::vector<const GOClippingObject*> work{clip};
    std::vector<const GOClippingObject*> leaves;
    // Depth first, members in order.
    while (!work.empty()) {
        const GOClippingObject* at = work.back();
        work.pop_back();
        if (const auto* group = dynamic_cast<const GOClippingGroup*>(at)) {
            // Members are pushed last to first because the stack pops the newest entry. For a
            // group of A and an inner group of B and C, the leaves come out as A, B, C.
            for (int32_t i = group->GetCount() - 1; i >= 0; --i) work.push_back(group->GetAt(i));
        } else {
            leaves.push_back(at);
        }
    }
    // Only the leaves are counted, so differently nested groups with the same leaves match. An
    // empty group gives "clips0", which differs from "noclip".
    out.Word("clips" + std::to_string(leaves.size()));
    for (const GOClippingObject* leaf : leaves) {
        GMatrixBase<double> m;
        if (const auto* path = dynamic_cast<const GOClipPath*>(leaf)) {
            out.Word("clippath" + std::to_string(path->GetFillRule()));
            path->GetMatrix(m);
            out.Matrix(m);
            GenDescribePath(*path, out);
        } else if (const auto* text = dynamic_cast<const GOClipText*>(leaf)) {
            out.Word("cliptext");
            text->GetMatrix(m);
            out.Matrix(m);
            GenDescribeTextBase(*text, out);
        } else {
            out.Word("otherclip");
        }
    }
}

inline void GenDescribeLine(const GOGraphicsState& state, TreeText& out) {
    out.Word("cap" + std::to_string(state.GetLineCap()) + "join" + std::to_string(state.GetLineJoin()));
    out.Number(state.GetLineWidth());
    out.Number(state.GetMiterLimit());
    out.Number(state.GetDashPhase());
    for (int32_t i = 0; i < state.GetDash().Count(); ++i) out.Number(state.GetDash()[i]);
}

// What the content paints, object by object (operators kept as unknown are
// not written back and not described).
inline TreeText DescribeTree(GOContent& content) {
    TreeText out;
    for (int32_t i = 0; i < content.GetCount(); ++i) {
        GOContentObject* object = content.GetAt(i);
        if (dynamic_cast<GOUnknownObject*>(object)) continue;
        // Starts from the default state, so an object that is not a GOElement is still described
        // with definite values below.
        GOGraphicsState state(GOGraphicsState::GetDefault());
        if (auto* path = dynamic_cast<GOPath*>(object)) {
            path->GetGraphicsState(state);
            out.Word("path fill" + std::to_string(path->IsFilled() ? path->GetFillRule() : 0) + " stroke" +
                     std::to_string(path->IsStroked()));
            // Colours and line settings are described only if the object uses them, so a
            // difference in an unused stroke colour goes unreported.
            if (path->IsFilled()) GenDescribeColor(state.GetFillColor(), out);
            if (path->IsStroked()) {
                GenDescribeColor(state.GetStrokeColor(), out);
                GenDescribeLine(state, out);
            }
            // Matrix and points are recorded separately, so a path whose matrix was folded into
            // its coordinates would count as different.
            out.Matrix(state.GetMatrix());
            GenDescribePath(*path, out);
        } else if (auto* text = dynamic_cast<GOText*>(object)) {
            text->GetGraphicsState(state);
            const bool fill = state.GetLineState()->IsTextFilled();
            const bool stroke = state.GetLineState()->IsTextStroked();
            out.Word(std::string("text fill") + (fill ? "1" : "0") + " stroke" + (stroke ? "1" : "0"));
            if (fill) GenDescribeColor(state.GetFillColor(), out);
            if (stroke) {
                GenDescribeColor(state.GetStrokeColor(), out);
                GenDescribeLine(state, out);
            }
            out.Matrix(state.GetMatrix());
            GenDescribeTextBase(*text, out);
        } else {
            out.Word(std::string("object ") + typeid(*object).name());
            if (auto* element = dynamic_cast<GOElement*>(object)) element->GetGraphicsState(state);
        }
        out.Word("intent:" + std::string(reinterpret_cast<const char*>(state.GetRenderingIntent().Data()),
                                         static_cast<size_t>(state.GetRenderingIntent().Length())));
        GenDescribeClip(state.GetClip(), out);
    }
    return out;
}

// Empty when the two descriptions agree, else where they part.
inline std::string CompareTrees(const TreeText& a, const TreeText& b) {
    // Comparing the common part first makes the message name the first differing word, which says
    // more than a mere difference in count.
    const size_t words = std::min(a.words.size(), b.words.size());
    for (size_t i = 0; i < words; ++i)
        if (a.words[i] != b.words[i])
            return "word " + std::to_string(i) + ": '" + a.words[i] + "' vs '" + b.words[i] + "'";
    if (a.words.size() != b.words.size())
        return "word count " + std::to_string(a.words.size()) + " vs " + std::to_string(b.words.size());
    if (a.numbers.size() != b.numbers.size())
        return "number count " + std::to_string(a.numbers.size()) + " vs " + std::to_string(b.numbers.size());
    for (size_t i = 0; i < a.numbers.size(); ++i) {
        const double x = a.numbers[i];
        const double y = b.numbers[i];
        // The tolerance is 0.001 absolute for values up to 1 and relative above that: 1000 and
        // 1000.9 agree, 0 and 0.002 do not.
        const double scale = std::max({1.0, std::fabs(x), std::fabs(y)});
        // Written as a negated test so that a NaN, for which every comparison is false, is
        // reported as a difference.
        if (!(std::fabs(x - y) <= 1e-3 * scale)) {
            std::ostringstream s;
            s.precision(12);
            s << "number " << i << ": " << x << " vs " << y;
            return s.str();
        }
    }
    return std::string();
}

}  // namespace gogentest
