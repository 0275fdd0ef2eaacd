/*
 * Manages tiling patterns: their dictionary values, their parsed cell content and the writing of a
 * changed cell. GetContent parses the stream on first request, using the manager from
 * GetResourceManager and the replaceable reader. Accept visits the pattern, walks the cell, and
 * then lets RegenerateStream build a new pattern if the walk changed the content. The old stream
 * is not rewritten; the strategy is told to put the new pattern in its place. An initial graphics
 * state has to be set before the first successful parse, as later calls are ignored.
 */
#include "GOTilingColorSpace.h"

#include "GAArray.h"
#include "GACloneUtilities.h"
#include "GADict.h"
#include "GADictIterator.h"
#include "GADoc.h"
#include "GAException.h"
#include "GAFilter.h"
#include "GAFlateFilter.h"
#include "GAObjectFactory.h"
#include "GANumber.h"
#include "GAStream.h"
#include "GMemoryInStream.h"
#include "GName.h"
#include "GOCloneStrategy.h"
#include "GOContentEntryGuard.h"
#include "GOContext.h"
#include "GODocument.h"
#include "GOMessageIDs.h"
#include "GOContentGenerator.h"
#include "GOContentParser.h"
#include "GOObjectFactory.h"
#include "GOProcessingStrategy.h"
#include "GOResourceManager.h"
#include "GOSimpleException.h"
#include "GOTilingPatternContent.h"
#include "GOUniformColorSpace.h"
#include "GOVisitor.h"

namespace {

// The cell's stream through the content parser, with the cell's resources.
void TilingParseCell(GOTilingColorSpace& pattern, GOTilingPatternContent& content) {
    GTable<GAStream> streams;
    // A pattern object that is no stream leaves the table empty, so the parser is given no cell
    // data.
    if (pattern.GetObject().GetType() == kGAStream) streams.Append(GAStream(pattern.GetObject()));
    GOContentParser parser;
    parser.Parse(streams, pattern.GetResourceManager(), content);
}

// Reader and writer are shared by all tiling patterns. A null reader gives cells without content,
// and a null writer turns regeneration off.
GOTilingColorSpace::ContentReader gTilingContentReader = TilingParseCell;
// The content generator over the pattern's new resources.
void GOTilingGenerate(GOContent& content, GOResourceManager& resources, GBuffer& out) {
    GOContentGenerator::Generate(content, resources, out);
}

GOTilingColorSpace::ContentWriter gTilingContentWriter = GOTilingGenerate;

bool TilingIsNull(const GAObject& object) { return !object.IsValid() || object.GetType() == kGANull; }

}  // namespace

const GOTypeSet& GOTilingColorSpace::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOPatternResource::ClassTypeSet()});
    return set;
}

GOTilingColorSpace::GOTilingColorSpace(const GAObject& object)
    : GOPatternResource(object), fContent(nullptr), fResources(nullptr), fParsed(false) {}

// The clone takes over the initial state but neither the parsed content nor the resource manager.
// Sharing those pointers would make both destructors delete them; the clone builds its own on
// request.
GOTilingColorSpace::GOTilingColorSpace(const GOTilingColorSpace& other, GOCloneStrategy& strategy)
    : GOPatternResource(other, GOCloneColorSpaceObject(other.GetObject(), strategy)),
      GOContainer(),
      fContent(nullptr),
      fResources(nullptr),
      fInitialState(other.fInitialState),
      fParsed(false) {}

GOTilingColorSpace::~GOTilingColorSpace() {
    delete fContent;
    fContent = nullptr;
    if (fResources) {
        try {
            // Changes made to the resources through the manager reach the pattern dictionary here,
            // before the manager is deleted. An empty dictionary is not written, so no needless
            // entry appears.
            if (fResources->IsModified()) {
                const GADict resources = fResources->GetResourceDict();
                if (resources.GetCount() > 0) GetPatternDict().Put(GName("Resources"), resources);
            }
        } catch (const GException&) {
        }
        delete fResources;
    }
}

const GOTypeSet& GOTilingColorSpace::GetTypeSet() const { return ClassTypeSet(); }

GOObject* GOTilingColorSpace::Clone(GOCloneStrategy& strategy) const {
    GOTilingColorSpace* clone = new GOTilingColorSpace(*this, strategy);
    if (GOObjectFactory* factory = GOObjectFactory::GetInstance()) factory->RegisterResource(clone);
    return clone;
}

void GOTilingColorSpace::SetContentReader(ContentReader reader) { gTilingContentReader = reader; }
void GOTilingColorSpace::SetContentWriter(ContentWriter writer) { gTilingContentWriter = writer; }
GOTilingColorSpace::ContentWriter GOTilingColorSpace::GetContentWriter() { return gTilingContentWriter; }

