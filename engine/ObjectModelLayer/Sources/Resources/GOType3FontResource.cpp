#include "GOType3FontResource.h"

#include <atomic>
#include <memory>
#include <vector>

#include "GAArray.h"
#include "GANumber.h"
#include "GADictIterator.h"
#include "GAStream.h"
#include "GException.h"
#include "GName.h"
#include "GOContentEntryGuard.h"
#include "GOContentParser.h"
#include "GOClippingGroup.h"
#include "GOContainer.h"
#include "GOContentObject.h"
#include "GOContext.h"
#include "GOForm.h"
#include "GOContextScope.h"
#include "GOPage.h"
#include "GOProcessingStrategy.h"
#include "GOResourceManager.h"
#include "GOType3GlyphContent.h"
#include "GOVisitor.h"
#include "GInStream.h"

namespace {

// A glyph's content for one walk.
class GOT3FGlyphContent : public GOType3GlyphContent {
public:
    GOT3FGlyphContent() = default;
    GOObject* Clone(GOCloneStrategy&) const override { return new GOT3FGlyphContent(*this); }

private:
    GOT3FGlyphContent(const GOT3FGlyphContent& other) = default;
};

// The objects of a glyph's tree in a fixed order: the content, then each
// object followed by what it holds. Forms are not entered: their contents
// load on demand, and a glyph's own objects are what its selections mark.
void GOT3FCollectObjects(GOContent& content, std::vector<GOObject*>& out);

void GOT3FCollectClipping(GOClippingGroup& group, std::vector<GOObject*>& out) {
    for (int32_t i = 0; i < group.GetCount(); ++i) {
        GOClippingObject* clip = group.GetAt(i);
        if (!clip) continue;
        out.push_back(clip);
        if (auto* inner = dynamic_cast<GOClippingGroup*>(clip)) GOT3FCollectClipping(*inner, out);
    }
}

void GOT3FCollectObjects(GOContent& content, std::vector<GOObject*>& out) {
    out.push_back(&content);
    for (int32_t i = 0; i < content.GetCount(); ++i) {
        GOContentObject* item = content.GetAt(i);
        if (!item) continue;
        out.push_back(item);
        if (auto* group = dynamic_cast<GOClippingGroup*>(item)) GOT3FCollectClipping(*group, out);
        if (dynamic_cast<GOForm*>(item)) continue;
        if (auto* container = dynamic_cast<GOContainer*>(item))
            if (GOContent* inner = container->GetContent()) GOT3FCollectObjects(*inner, out);
    }
}

void GOT3FSetBits(GOObject& object, int32_t bits) {
    GOSelectable stack;
    for (int32_t b = 31; b >= 0; --b) stack.PushSelection(((static_cast<uint32_t>(bits) >> b) & 1u) != 0);
    object.CopyFrom(stack);
}

// The encoded bytes of every Type 3 glyph procedure kept parsed, and the
// most they may come to: a document of many large glyphs parses the rest
// again on each walk.
constexpr int64_t kGOT3FKeptBudget = int64_t(4) << 20;
std::atomic<int64_t>& GOT3FKeptBytes() {
    static std::atomic<int64_t> bytes{0};
    return bytes;
}

void GOT3FEncodedBytes(const GAStream& stream, GBuffer& out) {
    out.Clear();
    std::unique_ptr<GInStream> in(stream.GetInStream(false));
    GBuffer chunk;
    while (in && in->Read(chunk, 65536) > 0) out.Append(chunk);
}

// The resources of the content that shows the font: the innermost page,
// form, pattern cell or appearance being walked (a glyph procedure takes
// those of the content around it). ISO 32000-1 9.6.5 names the page's; a
// form's manager looks in the form's own first and then in the page's, as
// readers do for text inside a form.
GOResourceManager* GOT3FContextResources() {
    const GTable<GOContent*>& contents = GOContext::ContentStack();
    for (int32_t i = contents.Count() - 1; i >= 0; --i) {
        GOContent* content = contents[i];
        if (!content || content->GetTypeSet().Intersects(GOTypeSet(GOType3GlyphContent::kKind))) continue;
        if (GOContainer* owner = content->GetOwner())
            if (GOResourceManager* manager = owner->GetResourceManager()) return manager;
    }
    const GTable<GOPage*>& pages = GOContext::PageStack();
    for (int32_t i = pages.Count() - 1; i >= 0; --i)
        if (pages[i]) return pages[i]->GetResourceManager();
    return nullptr;
}

}  // namespace

const GOTypeSet& GOType3FontResource::ClassTypeSet() {
    static const GOTypeSet set = GOTypeSet::Compose(kKind, {&GOSimpleFontResource::ClassTypeSet()});
    return set;
}

const GOTypeSet& GOType3FontResource::GetTypeSet() const { return ClassTypeSet(); }

