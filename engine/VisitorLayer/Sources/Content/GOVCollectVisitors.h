#pragma once
// Geometry gathered from page content into tables the caller owns and reads
// after the walk: one quadrilateral per selected object (where the objects
// of a report item lie), the page-space box and Unicode text of every
// character of every text, and every path with the matrix that maps it
// into page space (the recognition of printers' marks). Records are
// appended in the order of the walk; everything ends in page space.
#include <cstdint>

#include "GODefaultExHandler.h"
#include "GOProcessingStrategy.h"
#include "GOVDefault.h"
#include "GOVInform.h"
#include "GMatrixBase.h"
#include "GPointBase.h"
#include "GRectBase.h"
#include "GString.h"
#include "GTable.h"

class GOFontResource;
class GOPath;
class GOText;

// Corners in order; a quad made from a rectangle (x0, y0, x1, y1) runs
// (x0, y0), (x1, y0), (x1, y1), (x0, y1) and has the flag set.
struct GOVQuad {
    bool flag = true;
    GPointBase<double> corners[4];
};

// The selected objects' outlines (paths, texts, images, forms, clips,
// shadings and annotations). Copies share the caller's table.
class GOVCollectBoundingQuads : public GOVDefaultInform {
public:
    explicit GOVCollectBoundingQuads(GTable<GOVQuad>* result);
    GOVCollectBoundingQuads(const GOVCollectBoundingQuads& other) = default;
    ~GOVCollectBoundingQuads() override;

    GOVisitorBase* Clone() const override { return new GOVCollectBoundingQuads(*this); }
    void SaveParameters(GOValueDict&) override {}
    void LoadParameters(const GOValueDict&) override {}

    void InformPathBase(GOPathBase* path) override;
    void InformTextBase(GOTextBase* text) override;
    void InformImageInterface(GOImageInterface* image) override;
    // The form's outline; its content gives quads of its own.
    void InformBeginForm(GOForm* form) override;
    void InformShading(GOShading* shading) override;
    void InformAnnotation(GOAnnotation* annotation) override;

private:
    // Maps the quad into page space and appends it.
    void Add(GOVQuad& quad);
    void AddRect(const GRectBase<double>& rect);

    GTable<GOVQuad>* fResult;
};

// One character: its page-space box (min x, max x, max y, min y) and text.
struct GOVCharRecord {
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
    GString text;
};

struct GOVTextRecord {
    GOText* text = nullptr;
    GOFontResource* font = nullptr;
    int32_t reserved = 0;
    GTable<GOVCharRecord> chars;
};

// Every text, selected or not, with the boxes of its characters. The text
// is measured as stroked for the walk and left as it was, and its content
// is not left marked as changed.
class GOVCollectChars : public GOVDefault {
public:
    explicit GOVCollectChars(GTable<GOVTextRecord>* result);
    ~GOVCollectChars() override;

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    void VisitText(GOText* text) override;

private:
    GTable<GOVTextRecord>* fResult;
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
};

// The matrix from the path's content into page space; the path's own
// matrix stays with the path.
struct GOVPathRecord {
    GOPath* path = nullptr;
    GMatrixBase<double> matrix;
};

// Every path, selected or not.
class GOVCollectPaths : public GOVDefault {
public:
    explicit GOVCollectPaths(GTable<GOVPathRecord>* result);
    ~GOVCollectPaths() override;

    GOProcessingStrategy* GetProcessingStrategy() override { return &fStrategy; }
    GExceptionHandler* GetExceptionHandler() override { return &fHandler; }

    void VisitPath(GOPath* path) override;

private:
    GTable<GOVPathRecord>* fResult;
    GOProcessingStrategyDefault fStrategy;
    GODefaultExHandler fHandler;
};
