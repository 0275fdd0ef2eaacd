// The walk context: scopes push and pop exactly what they entered, the CTM
// of each content kind, the current element inside patterns, and the
// conversions between page space and user space.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "GOAnnotation.h"
#include "GOAnnotationAppearance.h"
#include "GOAppearanceContent.h"
#include "GOContext.h"
#include "GOContextScope.h"
#include "GODocument.h"
#include "GOForm.h"
#include "GOFormContent.h"
#include "GOPage.h"
#include "GOPageContent.h"
#include "GOPath.h"
#include "GOSoftMaskContent.h"
#include "GOTilingColorSpace.h"
#include "GOTilingPatternContent.h"
#include "GOType3GlyphContent.h"
#include "ObjectModelTestSupport.h"

namespace {

typedef GOContext::Matrix ContextMatrix;
typedef GOContext::Point ContextPoint;

// A content whose walk stands on a given object.
template <class T>
class ContextContent : public omtest::Concrete<T> {
public:
    // The owner is the object whose matrices a scope reads for this content, such as a form or a
    // tiling. A null current means that the walk stands on no element. SetOwner needs "this->"
    // because the base class depends on T.
    explicit ContextContent(GOContentObject* current = nullptr, GOContainer* owner = nullptr) : fCurrent(current) {
        this->SetOwner(owner);
    }
    GOContentObject* GetCurrent() const override { return fCurrent; }

private:
    GOContentObject* fCurrent;
};

// Keeps the form's own matrix apart from the one it is drawn with, so that a test can tell in
// which order the two apply.
class ContextForm : public omtest::Concrete<GOForm> {
public:
    ContextForm(const ContextMatrix& form, const ContextMatrix& element) : fForm(form), fElement(element) {}
    void GetFormMatrix(ContextMatrix& out) const override { out = fForm; }
    void GetMatrix(ContextMatrix& out) const override { out = fElement; }

private:
    ContextMatrix fForm;
    ContextMatrix fElement;
};

class ContextTiling : public omtest::Concrete<GOTilingColorSpace> {
public:
    explicit ContextTiling(const ContextMatrix& pattern) : Concrete(GAObject()), fPattern(pattern) {}
    // Concatenates onto what the caller passes in, unlike the other stubs here, which overwrite
    // it. The result therefore depends on the matrix that comes in.
    void GetPatternMatrix(ContextMatrix& out) const override { out.Concat(fPattern); }

private:
    ContextMatrix fPattern;
};

// An element with a chosen soft mask matrix, for contents whose starting matrix comes from the
// element that uses them.
class ContextMasked : public omtest::Concrete<GOPath> {
public:
    explicit ContextMasked(const ContextMatrix& mask) : fMask(mask) {}
    void GetSoftMaskMatrix(ContextMatrix& out) const override { out = fMask; }

private:
    ContextMatrix fMask;
};

class ContextPage : public omtest::Concrete<GOPage> {
public:
    ContextPage(const ContextMatrix& page, int32_t rotate) : fPage(page), fRotate(rotate) {}
    // The integer argument is ignored: the same matrix comes back whatever is passed.
    void GetPageMatrix(ContextMatrix& out, int32_t) const override { out = fPage; }
    int32_t GetRotate() const override { return fRotate; }

private:
    ContextMatrix fPage;
    int32_t fRotate;
};

class ContextAnnotation : public omtest::Concrete<GOAnnotation> {
public:
    // Only the lower corner, 100 and 200, shows up in the expected points. The rectangle's size
    // plays no part in them.
    void GetRect(GOContext::Rect& out) const override { out = GOContext::Rect(100, 200, 150, 260); }
};

class ContextAppearance : public GOAnnotationAppearance {
public:
    void GetMatrix(ContextMatrix& out) const override { out = ContextMatrix(2, 0, 0, 2, 0, 0); }
};

// Maps a point through the current matrix without the page matrix, which the page test below asks
// for by passing 2 and true.
ContextPoint ContextMap(double x, double y) {
    ContextPoint p(x, y);
    GOContext::TransformPoint(p, 1, false);
    return p;
}

void ContextExpectPoint(const ContextPoint& p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-9);
    EXPECT_NEAR(p.y, y, 1e-9);
}