// Searches the contents now on the context's stack for one owned by this pattern. Two wrappers can
// stand for the same document object, so the objects are compared as well as the pointers.
bool GOTilingColorSpace::IsBeingWalked() const {
    const GTable<GOContent*>& contents = GOContext::ContentStack();
    for (int32_t i = 0; i < contents.Count(); ++i) {
        GOContent* content = contents[i];
        if (!content) continue;
        const GOTilingColorSpace* owner = dynamic_cast<const GOTilingColorSpace*>(content->GetOwner());
        if (owner && (owner == this || owner->GetObject().IsSameObject(GetObject()))) return true;
    }
    return false;
}

void GOTilingColorSpace::Accept(GOVisitor& visitor) {
    GuardedVisit(visitor, [&] { visitor.VisitColorSpaceResource(this); });
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    // A strategy that does not want cell content stops here, which spares parsing the cell.
    if (!strategy || !strategy->WantsObject(GOTilingPatternContent::ClassTypeSet())) return;
    // A cell that paints with its own pattern would nest without end.
    if (IsBeingWalked()) return;
    GuardedVisit(visitor, [&] {
        // Chains of cells painting with other patterns, and through forms
        // and soft masks, nest no deeper than the guard allows.
        GOContentEntryGuard entry(GetObject());
        if (!entry.Entered()) return;
        if (GOContent* content = GetContent()) content->Accept(visitor);
    });
    // Comes after the walk, because only then are the visitor's changes in the content. Returning
    // early from the step above leaves only that lambda, so this step still runs, and without
    // changed content it does nothing.
    GuardedVisit(visitor, [&] {
        GOTilingColorSpace* replacement = RegenerateStream(true);
        if (replacement) strategy->ReplaceResource(this, replacement, false);
    });
}

GOColorValue* GOTilingColorSpace::ConvertValue(GOColorValue* value) {
    delete value;
    return nullptr;
}

bool GOTilingColorSpace::IsEqual(GOColorSpaceResource* other) { return IsEquivalentPattern(other); }

// Throws for every tiling pattern, whatever its paint type, so callers must expect an exception
// here and not null.
GOColorSpaceResource* GOTilingColorSpace::GetBaseSpace() { throw GOSimpleException(kGOCouldNotGetTilingColored); }

void GOTilingColorSpace::GetBBox(GRectBase<double>& out) {
    try {
        GAArray box;
        GetPatternDict().GetArray(box, GName("BBox"));
        double v[4];
        for (int32_t i = 0; i < 4; ++i) {
            GANumber n;
            box.GetNumber(n, i);
            v[i] = n.GetValue();
        }
        // Assigned only after all four numbers were read, so a box with a missing entry leaves the
        // caller's rectangle untouched.
        out = GRectBase<double>(v[0], v[1], v[2], v[3]);
    } catch (const GAException&) {
        throw GOSimpleException(kGOMissingTilingBBox);
    }
}

bool GOTilingColorSpace::IsColored() {
    try {
        GANumber paintType;
        GetPatternDict().GetNumber(paintType, GName("PaintType"));
        // Just the value 1 means coloured; 2 or another number gives false, and a missing entry
        // throws.
        return paintType.GetLong() == 1;
    } catch (const GAException&) {
        throw GOSimpleException(kGOCouldNotGetTilingColored);
    }
}

double GOTilingColorSpace::ReadStep(const char* key) {
    try {
        GANumber step;
        GetPatternDict().GetNumber(step, GName(key));
        return step.GetValue();
    } catch (const GAException&) {
        // The steps belong to the cell's geometry, as its box does.
        throw GOSimpleException(kGOMissingTilingBBox);
    }
}

double GOTilingColorSpace::GetXStep() { return ReadStep("XStep"); }
double GOTilingColorSpace::GetYStep() { return ReadStep("YStep"); }

void GOTilingColorSpace::GetMatrix(GMatrixBase<double>& out) const { ReadPatternMatrix(GetPatternDict(), out); }

void GOTilingColorSpace::SetMatrix(const GMatrixBase<double>& matrix) { WritePatternMatrix(GetPatternDict(), matrix); }

// Here `out` is input as well as output: the pattern matrix is concatenated onto what the caller
// passes in, so it must be initialised first.
void GOTilingColorSpace::GetPatternMatrix(GMatrixBase<double>& out) const {
    GMatrixBase<double> pattern;
    try {
        GetMatrix(pattern);
    } catch (const GException&) {
        // A failed read may have left partial values, so the matrix is reset and the caller's
        // transform is still usable.
        pattern = GMatrixBase<double>();
    }
    out.Concat(pattern);
}

