#pragma once
// A page or form content of the engine read into the editable content tree:
// paths, texts, pictures and shadings become paths and texts bound to the
// engine elements they came from, form XObjects become forms, optional
// content becomes layers and other marked content goes to the mark readers.
// The read driver around it brackets the reading, reports what fails to the
// document's error list and tidies the result (loose art into layers, no
// change flags left).
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "ContentClasses.h"

#include "GOProcessingStrategy.h"
#include "PdfClipGroups.h"
#include "PictureData.h"

class GOContent;
class GODocument;
class GOImage;
class GOInlineImage;

namespace KvelSys {
class StatusReporting;
}

namespace KvelDoc {

class Content;
class Document;

// The walk enters forms, form resources, page contents, marked content and
// colour-retouch layers; no other container.
class PdfContentProcessingStrategy : public GOProcessingStrategyDefault {
public:
    bool WantsObject(const GOTypeSet& kinds) const override;
};

// The objects a reading made, by kind.
struct ContentReadCounts {
    int64_t paths = 0, texts = 0, images = 0, inlineImages = 0, shadings = 0, forms = 0, markedSequences = 0,
            layers = 0;
};

// One reading of one content.
class PdfContentReader {
public:
    // Form placements one content may make. The engine's walk bounds the
    // forms it enters with content of their own, not placements of empty
    // forms: three levels of 300 placements each are 27 million groups.
    static constexpr int64_t kMaxFormPlacements = int64_t(1) << 15;

    explicit PdfContentReader(Content& content);
    ~PdfContentReader();
    PdfContentReader(const PdfContentReader&) = delete;
    PdfContentReader& operator=(const PdfContentReader&) = delete;

    // Walks the engine content; with a reporter, a counting walk first
    // gives the progress its steps (at most about 20 updates). Errors of
    // single objects go to the document's error list; a failure the engine
    // reports or a parse that stopped short leaves the content read-failed,
    // and more form placements than the budget end the reading with
    // ContentParseException (too complex).
    void ReadContent(GOContent& engine, KvelSys::StatusReporting* reporter);
    const ContentReadCounts& GetCounts() const { return fCounts; }
    // How widely each clip met is shared, for the clip passes.
    const ClipScores& GetClipScores() const { return fScores; }

private:
    Content& fContent;
    ContentReadCounts fCounts;
    ClipScores fScores;
};

// The objects the counting walk of the progress sees: shadings, marked
// sequences, inline images, images, texts, paths and forms.
int64_t CountContentObjects(GOContent& engine);

// The read driver: reads the content, then layers loose top-level art of a
// page, propagates hidden and locked flags and leaves every binding of the
// tree without change flags. A failure of the whole reading is reported to
// the document's errors and marks the content read-failed; what was read
// stays.
void ReadAndTidy(Content& content, GOContent* engineContent, GODocument* engineDocument,
                 KvelSys::StatusReporting* reporter);
// Makes ReadAndTidy the document model's content reader.
void RegisterPdfContentReader();

// Calls the visit for every object of the content's tree, depth first,
// without recursion (marked content nests as deep as the engine allows);
// the children of an object whose visit answers false are not visited.
template <class Visit>
void ForEachContentObject(Content& content, Visit visit);

// The picture of an image XObject or inline image, one per engine image
// and per equal inline data through the document's resource cache.
std::shared_ptr<KvelImg::PictureData> GetImagePicture(GOImage& image, Document& document);
std::shared_ptr<KvelImg::PictureData> GetInlineImagePicture(GOInlineImage& image, Document& document);

template <class Visit>
void ForEachContentObject(Content& content, Visit visit) {
    std::vector<ContentObject*> work;
    for (ObjectIterator at = content.ContentBegin(), end = content.ContentEnd(); at != end; ++at) work.push_back(*at);
    while (!work.empty()) {
        ContentObject* object = work.back();
        work.pop_back();
        if (!visit(*object)) continue;
        for (ObjectIterator at = object->ChildrenBegin(), end = object->ChildrenEnd(); at != end; ++at)
            work.push_back(*at);
    }
}

}  // namespace KvelDoc
