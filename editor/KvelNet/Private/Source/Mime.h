#pragma once
// MIME entities of HTTP requests and responses: a header of fields and at
// most one content (text, an embedded message or a list of body parts), with
// the wire form the writers produce. Reading them back is MimeParser's work.
#include <cstdint>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace KvelNet {

enum MimeMediaType {
    kMimeAudio = 0,
    kMimeVideo = 1,
    kMimeApplication = 2,
    kMimeImage = 3,
    kMimeText = 4,
    kMimeMessage = 5,
    kMimeMultipart = 6,
    kMimeNoContentType = 7,
    kMimeUnknown = 8
};

extern const char* const kMimeContentType;
extern const char* const kMimeContentTransferEncoding;
extern const char* const kMimeContentLength;
extern const char* const kMimeContentID;

// A parsed Content-Type value.
struct MimeContentType {
    MimeMediaType mediaType = kMimeUnknown;
    std::string subtype;
    std::string boundary;

    // Only the media type, the subtype and the boundary survive: any other
    // parameter is lost. Throws ErrorException for an empty boundary.
    static MimeContentType Parse(const std::string& value);
    std::string Format() const;
};

class MimeElement {
public:
    MimeElement() = default;
    virtual ~MimeElement() = default;
    MimeElement(const MimeElement&) = default;
    MimeElement& operator=(const MimeElement&) = default;
};

class MimeHeaderField : public MimeElement {
public:
    MimeHeaderField(std::string name, std::string value, std::string comment = std::string())
        : fName(std::move(name)), fValue(std::move(value)), fComment(std::move(comment)) {}
    const std::string& GetName() const { return fName; }
    const std::string& GetValue() const { return fValue; }
    const std::string& GetComment() const { return fComment; }
    void SetValue(std::string value) { fValue = std::move(value); }
    // "name: value (comment)\r\n"; nothing for an empty name.
    virtual void Write(std::ostream& out) const;

private:
    std::string fName;
    std::string fValue;
    std::string fComment;
};

// Fields in insertion order, duplicates allowed; names match without regard
// to letter case and the first match wins.
class MimeHeader {
public:
    MimeHeader() = default;
    virtual ~MimeHeader() = default;
    MimeHeader(const MimeHeader&) = default;
    MimeHeader& operator=(const MimeHeader&) = default;

    // Every field, then the empty line.
    virtual void Write(std::ostream& out) const;
    // Replaces the fields with the header lines read from the stream (see
    // MimeParser.cpp). Throws ErrorException code -1 for a lone line-end
    // character at the start of a line.
    virtual void Read(std::istream& in);

    bool HasField(const std::string& name) const;
    // Throws NoObjectException when there is none.
    const MimeHeaderField& GetField(const std::string& name) const;
    void AddField(const std::string& name, const std::string& value);
    // The first field of the name keeps its place and its spelling.
    void SetField(const std::string& name, const std::string& value);
    void Clear() { fFields.clear(); }
    const std::vector<MimeHeaderField>& GetFields() const { return fFields; }

    // -1 without a Content-Length field, else its leading digits (0 when
    // there are none).
    int64_t GetContentLength() const;
    void SetContentLength(int64_t length);
    MimeMediaType GetMediaType() const;
    // The last parameter "boundary=", unquoted; empty without one. Throws
    // ErrorException for an empty boundary.
    std::string GetBoundary() const;
    void SetMediaType(MimeMediaType type);
    void SetSubtype(const std::string& subtype);

private:
    const MimeHeaderField* Find(const std::string& name) const;
    MimeContentType ContentTypeOrNone() const;
    void StoreContentType(const MimeContentType& type);

    std::vector<MimeHeaderField> fFields;
};

class MimeMessage;

class MimeContent : public MimeElement {
public:
    // `header` is the header of the message that holds the content; not
    // owned.
    explicit MimeContent(MimeHeader* header) : fHeader(header) {}
    ~MimeContent() override = default;
    MimeContent(const MimeContent&) = delete;
    MimeContent& operator=(const MimeContent&) = delete;

    virtual void CollectTexts(std::vector<std::string>& texts) const = 0;
    virtual void Clear() {}
    virtual MimeContent* Clone(MimeHeader* header) const = 0;
    virtual void Write(std::ostream& out) const = 0;
    virtual void Read(std::istream& in) = 0;