// Every stack at its bottom entry.
void ContextExpectBottom() {
    // Initialize leaves one entry on these stacks, so a count of 1 means that no scope is open.
    EXPECT_EQ(GOContext::DocumentStack().Count(), 1);
    EXPECT_EQ(GOContext::PageStack().Count(), 1);
    EXPECT_EQ(GOContext::FormStack().Count(), 1);
    EXPECT_EQ(GOContext::AnnotationStack().Count(), 1);
    EXPECT_EQ(GOContext::ContentStack().Count(), 1);
    EXPECT_EQ(GOContext::MatrixStack().Count(), 1);
    EXPECT_EQ(GOContext::ColorSpaceStack().Count(), 1);
    // The element stack has no bottom entry, so it is back at its start only when it is empty.
    EXPECT_EQ(GOContext::ElementStack().Count(), 0);
    EXPECT_EQ(GOContext::PatternLikeCount(), 0);
    EXPECT_EQ(GOContext::CurrentDocument(), nullptr);
}

class GOContextTest : public ::testing::Test {
protected:
    void SetUp() override { GOContext::Initialize(); }
    // Runs after the test body has ended and its scopes are destroyed, so a scope that popped too
    // much or too little shows up here. The checks must come before Reset to see the stacks as the
    // test left them.
    void TearDown() override {
        ContextExpectBottom();
        GOContext::Reset();
    }
};

}  // namespace

TEST_F(GOContextTest, StartsAtTheBottomEntries) {
    EXPECT_EQ(GOContext::CurrentElement(), nullptr);
    EXPECT_EQ(GOContext::CurrentElementOutsidePatterns(), nullptr);
    ContextExpectPoint(ContextMap(3, 4), 3, 4);
}

TEST_F(GOContextTest, APageContentStartsAtTheIdentityAndAFormInsideItGetsItsMatrices) {
    ContextTiling tiling(ContextMatrix(5, 0, 0, 5, 0, 0));
    ContextContent<GOTilingPatternContent> pattern(nullptr, &tiling);
    // The tiling scales by 5 and takes (1, 1) to (5, 5). This gives the page content below a
    // matrix that it must not inherit.
    GOContextScope patternScope(&pattern);
    ContextExpectPoint(ContextMap(1, 1), 5, 5);
    {
        ContextContent<GOPageContent> page;
        GOContextScope pageScope(&page);
        ContextExpectPoint(ContextMap(1, 1), 1, 1);
        // The form's own matrix applies first, then the CTM at its Do.
        ContextForm form(ContextMatrix(1, 0, 0, 1, 10, 20), ContextMatrix(3, 0, 0, 3, 0, 0));
        ContextContent<GOFormContent> formContent(nullptr, &form);
        GOContextScope formScope(&formContent);
        // The offset gives (11, 21), and the scale of 3 makes it (33, 63). In the opposite order
        // the result would be (13, 23).
        ContextExpectPoint(ContextMap(1, 1), 33, 63);
        // The four entries are the bottom one, the pattern, the page and the form.
        EXPECT_EQ(GOContext::ContentStack().Count(), 4);
    }
    // Leaving the inner scopes brings back the pattern's matrix, although the page content had
    // started afresh at the identity.
    ContextExpectPoint(ContextMap(1, 1), 5, 5);
    EXPECT_EQ(GOContext::PatternLikeCount(), 1);
}

TEST_F(GOContextTest, InsidePatternsTheCurrentElementIsTheOneThatUsesThem) {
    ContextMasked user(ContextMatrix(1, 0, 0, 1, 7, 0));
    omtest::Concrete<GOPath> inPattern;
    ContextContent<GOPageContent> page(&user);
    // The extra parentheses are needed: without them the line would declare a function instead of
    // an object.
    ContextTiling tiling((ContextMatrix()));
    ContextContent<GOTilingPatternContent> pattern(&inPattern, &tiling);
    ContextContent<GOSoftMaskContent> mask;
    {
        GOContextScope pageScope(&page);
        GOContextScope patternScope(&pattern);
        EXPECT_EQ(GOContext::CurrentElement(), &inPattern);
        GOContextScope maskScope(&mask);
        EXPECT_EQ(GOContext::PatternLikeCount(), 2);
        // The mask is now the innermost content and stands on nothing, so the current element is
        // null although the contents outside it have one.
        EXPECT_EQ(GOContext::CurrentElement(), nullptr);
        // The search passes over both the mask and the tiling and reaches the page content, whose
        // element started the chain.
        EXPECT_EQ(GOContext::CurrentElementOutsidePatterns(), &user);
    }
    EXPECT_EQ(GOContext::PatternLikeCount(), 0);
}