void GOType3FontResource::Accept(GOVisitor& visitor) {
    GOProcessingStrategy* strategy = visitor.GetProcessingStrategy();
    const bool glyphs = strategy && strategy->WantsObject(GOTypeSet(GOType3GlyphContent::kKind));
    GOResourceManager* context = glyphs ? GOT3FContextResources() : nullptr;
    const uint64_t walk = GOContentEntryGuard::WalkSerial();
    if (glyphs && fPartialContext && fPartialWalk == walk && fPartialContext == context) {
        // Walked here already, and left unvisited for the places that have
        // what this one lacks.
        strategy->ForgetResource(this);
        return;
    }
    GuardedVisit(visitor, [&] { visitor.BeginType3FontResource(this); });
    bool complete = true;
    if (glyphs) {
        GuardedVisit(visitor, [&] {
            // The font's dictionary guards its procedures: a glyph showing
            // glyphs of its own font, directly or through other fonts and
            // forms, does not enter them again, and nesting stays bounded.
            GOContentEntryGuard entry(GetObject());
            if (entry.Entered()) complete = AcceptGlyphContents(visitor, context);
        });
    }
    GuardedVisit(visitor, [&] { visitor.EndType3FontResource(this); });
    if (complete) return;
    fPartialWalk = walk;
    fPartialContext = context;
    strategy->ForgetResource(this);
}

GOType3FontResource::GOType3FontResource(const GAObject& object) : GOSimpleFontResource(object) {}

GOType3FontResource::GOType3FontResource(const GOType3FontResource& other)
    : GOSimpleFontResource(other), fGlyphSelections(other.fGlyphSelections) {}

GOType3FontResource::~GOType3FontResource() {
    // The trees first: their objects may still name the managers.
    while (!fKeptGlyphs.empty()) DropKeptGlyph(fKeptGlyphs.begin());
    fKeptManagers.clear();
}

void GOType3FontResource::DropKeptGlyph(std::map<int32_t, KeptGlyph>::iterator kept) {
    const int64_t bytes = kept->second.bytes.Length();
    fKeptGlyphs.erase(kept);
    GOT3FKeptBytes() -= bytes;
}

bool GOType3FontResource::AcceptGlyphContents(GOVisitor& visitor, GOResourceManager* context) {
    const GADict font(GetObject());
    GADict procs;
    if (!gofont::GetDictOf(font, "CharProcs", procs)) return true;
    // The names first: a visitor may change the font while it walks a glyph.
    GTable<GName> names;
    {
        GADictIterator it(procs);
        GName name("");
        while (it.NextKey(name)) names.Append(name);
    }
    // Names the procedures do not find in the font's own resources come
    // from those of the page or form that shows the font.
    GADict resources;
    const bool ownResources = gofont::GetDictOf(font, "Resources", resources);
    std::unique_ptr<GOResourceManager> manager(ownResources ? new GOResourceManager(resources)
                                                            : new GOResourceManager(font.GetDoc()));
    if (context) manager->SetParent(context, false);
    bool keptAny = false;
    bool complete = true;
    for (int32_t i = 0; i < names.Count(); ++i) {
        GuardedVisit(visitor, [&] {
            GAObject proc;
            procs.Get(proc, names[i]);
            const int32_t key = names[i].GetID();
            auto kept = fKeptGlyphs.find(key);
            if (!proc.IsValid() || proc.GetType() != kGAStream) {
                if (kept != fKeptGlyphs.end()) DropKeptGlyph(kept);
                return;
            }
            GBuffer bytes;
            GOT3FEncodedBytes(GAStream(proc), bytes);
            const bool stale = kept != fKeptGlyphs.end() &&
                               (!kept->second.procedure.IsSameObject(proc) || !(kept->second.bytes == bytes));
            if (stale) {
                DropKeptGlyph(kept);
                kept = fKeptGlyphs.end();
            }
            // Parsed for this walk unless kept from an earlier one: fonts
            // with many glyphs keep no more trees than the budget allows.
            std::unique_ptr<GOType3GlyphContent> parsed;
            GOType3GlyphContent* content = kept != fKeptGlyphs.end() ? kept->second.content.get() : nullptr;
            const int64_t answers = manager->GetAnswers();
            if (!content) {
                parsed.reset(new GOT3FGlyphContent());
                content = parsed.get();
                GTable<GAStream> streams;
                streams.Append(GAStream(proc));
                GOContentParser parser;
                try {
                    parser.Parse(streams, manager.get(), *content);
                } catch (const GException& failure) {
                    // A font without resources of its own paints with those
                    // of the page or form that shows it (see above). Each
                    // of them walks all the font's glyphs, also those it
                    // never shows: a glyph naming what this one lacks is not
                    // one of its glyphs, and is walked where the names are.
                    if (ownResources || !GOResourceManager::IsMissingNameMessage(failure.GetID())) throw;
                    complete = false;
                    return;
                }
            }
            // A tree not kept is gone after the walk, but what visitors
            // selected in it stays for the next walk, as it does for a page's
            // objects: a check run after its selections must meet them again.
            std::vector<GOObject*> objects;
            GOT3FCollectObjects(*content, objects);
            auto saved = fGlyphSelections.find(key);
            if (saved != fGlyphSelections.end() && saved->second.size() == objects.size())
                for (size_t k = 0; k < objects.size(); ++k) GOT3FSetBits(*objects[k], saved->second[k]);
            content->ClearModified();
            try {
                content->Accept(visitor);
            } catch (...) {
                if (kept != fKeptGlyphs.end()) DropKeptGlyph(kept);
                throw;
            }
            objects.clear();
            GOT3FCollectObjects(*content, objects);
            std::vector<int32_t> bits(objects.size());
            bool any = false;
            for (size_t k = 0; k < objects.size(); ++k) {
                bits[k] = objects[k]->GetSelectionBits();
                any = any || bits[k] != 0;
            }
            if (any)
                fGlyphSelections[key] = std::move(bits);
            else
                fGlyphSelections.erase(key);
            // Kept only when walking it again is walking a fresh parse: no
            // look-up found a resource or turned to those of the content
            // showing the font (so it is the same in every place and holds
            // nothing that others share), and the walk changed nothing.
            const bool same =
                manager->GetAnswers() == answers && !content->IsModified() && !manager->IsGenerating();
            if (kept != fKeptGlyphs.end()) {
                if (!same) DropKeptGlyph(kept);
                return;
            }
            if (!same || GOT3FKeptBytes() + bytes.Length() > kGOT3FKeptBudget) return;
            KeptGlyph& entry = fKeptGlyphs[key];
            entry.procedure = proc;
            entry.content = std::move(parsed);
            GOT3FKeptBytes() += bytes.Length();
            entry.bytes = std::move(bytes);
            keptAny = true;
        });
    }
    // The kept trees' objects may name the manager: it stays with them,
    // parted from the content that shows the font now.
    manager->SetParent(nullptr, false);
    if (keptAny) fKeptManagers.push_back(std::move(manager));
    return complete;
}