void GOTilingColorSpace::SetInitialGraphicsState(const GOGraphicsState& state) {
    // Parsed content already rests on the earlier state, so a change now would no longer match it.
    if (fParsed) return;
    fInitialState = state;
    // The cell does not inherit the matrix, clip or soft mask of the place where the pattern is
    // used; the other settings of the given state are kept.
    fInitialState.SetMatrix(GMatrixBase<double>());
    fInitialState.SetClip(nullptr);
    fInitialState.SetSoftMask(nullptr);
}

void GOTilingColorSpace::GetInitialGraphicsState(GOGraphicsState& out) { out = fInitialState; }

GOResourceManager* GOTilingColorSpace::GetResourceManager() {
    if (!fResources) {
        try {
            const GADict dict = GetPatternDict();
            GAObject resources;
            dict.Get(resources, GName("Resources"));
            // A missing, null or wrongly typed entry gives a manager over the document alone, so a
            // cell without resources can still be parsed. The manager stays owned by the pattern.
            if (!TilingIsNull(resources) && resources.GetType() == kGADict)
                fResources = new GOResourceManager(GADict(resources));
            else
                fResources = new GOResourceManager(dict.GetDoc());
        } catch (const GAException&) {
            throw GOSimpleException(kGOMissingTilingResources);
        }
    }
    return fResources;
}

GOContent* GOTilingColorSpace::GetContent() {
    if (fContent) return fContent;
    fContent = new GOTilingPatternContent(this, IsColored());
    if (gTilingContentReader) {
        try {
            // Filling the content from the stream is not an edit. Without switching tracking off
            // and clearing the flag, RegenerateStream would write a new stream for cells that
            // nobody changed.
            fContent->DisableTracking();
            gTilingContentReader(*this, *fContent);
            fContent->EnableTracking();
            fContent->ClearModified();
        } catch (...) {
            // Removes the half-filled content, so the next call parses afresh instead of returning
            // it.
            delete fContent;
            fContent = nullptr;
            throw;
        }
    }
    // Set only on success, and it stays set when RegenerateStream later drops the content. A
    // second parse therefore starts from the same initial state as the first.
    fParsed = true;
    return fContent;
}

GOTilingColorSpace* GOTilingColorSpace::RegenerateStream(bool compress) {
    // Null means there is nothing to replace: the cell was not parsed, was not changed, or no
    // writer is set.
    if (!fContent || !fContent->IsModified() || !gTilingContentWriter) return nullptr;
    const GAStream pattern(GetObject());
    const GADoc doc = pattern.GetDoc();
    // A document opened read-only is only read: its changed cell (the
    // default spaces put in place while parsing, say) stays this pattern's
    // parsed content, and the document gets no new stream, which it could
    // not hold.
    const GAObjectFactory* objects = doc.GetObjectFactory();
    if (objects && !objects->IsWritable()) return nullptr;
    // Checked before anything is built, so a refusal by exception leaves the content and the
    // document as they were.
    if (GODocument* document = GOContext::CurrentDocument()) document->CheckPermission(GODocument::kModifyPermission);
    GADict dict;
    pattern.GetDict(dict);
    // Entries are copied into a new dictionary so that the old pattern's own stays unchanged; box,
    // steps, matrix and the rest carry over with their keys.
    const GADict copy(doc, kGADirect);
    {
        GADictIterator entries(dict);
        GName key("");
        GAObject value;
        while (entries.Next(key, value)) {
            GAAdoptObject(value, doc, false);
            copy.Put(key, value);
        }
    }
    // A fresh manager collects just what the writer registers for the new data. If that is
    // nothing, the Resources entry copied above remains.
    GOResourceManager resources(doc);
    GBuffer data;
    gTilingContentWriter(*fContent, resources, data);
    if (resources.IsModified()) {
        const GADict written = resources.GetResourceDict();
        if (written.GetCount() > 0) copy.Put(GName("Resources"), written);
    }
    GTable<GAFilter> filters;
    // Without `compress` the filter list is empty and the data is stored as it is.
    if (compress) filters.Append(GAFlateFilter(1, 1, 1, 8));
    // The data is plain: the stream encodes it and writes its own filter entries.
    const GAStream stream(doc, copy, data, filters, 0);
    GOObjectFactory* factory = GOObjectFactory::GetInstance();
    GOColorSpaceResource* made = factory ? factory->CreateColorSpace(stream, false) : nullptr;
    // The changed cell now lives in the new stream. A later GetContent on this pattern parses its
    // own stream again.
    delete fContent;
    fContent = nullptr;
    // The type test guards the cast: the factory chooses the class from the new object, and it may
    // also make nothing.
    if (!made || made->GetColorSpaceType() != kTilingPattern) return nullptr;
    return static_cast<GOTilingColorSpace*>(made);
}