TEST_F(GOContextTest, APatternWalkedAloneAnswersTheCurrentElement) {
    omtest::Concrete<GOPath> inPattern;
    ContextContent<GOType3GlyphContent> glyph(&inPattern);
    GOContextScope glyphScope(&glyph);
    EXPECT_EQ(GOContext::PatternLikeCount(), 1);
    // No ordinary content lies outside the glyph, so there is no outer element to find. The answer
    // falls back to the current element instead of null.
    EXPECT_EQ(GOContext::CurrentElementOutsidePatterns(), GOContext::CurrentElement());
    EXPECT_EQ(GOContext::CurrentElement(), &inPattern);
}

TEST_F(GOContextTest, ASoftMaskContentStartsAtTheMatrixOfItsElement) {
    ContextMasked owner(ContextMatrix(2, 0, 0, 2, 1, 1));
    ContextContent<GOPageContent> page(&owner);
    GOContextScope pageScope(&page);
    // The mask content has no owner here. Its matrix comes from the element that the page content
    // stands on: scale 2 and offset 1 take (1, 1) to (3, 3).
    ContextContent<GOSoftMaskContent> mask;
    GOContextScope maskScope(&mask);
    ContextExpectPoint(ContextMap(1, 1), 3, 3);
}

TEST_F(GOContextTest, AnAppearanceIsPlacedAtItsAnnotation) {
    ContextAnnotation annotation;
    // Nothing links the appearance to the annotation directly, so the placement can only come from
    // this scope. It has to be open before the content's scope.
    GOContextScope annotationScope(&annotation);
    ContextAppearance appearance;
    ContextContent<GOAppearanceContent> content(nullptr, &appearance);
    GOContextScope contentScope(&content);
    // The appearance matrix first, then the annotation's corner.
    ContextExpectPoint(ContextMap(0, 0), 100, 200);
    // The scale gives (2, 2), and the corner added to it makes (102, 202). With the offset applied
    // first, even the origin would land at (200, 400).
    ContextExpectPoint(ContextMap(1, 1), 102, 202);
    EXPECT_EQ(GOContext::PatternLikeCount(), 0);
}

TEST_F(GOContextTest, WidthsBetweenPageAndUserSpace) {
    double width = 3;
    // With no content entered the matrix is the identity, so both conversions leave the width at
    // 3.
    GOContext::WidthToUserSpace(width, 1, false);
    EXPECT_DOUBLE_EQ(width, 3);
    GOContext::WidthToPageSpace(width, 1, false);
    EXPECT_DOUBLE_EQ(width, 3);
    ContextForm form(ContextMatrix(2, 0, 0, 2, 0, 0), ContextMatrix());
    ContextContent<GOFormContent> content(nullptr, &form);
    GOContextScope scope(&content);
    width = 3;
    // The form doubles lengths, so a width of 3 on the page is 1.5 in the form's space. The way
    // back multiplies by 2 again.
    GOContext::WidthToUserSpace(width, 1, false);
    EXPECT_NEAR(width, 1.5, 1e-12);
    GOContext::WidthToPageSpace(width, 1, false);
    EXPECT_NEAR(width, 3, 1e-12);
    // A zero width has to stay exactly zero, so this comparison allows no tolerance.
    width = 0;
    GOContext::WidthToPageSpace(width, 1, false);
    EXPECT_EQ(width, 0);
}

TEST_F(GOContextTest, ThePageMatrixAndRotationApplyOnRequest) {
    ContextPage page(ContextMatrix(1, 0, 0, 1, -50, -60), 90);
    GOContextScope pageScope(&page);
    ContextContent<GOPageContent> pageContent;
    GOContextScope pageContentScope(&pageContent);
    ContextPoint p(60, 70);
    // The page matrix shifts by -50 and -60, which takes (60, 70) to (10, 10). The page's rotation
    // of 90 has no effect on this result.
    GOContext::TransformPoint(p, 2, true);
    ContextExpectPoint(p, 10, 10);
    ContextForm form(ContextMatrix(1, 0, 0, 1, 10, 0), ContextMatrix());
    ContextContent<GOFormContent> formContent(nullptr, &form);
    GOContextScope formScope(&formContent);

    ContextMatrix relative;
    // A content relative to itself gives the identity even with the last argument true. A quarter
    // turn would have made "a" 0.
    GOContext::GetRelativeMatrix(&formContent, relative, true);
    EXPECT_EQ(relative.e, 0);
    EXPECT_EQ(relative.a, 1);
    // From the form's space to the page content's: the form's offset, then
    // the page's rotation undone.
    GOContext::GetRelativeMatrix(&pageContent, relative, false);
    ContextPoint q(1, 2);
    q.Transform(relative);
    ContextExpectPoint(q, 11, 2);
    // The same point first goes to (11, 2) by the form's offset. Undoing the rotation then sends
    // (x, y) to (y, -x), which gives (2, -11).
    GOContext::GetRelativeMatrix(&pageContent, relative, true);
    q = ContextPoint(1, 2);
    q.Transform(relative);
    ContextExpectPoint(q, 2, -11);

    ContextMatrix inverse;
    // Inverts the step made on entering the form, so (11, 2) in the page content's space returns
    // to (1, 2) in the form's.
    GOContext::GetEntryInverseMatrix(&formContent, inverse);
    q = ContextPoint(11, 2);
    q.Transform(inverse);
    ContextExpectPoint(q, 1, 2);
    // A page-space move of 5 is a move of 5 in the form too.
    ContextMatrix converted;
    // The form only shifts its content, and a shift doesn't alter another shift, so the 5 comes
    // through unchanged.
    GOContext::ConvertPageTransform(ContextMatrix(1, 0, 0, 1, 5, 0), converted, 1, false);
    EXPECT_NEAR(converted.e, 5, 1e-12);
}

