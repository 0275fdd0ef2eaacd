/*
 * Reads page images, renders PDF pages through pdftoppm, saves documents and walks nested contents
 * for the rendering tests. RenderPage runs the tool and hands its output to ReadPnm, which fills a
 * Pnm with raw 8-bit samples. ForEachContent calls its visitor on a content and on the contents of
 * the forms and marked containers below it, using IsComplete to keep out forms whose content did
 * not load fully.
 */
#include "GORenderTestSupport.h"

#include <fstream>

#include "GADocSaveParams.h"
#include "GODocument.h"
#include "GOContent.h"
#include "GOContentParser.h"
#include "GOForm.h"
#include "GOXObjectResource.h"
#include "GOMarkedContainer.h"
#include "GPathName.h"
#include "GString.h"
#include "GUTF8Encoding.h"
#include "OvTestSupport.h"

namespace gorendertest {

bool ReadPnm(const std::string& path, Pnm& out) {
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int maxval = 0;
    // Only a maximum of 255 is accepted, so that each sample is exactly one byte.
    if (!(in >> magic >> out.width >> out.height >> maxval) || maxval != 255) return false;
    if (magic != "P5" && magic != "P6") return false;
    out.depth = magic == "P5" ? 1 : 3;
    // Exactly one whitespace byte separates the header from the samples. If it stayed in the
    // stream, every pixel would be off by one byte.
    in.get();
    out.pixels.resize(static_cast<size_t>(out.width) * out.height * out.depth);
    in.read(reinterpret_cast<char*>(out.pixels.data()), static_cast<std::streamsize>(out.pixels.size()));
    return in.gcount() == static_cast<std::streamsize>(out.pixels.size());
}

bool RenderPage(const std::string& pdf, int32_t number, const std::string& prefix, Pnm& out) {
    const std::string n = std::to_string(number);
    // With -singlefile the tool adds no page number, so the output name is just the prefix and
    // ".ppm".
    if (ovtest::RunTool({"pdftoppm", "-r", "150", "-f", n, "-l", n, "-singlefile", pdf, prefix}) != 0) return false;
    return ReadPnm(prefix + ".ppm", out);
}

void SaveDocument(GODocument& document, const std::string& path) {
    document.GetGADoc().Save(GADocSaveParams(0, GPathName(GString(path.c_str(), GUTF8Encoding::Instance())), 0, 0));
}

bool IsComplete(GOContent* content) {
    return content && content->IsLoaded() && !content->HasProblemCode(GOContentParser::kProblemElementSkipped);
}

void ForEachContent(GOContent& content, const std::function<void(GOContent&)>& visit) {
    // A work list: contents nest as deep as files make them.
    std::vector<GOContent*> pending(1, &content);
    std::vector<const void*> formsSeen;
    while (!pending.empty()) {
        GOContent* current = pending.back();
        pending.pop_back();
        visit(*current);
        for (int32_t i = 0; i < current->GetCount(); ++i) {
            GOContentObject* child = current->GetAt(i);
            GOContent* inner = nullptr;
            if (child->GetTypeSet().Intersects(GOTypeSet(GOForm::kKind))) {
                GOForm* form = static_cast<GOForm*>(child);
                // A form painting itself is entered once.
                const void* stream = form->GetResource() ? form->GetResource()->GetObject().GetObjectImp() : nullptr;
                bool seen = false;
                // Forms are told apart by their stream object, so two forms that paint the same
                // stream are entered once between them. Those without a resource share the null
                // key.
                for (const void* s : formsSeen) seen = seen || s == stream;
                if (seen) continue;
                formsSeen.push_back(stream);
                inner = form->GetContent();
                if (!IsComplete(inner)) continue;
            } else if (child->GetTypeSet().Intersects(GOTypeSet(GOMarkedContainer::kKind))) {
                inner = static_cast<GOMarkedContainer*>(child)->GetMarkedContent();
            }
            if (inner) pending.push_back(inner);
        }
    }
}

}  // namespace gorendertest