GOObject* GOType3FontResource::Clone(GOCloneStrategy& strategy) const {
    return FinishClone(new GOType3FontResource(*this), strategy);
}

bool GOType3FontResource::GetFontFileStream(GAStream&) const { return false; }

void GOType3FontResource::LoadFont(GFFont& out) { out = GFFont(); }

double GOType3FontResource::ComputeMHeight() { return 0; }

void GOType3FontResource::GetFontMatrix(double matrix[6]) const {
    GOFontResource::GetFontMatrix(matrix);
    GAArray m;
    if (!gofont::GetArrayOf(GADict(GetObject()), "FontMatrix", m) || m.GetCount() != 6) return;
    double values[6];
    for (int32_t i = 0; i < 6; ++i) {
        GAObject v;
        m.Get(v, i);
        if (v.GetType() != kGANumber) return;
        values[i] = GANumber(v).GetValue();
    }
    for (int32_t i = 0; i < 6; ++i) matrix[i] = values[i];
}

bool GOType3FontResource::IsGlyphMissing(int32_t code) {
    const std::string name = GetGlyphName(code);
    GADict procs;
    if (!HasGlyphName(code) || !gofont::GetDictOf(GADict(GetObject()), "CharProcs", procs)) return true;
    GAStream proc;
    return !gofont::GetStreamOf(procs, name.c_str(), proc);
}

bool GOType3FontResource::GetGlyphBox(int32_t, double[4]) { return false; }

GOType3GlyphProcedure::GOType3GlyphProcedure() = default;
GOType3GlyphProcedure::GOType3GlyphProcedure(GOType3GlyphProcedure&&) noexcept = default;
GOType3GlyphProcedure::~GOType3GlyphProcedure() = default;

GOType3GlyphProcedure GOType3FontResource::ParseGlyphProcedure(int32_t code) {
    GOType3GlyphProcedure procedure;
    const std::string name = GetGlyphName(code);
    const GADict font(GetObject());
    GADict procs;
    if (!HasGlyphName(code) || !gofont::GetDictOf(font, "CharProcs", procs)) return procedure;
    GAStream proc;
    if (!gofont::GetStreamOf(procs, name.c_str(), proc)) return procedure;
    GADict resources;
    const bool ownResources = gofont::GetDictOf(font, "Resources", resources);
    procedure.resources.reset(ownResources ? new GOResourceManager(resources) : new GOResourceManager(font.GetDoc()));
    if (GOResourceManager* context = GOT3FContextResources()) procedure.resources->SetParent(context, false);
    std::unique_ptr<GOType3GlyphContent> content(new GOT3FGlyphContent());
    GTable<GAStream> streams;
    streams.Append(proc);
    GOContentParser parser;
    parser.Parse(streams, procedure.resources.get(), *content);
    procedure.content = std::move(content);
    return procedure;
}

bool GOType3FontResource::GetFontBBox(double box[4]) const {
    GAArray values;
    if (!gofont::GetArrayOf(GADict(GetObject()), "FontBBox", values) || values.GetCount() != 4) return false;
    double read[4];
    for (int32_t i = 0; i < 4; ++i) {
        GAObject v;
        values.Get(v, i);
        if (v.GetType() != kGANumber) return false;
        read[i] = GANumber(v).GetValue();
    }
    for (int32_t i = 0; i < 4; ++i) box[i] = read[i];
    return true;
}

bool GOType3FontResource::GetGlyphOutline(int32_t, std::vector<GFPathOp>& out, double) {
    out.clear();
    return false;
}