TEST_F(GOContextTest, DocumentScopesSetAndRestoreTheCurrentDocument) {
    omtest::Concrete<GODocument> first;
    omtest::Concrete<GODocument> second;
    GOContextScope firstScope(&first);
    {
        GOContextScope secondScope(&second);
        EXPECT_EQ(GOContext::CurrentDocument(), &second);
    }
    // The inner scope puts back the document it found and not null. The fixture then checks that
    // the outer one returns to null.
    EXPECT_EQ(GOContext::CurrentDocument(), &first);
}

TEST_F(GOContextTest, UnwindingPopsExactlyWhatWasPushed) {
    omtest::Concrete<GODocument> document;
    ContextPage page((ContextMatrix()), 0);
    ContextContent<GOPageContent> pageContent;
    ContextTiling tiling((ContextMatrix()));
    ContextContent<GOTilingPatternContent> pattern(nullptr, &tiling);
    omtest::Concrete<GOPath> element;
    ContextAnnotation annotation;
    try {
        GOContextScope a(&document);
        GOContextScope b(&page);
        GOContextScope c(&pageContent);
        GOContextScope d(&pattern);
        // The cast makes the path enter as a content object. The null pointer two lines on needs
        // its cast too, as a bare null has no type to choose a constructor by.
        GOContextScope e(static_cast<GOContentObject*>(&element));
        GOContextScope f(&annotation);
        GOContextScope g(static_cast<GODeviceNSpace*>(nullptr));
        EXPECT_EQ(GOContext::PatternLikeCount(), 1);
        // The pattern's content stands on nothing, so this answer comes from the element entered
        // by its own scope.
        EXPECT_EQ(GOContext::CurrentElement(), &element);
        // Unwinding destroys the scopes from g back to a, so each kind is popped in the reverse of
        // the order it was pushed.
        throw std::runtime_error("leave the walk");
    } catch (const std::runtime_error&) {
    }
    // The fixture checks every stack.
}

TEST_F(GOContextTest, EveryKindOfObjectEntersItsScopeAroundItsVisit) {
    // The scopes are gone once Accept returns, so the probe copies what it needs during the visit
    // and then passes the call on to the base visitor.
    struct Probe : omtest::TraceVisitor {
        void BeginPage(GOPage* page) override {
            pages = GOContext::PageStack().Count();
            TraceVisitor::BeginPage(page);
        }
        void VisitDocument(GODocument* document) override {
            current = GOContext::CurrentDocument();
            TraceVisitor::VisitDocument(document);
        }
        void VisitClipPath(GOClipPath* clip) override {
            element = GOContext::CurrentElement();
            TraceVisitor::VisitClipPath(clip);
        }
        // These starting values differ from the expected ones, so a visit that never happens fails
        // the test as well.
        int32_t pages = 0;
        GODocument* current = nullptr;
        GOContentObject* element = nullptr;
    } probe;
    omtest::Concrete<GODocument> document;
    ContextPage page((ContextMatrix()), 0);
    omtest::Concrete<GOClipPath> clip;
    document.Accept(probe);
    page.Accept(probe);
    clip.Accept(probe);
    EXPECT_EQ(probe.current, &document);
    // The bottom entry and the visited page make 2.
    EXPECT_EQ(probe.pages, 2);
    EXPECT_EQ(probe.element, &clip);
}
