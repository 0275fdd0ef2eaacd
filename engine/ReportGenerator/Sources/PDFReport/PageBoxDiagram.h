#pragma once
// The page-box diagram of a report page: the schematic layout of a page's
// boxes turned into graphic objects of a content, fitted into a rectangle of
// the report page. With it come the drawing operations that add one
// rectangle, line or text to a content; each appends the object it makes to
// the content and to the caller's table of added objects (not owned there),
// so that the caller can move or remove them afterwards.
#include <array>
#include <cstdint>

#include "GOColorSpec.h"
#include "GPointBase.h"
#include "GRectBase.h"
#include "GString.h"
#include "GTable.h"
#include "PageBoxDiagramData.h"
#include "PageBoxSet.h"

class GOContent;
class GOContentObject;
class GOFontResource;
class GOPath;
class GOText;

// The box colours in slot order, then the colour of the dimension lines
// and their texts, then the background of the box letters.
using PageBoxDiagramColors = std::array<GOColorSpec, 7>;

using PageBoxAddedObjects = GTable<GOContentObject*>;

// A stroked, unfilled rectangle.
GOPath* AddRectOutline(GOContent& content, const GRectBase<double>& rect, const GOColorSpec& colour,
                       PageBoxAddedObjects& added);
// A filled (non-zero rule), unstroked rectangle.
GOPath* AddFilledRect(GOContent& content, const GRectBase<double>& rect, const GOColorSpec& colour,
                      PageBoxAddedObjects& added);
// A stroked line; a dash of 0 is solid, any other the pattern [dash dash] 0.
GOPath* AddLine(GOContent& content, const GPointBase<double>& from, const GPointBase<double>& to,
                const GOColorSpec& colour, double dash, PageBoxAddedObjects& added);
// The text in the font at the size, turned by `angle` degrees
// counter-clockwise about its origin, with its origin at `position`. With a
// background, a filled rectangle 1 larger on every side than the text's box
// is added first, beneath it.
GOText* AddText(GOContent& content, const GString& text, GOFontResource* font, double size,
                const GOColorSpec& colour, const GPointBase<double>& position, double angle,
                const GOColorSpec* background, PageBoxAddedObjects& added);
// The box letters of one axis (0 the x edges, 1 the y edges), each in its
// box's colour on the letter background.
void AddLabelRuns(GOContent& content, GOFontResource* font, double size, const PageBoxDiagramData& diagram,
                  int32_t axis, const PageBoxDiagramColors& colours, PageBoxAddedObjects& added);
// The dashed dimension lines and the distance texts of one axis beside
// `boxesUnion`.
void AddDimensionLines(GOContent& content, GOFontResource* font, double size, const PageBoxDiagramData::Edges& edges,
                       int32_t axis, const PageBoxDiagramData& diagram, const GOColorSpec& colour,
                       const GRectBase<double>& boxesUnion, PageBoxAddedObjects& added);

class PageBoxDiagram {
public:
    // The effective boxes with `effective`, else only the defined ones.
    PageBoxDiagram(const PageBoxSet& boxes, bool effective);

    // Draws the diagram into `box` of the page: centred horizontally, its
    // top at the box's top, scaled down to the box's width and, with
    // `scaleToFit`, to its height. `lowestY` receives the lowest y of the
    // drawing. A drawing taller than the box without `scaleToFit` is taken
    // out of the content again and the result is false.
    bool Draw(GOContent& content, const GRectBase<double>& box, bool scaleToFit, GOFontResource* font, double size,
              const PageBoxDiagramColors& colours, double& lowestY) const;

    const PageBoxDiagramData& GetData() const { return fData; }

    // Letters are never drawn larger.
    static constexpr double kMaxLabelSize = 12.5;

private:
    PageBoxDiagramData fData;
};