    MimeHeader* GetHeader() const { return fHeader; }
    void BindHeader(MimeHeader* header) { fHeader = header; }

private:
    MimeHeader* fHeader;
};

class MimeTextContent : public MimeContent {
public:
    explicit MimeTextContent(MimeHeader* header);
    void CollectTexts(std::vector<std::string>& texts) const override { texts.push_back(fText); }
    MimeContent* Clone(MimeHeader* header) const override;
    void Write(std::ostream& out) const override { out.write(fText.data(), static_cast<std::streamsize>(fText.size())); }
    void Read(std::istream& in) override;

    const std::string& GetText() const { return fText; }
    void SetText(std::string text) { fText = std::move(text); }

private:
    std::string fText;
};

class MimeMessageContent : public MimeContent {
public:
    explicit MimeMessageContent(MimeHeader* header);
    ~MimeMessageContent() override;
    void CollectTexts(std::vector<std::string>& texts) const override;
    MimeContent* Clone(MimeHeader* header) const override;
    void Write(std::ostream& out) const override;
    void Read(std::istream& in) override;

    MimeMessage* GetMessage() const { return fMessage.get(); }
    void SetMessage(MimeMessage* message);

private:
    std::unique_ptr<MimeMessage> fMessage;
};

class MimeMultiPartContent : public MimeContent {
public:
    // Takes the boundary of the header and makes its Content-Type
    // multipart/mixed with that boundary.
    explicit MimeMultiPartContent(MimeHeader* header);
    ~MimeMultiPartContent() override;
    void CollectTexts(std::vector<std::string>& texts) const override;
    void Clear() override;
    MimeContent* Clone(MimeHeader* header) const override;
    // Throws ErrorException without parts.
    void Write(std::ostream& out) const override;
    void Read(std::istream& in) override;

    // Takes ownership.
    void AddPart(MimeMessage* part);
    size_t GetPartCount() const { return fParts.size(); }
    MimeMessage* GetPart(size_t index) const { return fParts.at(index).get(); }
    const std::string& GetBoundary() const { return fBoundary; }
    void SetBoundary(std::string boundary) { fBoundary = std::move(boundary); }
    const std::string& GetPreamble() const { return fPreamble; }
    void SetPreamble(std::string preamble) { fPreamble = std::move(preamble); }

private:
    std::vector<std::unique_ptr<MimeMessage>> fParts;
    std::string fBoundary;
    std::string fPreamble;
};

class MimeMessage : public MimeElement {
public:
    MimeMessage() = default;
    explicit MimeMessage(const MimeHeader& header) : fHeader(header) {}
    ~MimeMessage() override;
    MimeMessage(const MimeMessage&) = delete;
    MimeMessage& operator=(const MimeMessage&) = delete;

    virtual void Clear();
    virtual MimeMessage* Clone() const;
    // The header with the content's length in "Content-Length", then the
    // content; the message's own header is left as it is.
    virtual void Write(std::ostream& out) const;
    // Replaces the message with one parsed from the stream; throws
    // ErrorException when none can be parsed.
    static void ReadFrom(std::istream& in, MimeMessage& message);

    MimeHeader& GetHeader() { return fHeader; }
    const MimeHeader& GetHeader() const { return fHeader; }
    MimeContent* GetContent() const { return fContent.get(); }
    // Takes ownership; the content is made for this message's header.
    void SetContent(MimeContent* content);
    // The caller owns the content; the message has none after.
    MimeContent* TakeContent() { return fContent.release(); }

private:
    MimeHeader fHeader;
    std::unique_ptr<MimeContent> fContent;
};

std::ostream& operator<<(std::ostream& out, const MimeHeaderField& field);
std::ostream& operator<<(std::ostream& out, const MimeHeader& header);
std::ostream& operator<<(std::ostream& out, const MimeContent& content);
std::ostream& operator<<(std::ostream& out, const MimeMessage& message);
std::istream& operator>>(std::istream& in, MimeHeader& header);
std::istream& operator>>(std::istream& in, MimeContent& content);
std::istream& operator>>(std::istream& in, MimeMessage& message);

}  // namespace KvelNet
