#pragma once
// A failure to read one object of a content from PDF. The reader reports it
// to the document and goes on with the next object.
#include <boost/function.hpp>
#include <cstdint>
#include <string>

#include "Error.h"
#include "StatusReporting.h"

class GOContent;
class GODocument;

namespace KvelDoc {

class Content;

class ContentParseException : public KvelSys::Core::Error {
public:
    enum Kind : int32_t {
        kMissingFont = 0,
        kInvalidColorFunction = 1,
        kInvalidDeviceSpace = 2,
        kInvalidFunctionResource = 3,
        kRgbConversion = 4,
        kRadialShadingHighlight = 5,
        // A form XObject drawn inside itself.
        kFormDrawsItself = 6,
        // More form placements than one content may make.
        kContentTooComplex = 7,
    };

    explicit ContentParseException(int32_t kind);
    ContentParseException(const ContentParseException& other) = default;
    ~ContentParseException() override;

    // The title: the localised key followed by "_TITLE".
    KvelSys::Core::uni16string GetDescription() const override;
    KvelSys::Core::uni16string GetMessageText() const override;
    Error* Clone() const override;

    int32_t GetKind() const { return fKind; }
    // Its severity: 3 an error (the default), 2 a warning, 1 the lowest.
    int32_t GetLevel() const { return fLevel; }
    void SetLevel(int32_t level) { fLevel = level; }
    // The key of the kind in the document model's texts.
    std::string GetKey() const;

private:
    int32_t fKind;
    int32_t fLevel = 3;
};

// Fills a content from its engine content (the objects through AddObject,
// with "Content::IsBeingParsed" set meanwhile); the glue registers it.
using ContentReader = boost::function<void(Content& content, GOContent* engineContent, GODocument* engineDocument,
                                           KvelSys::StatusReporting* statusReporter)>;
void SetContentReader(const ContentReader& reader);
bool HasContentReader();

// Where the errors of reading go: the content's document's error list.
using ContentErrorSink = boost::function<void(Content& content, const KvelSys::Core::Error& error)>;
void SetContentErrorSink(const ContentErrorSink& sink);
// Called by the reader for an object it could not read: the error goes to
// the sink and the content will not be read again.
void ReportContentParseError(Content& content, const ContentParseException& error);

}  // namespace KvelDoc
