#pragma once
// The readers: a recursive-descent parser, one reader per construct, that
// turns the tokens of an input stream into a document with its DTD. A
// failed reader keeps an error text with the line and column.
#include <cstdint>
#include <memory>
#include <string>

#include "XmlDtd.h"
#include "XmlInStream.h"
#include "XmlObject.h"

namespace Xml {

// A SYSTEM DTD file larger than this is refused.
constexpr int64_t kMaxDtdFileBytes = 4 * 1024 * 1024;

class Reader {
public:
    Reader() = default;
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // "(line = L, column = C) message <class name>", cut to 255 bytes.
    virtual void setError(InStream& in, const std::string& message);
    virtual ~Reader();
    virtual bool parse(InStream& in) = 0;

    const std::string& errorText() const { return fErrorText; }

protected:
    bool readToken(InStream& in, std::string& out);
    bool expect(InStream& in, const std::string& text);
    bool readQuoted(InStream& in, std::string& out);
    bool readName(InStream& in, std::string& out);
    bool readCharData(InStream& in, std::string& out);
    // The token at the stream's position, which stays where it is.
    bool peekToken(InStream& in, std::string& out);
    int32_t readRepetition(InStream& in);
    bool skipMisc(InStream& in);
    // Runs a nested reader and takes over its error text when it fails.
    bool run(Reader& reader, InStream& in);
    void takeError(const Reader& other) { fErrorText = other.fErrorText; }

    std::string fErrorText;
};

class DocumentReader : public Reader {
public:
    bool parse(InStream& in) override;
    Document* document() const { return fDocument.get(); }
    std::unique_ptr<Document> takeDocument() { return std::move(fDocument); }

    bool parseProlog(InStream& in);
    bool parseRoot(InStream& in);

private:
    std::unique_ptr<Document> fDocument;
    std::unique_ptr<Dtd> fPendingDtd;
};

class VersionInfoReader : public Reader {
public:
    bool parse(InStream& in) override;
};

class DoctypeReader : public Reader {
public:
    bool parse(InStream& in) override;
    std::unique_ptr<Dtd> takeDtd() { return std::move(fDtd); }

private:
    bool parseSystemFile(InStream& in, const std::string& path, class DTDReader& reader);
    std::unique_ptr<Dtd> fDtd;
};

class DTDReader : public Reader {
public:
    DTDReader(const std::string& rootName, bool internalSubset);
    bool parse(InStream& in) override;
    std::unique_ptr<Dtd> takeDtd() { return std::move(fDtd); }
    void setInternal(bool internalSubset) { fInternal = internalSubset; }

private:
    std::unique_ptr<Dtd> fDtd;
    bool fInternal;
};

class ElementDeclReader : public Reader {
public:
    explicit ElementDeclReader(Dtd& dtd) : fDtd(dtd) {}
    bool parse(InStream& in) override;

private:
    Dtd& fDtd;
};

class AttListReader : public Reader {
public:
    explicit AttListReader(Dtd& dtd) : fDtd(dtd) {}
    bool parse(InStream& in) override;

private:
    Dtd& fDtd;
};

class EntityReader : public Reader {
public:
    explicit EntityReader(Dtd& dtd) : fDtd(dtd) {}
    bool parse(InStream& in) override;

private:
    Dtd& fDtd;
};

class MixedSpecReader : public Reader {
public:
    explicit MixedSpecReader(Dtd& dtd) : fDtd(dtd) {}
    bool parse(InStream& in) override;
    std::unique_ptr<MixedSpec> takeSpec() { return std::move(fSpec); }

private:
    Dtd& fDtd;
    std::unique_ptr<MixedSpec> fSpec;
};

class ChildrenSpecReader : public Reader {
public:
    explicit ChildrenSpecReader(Dtd& dtd, int32_t depth = 0) : fDtd(dtd), fDepth(depth) {}
    bool parse(InStream& in) override;
    std::unique_ptr<ChildrenSpec> takeSpec() { return std::move(fSpec); }

private:
    Dtd& fDtd;
    int32_t fDepth;
    std::unique_ptr<ChildrenSpec> fSpec;
};

class ElementReader : public Reader {
public:
    explicit ElementReader(const Dtd* dtd, int32_t depth = 0) : fDtd(dtd), fDepth(depth) {}
    bool parse(InStream& in) override;
    std::unique_ptr<Element> takeElement() { return std::move(fElement); }

private:
    const Dtd* fDtd;
    int32_t fDepth;
    std::unique_ptr<Element> fElement;
};

class CommentReader : public Reader {
public:
    bool parse(InStream& in) override;
};

class PIReader : public Reader {
public:
    bool parse(InStream& in) override;
};

}  // namespace Xml
