#include "Mime.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "NetException.h"

namespace KvelNet {

const char* const kMimeContentType = "Content-Type";
const char* const kMimeContentTransferEncoding = "Content-Transfer-Encoding";
const char* const kMimeContentLength = "Content-Length";
const char* const kMimeContentID = "Content-ID";

namespace {

const char* const kMediaTypeNames[] = {"audio", "video", "application", "image", "text", "message", "multipart"};
constexpr int kNamedMediaTypes = 7;

MimeMediaType MediaTypeNamed(const std::string& name) {
    for (int i = 0; i < kNamedMediaTypes; ++i)
        if (strcasecmp(name.c_str(), kMediaTypeNames[i]) == 0 && name.size() == std::char_traits<char>::length(kMediaTypeNames[i]))
            return static_cast<MimeMediaType>(i);
    return kMimeUnknown;
}

// A Content-Type value carries its boundary as its last parameter.
std::string BoundaryAfter(const std::string& value, size_t at) {
    std::string rest = value.substr(at + 9);
    if (rest.empty()) throw ErrorException("Invalid MIME: Empty boundary", 0);
    if (rest[0] == '"') return rest.size() < 2 ? std::string() : rest.substr(1, rest.size() - 2);
    return rest;
}

// A field value holding a line end would start a header line of its own.
void RefuseLineEnds(const std::string& name, const std::string& value) {
    if (name.find_first_of("\r\n") != std::string::npos || value.find_first_of("\r\n") != std::string::npos)
        throw ErrorException("Invalid header field (line end in its name or value)", 0);
}

}  // namespace

MimeContentType MimeContentType::Parse(const std::string& value) {
    MimeContentType type;
    const size_t at = value.find("boundary=");
    if (at != std::string::npos) type.boundary = BoundaryAfter(value, at);
    const std::string head = value.substr(0, value.find(';'));
    const size_t slash = head.find('/');
    if (slash == std::string::npos) {
        type.mediaType = MediaTypeNamed(head);
    } else {
        type.mediaType = MediaTypeNamed(head.substr(0, slash));
        type.subtype = head.substr(slash + 1);
    }
    return type;
}

std::string MimeContentType::Format() const {
    std::string text;
    if (mediaType >= 0 && mediaType < kNamedMediaTypes) text = kMediaTypeNames[mediaType];
    if (!subtype.empty()) text += "/" + subtype;
    if (!boundary.empty()) text += "; boundary=\"" + boundary + "\"";
    return text;
}

void MimeHeaderField::Write(std::ostream& out) const {
    if (fName.empty()) return;
    RefuseLineEnds(fName, fValue + fComment);
    out << fName << ": " << fValue;
    if (!fComment.empty()) out << " (" << fComment << ")";
    out << "\r\n";
}

void MimeHeader::Write(std::ostream& out) const {
    for (const MimeHeaderField& field : fFields) field.Write(out);
    out << "\r\n";
}

const MimeHeaderField* MimeHeader::Find(const std::string& name) const {
    for (const MimeHeaderField& field : fFields)
        if (strcasecmp(field.GetName().c_str(), name.c_str()) == 0) return &field;
    return nullptr;
}

bool MimeHeader::HasField(const std::string& name) const { return Find(name) != nullptr; }

const MimeHeaderField& MimeHeader::GetField(const std::string& name) const {
    const MimeHeaderField* field = Find(name);
    if (field == nullptr) throw NoObjectException();
    return *field;
}

void MimeHeader::AddField(const std::string& name, const std::string& value) { fFields.emplace_back(name, value); }

void MimeHeader::SetField(const std::string& name, const std::string& value) {
    MimeHeaderField* field = const_cast<MimeHeaderField*>(Find(name));
    if (field != nullptr) {
        field->SetValue(value);
        return;
    }
    AddField(name, value);
}

int64_t MimeHeader::GetContentLength() const {
    const MimeHeaderField* field = Find(kMimeContentLength);
    if (field == nullptr) return -1;
    return std::strtoll(field->GetValue().c_str(), nullptr, 10);
}

void MimeHeader::SetContentLength(int64_t length) { SetField(kMimeContentLength, std::to_string(length)); }

MimeMediaType MimeHeader::GetMediaType() const {
    const MimeHeaderField* field = Find(kMimeContentType);
    if (field == nullptr) return kMimeNoContentType;
    const std::string& value = field->GetValue();
    const size_t slash = value.find('/');
    if (slash == std::string::npos || slash == 0) return kMimeUnknown;
    return MediaTypeNamed(value.substr(0, slash));
}

std::string MimeHeader::GetBoundary() const {
    const MimeHeaderField* field = Find(kMimeContentType);
    if (field == nullptr) return std::string();
    const std::string& value = field->GetValue();
    const size_t at = value.find("boundary=");
    if (at == std::string::npos || at == 0) return std::string();
    return BoundaryAfter(value, at);
}

MimeContentType MimeHeader::ContentTypeOrNone() const {
    const MimeHeaderField* field = Find(kMimeContentType);
    if (field == nullptr) return MimeContentType();
    return MimeContentType::Parse(field->GetValue());
}

void MimeHeader::StoreContentType(const MimeContentType& type) {
    if (HasField(kMimeContentType))
        SetField(kMimeContentType, type.Format());
    else
        AddField(kMimeContentType, type.Format());
}

void MimeHeader::SetMediaType(MimeMediaType mediaType) {
    MimeContentType type = ContentTypeOrNone();
    type.mediaType = mediaType;
    StoreContentType(type);
}

void MimeHeader::SetSubtype(const std::string& subtype) {
    MimeContentType type = ContentTypeOrNone();
    type.subtype = subtype;
    StoreContentType(type);
}

MimeTextContent::MimeTextContent(MimeHeader* header) : MimeContent(header) {
    // The length comes from the network: a modest reservation only, the
    // text grows as it is read.
    const int64_t length = header != nullptr ? header->GetContentLength() : -1;
    if (length >= 0) fText.reserve(static_cast<size_t>(std::min<int64_t>(length, 64 * 1024)));
}

MimeContent* MimeTextContent::Clone(MimeHeader* header) const {
    auto* copy = new MimeTextContent(header);
    copy->fText = fText;
    if (header != nullptr) header->SetContentLength(static_cast<int64_t>(fText.size()));
    return copy;
}

MimeMessageContent::MimeMessageContent(MimeHeader* header) : MimeContent(header) {}
MimeMessageContent::~MimeMessageContent() = default;

void MimeMessageContent::CollectTexts(std::vector<std::string>& texts) const {
    if (fMessage && fMessage->GetContent() != nullptr) fMessage->GetContent()->CollectTexts(texts);
}

MimeContent* MimeMessageContent::Clone(MimeHeader* header) const {
    auto* copy = new MimeMessageContent(header);
    if (fMessage) copy->fMessage.reset(fMessage->Clone());
    return copy;
}

void MimeMessageContent::Write(std::ostream& out) const {
    if (fMessage) fMessage->Write(out);
}

void MimeMessageContent::SetMessage(MimeMessage* message) { fMessage.reset(message); }

MimeMultiPartContent::MimeMultiPartContent(MimeHeader* header) : MimeContent(header) {
    if (header == nullptr) return;
    fBoundary = header->GetBoundary();
    header->SetMediaType(kMimeMultipart);
    header->SetSubtype("mixed");
}

MimeMultiPartContent::~MimeMultiPartContent() = default;

void MimeMultiPartContent::CollectTexts(std::vector<std::string>& texts) const {
    for (const auto& part : fParts)
        if (part->GetContent() != nullptr) part->GetContent()->CollectTexts(texts);
}

void MimeMultiPartContent::Clear() { fParts.clear(); }

MimeContent* MimeMultiPartContent::Clone(MimeHeader* header) const {
    auto* copy = new MimeMultiPartContent(header);
    for (const auto& part : fParts) copy->fParts.emplace_back(part->Clone());
    return copy;
}

void MimeMultiPartContent::Write(std::ostream& out) const {
    if (fParts.empty()) throw ErrorException("Multipart messages need at least 1 body part!", 0);
    if (!fPreamble.empty()) out << fPreamble << "\r\n";
    for (const auto& part : fParts) {
        out << "--" << fBoundary << "\r\n";
        part->Write(out);
        out << "\r\n";
    }
    out << "--" << fBoundary << "--\r\n";
}

void MimeMultiPartContent::AddPart(MimeMessage* part) { fParts.emplace_back(part); }

MimeMessage::~MimeMessage() = default;

void MimeMessage::Clear() {
    fHeader.Clear();
    fContent.reset();
}

MimeMessage* MimeMessage::Clone() const {
    auto* copy = new MimeMessage(fHeader);
    if (fContent) copy->fContent.reset(fContent->Clone(&copy->fHeader));
    return copy;
}

void MimeMessage::Write(std::ostream& out) const {
    MimeHeader header = fHeader;
    std::ostringstream content;
    if (fContent) {
        fContent->Write(content);
        header.SetField(kMimeContentLength, std::to_string(content.tellp() < 0 ? 0 : static_cast<int64_t>(content.tellp())));
    }
    header.Write(out);
    if (fContent) {
        const std::string bytes = content.str();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
}

void MimeMessage::SetContent(MimeContent* content) { fContent.reset(content); }

std::ostream& operator<<(std::ostream& out, const MimeHeaderField& field) {
    field.Write(out);
    return out;
}
std::ostream& operator<<(std::ostream& out, const MimeHeader& header) {
    header.Write(out);
    return out;
}
std::ostream& operator<<(std::ostream& out, const MimeContent& content) {
    content.Write(out);
    return out;
}
std::ostream& operator<<(std::ostream& out, const MimeMessage& message) {
    message.Write(out);
    return out;
}
std::istream& operator>>(std::istream& in, MimeHeader& header) {
    header.Read(in);
    return in;
}
std::istream& operator>>(std::istream& in, MimeContent& content) {
    content.Read(in);
    return in;
}
std::istream& operator>>(std::istream& in, MimeMessage& message) {
    MimeMessage::ReadFrom(in, message);
    return in;
}

}  // namespace KvelNet
