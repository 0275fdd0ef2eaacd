/*
 * Loads a version-2 history from an XMP packet into a Root and writes it back. Reading works on a
 * clone and goes from users to sessions to certificates, because each step looks up what the one
 * before it produced. Writing follows the same order but is incremental: items already stored keep
 * their XMP as it is, dropped ones are deleted and new ones added. Certificates carry their item's
 * index as a position, which is kept in step with every insertion and move. A use count starts the
 * XMP toolkit and the class registry once and ends them with the last user.
 */
#include "VP2HistoryXMP.h"

#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>

#include "GOXMPToolkit.h"
#include "VP2Exception.h"
#include "VP2ProofOfVudurudizTicket.h"
#include "VP2XMPAccess.h"

namespace {

// Starts not yet matched by a stop; the toolkit is up while this is above zero.
int32_t gVP2ToolkitUses = 0;

const char kVP2Users[] = "users";
const char kVP2Sessions[] = "sessions";
const char kVP2Certificates[] = "certificates";

const char kVP2UserId[] = "user_id";
const char kVP2Message[] = "message";
// The text fields of a user in writing order, and where each is kept.
const std::pair<const char*, std::string VP2::User::*> kVP2UserTexts[] = {
    {"name", &VP2::User::name},       {"company", &VP2::User::company},
    {"street", &VP2::User::street},   {"postal_code", &VP2::User::postal_code},
    {"city", &VP2::User::city},       {"state", &VP2::User::state},
    {"country", &VP2::User::country}, {"email", &VP2::User::email},
    {"phone", &VP2::User::phone},     {"fax", &VP2::User::fax},
};

const char kVP2SessionId[] = "session_id";
const char kVP2StartTime[] = "start_time";
const char kVP2EndTime[] = "end_time";
const char kVP2StartByte[] = "start_byte";
const char kVP2Comment[] = "comment";
const char kVP2ChangeDesc[] = "change_desc";
const char kVP2UserIdRef[] = "user_id_ref";
const char kVP2ToolIdField[] = "tool_id";
const char kVP2ToolVersionField[] = "tool_version";
const char kVP2ToolDesc[] = "tool_desc";
const char kVP2ApplId[] = "appl_id";
const char kVP2ApplVersion[] = "appl_version";
const char kVP2ApplDesc[] = "appl_desc";
const char kVP2ClassIdField[] = "class_id";

// The map lives only for the duration of the read. Sessions that name the same id are given the
// same User object, and a user that no session names is dropped with the map.
std::map<std::string, VP2::UserPtr> VP2ReadUsers(const VP2::XMPAccess& x) {
    std::map<std::string, VP2::UserPtr> users;
    const std::string array = VP2::TopPath(kVP2Users);
    const int32_t count = x.CountArray(array, VP2::kAnyArray, false, true);
    for (int32_t i = 1; i <= count; ++i) {
        const std::string item = VP2::ItemPath(array, i);
        VP2::UserPtr user = std::make_shared<VP2::User>();
        user->user_id = x.GetText(VP2::FieldPath(item, kVP2UserId), true);
        if (users.count(user->user_id) != 0) {
            // Sessions refer to users by id alone, so a second user with the same id would make
            // those references ambiguous.
            throw VP2::PropertyException(VP2::PropertyException::kDuplicateUserId, item);
        }
        for (const auto& field : kVP2UserTexts) {
            (*user).*field.second = x.GetText(VP2::FieldPath(item, field.first), false);
        }
        x.GetLangAlt(VP2::FieldPath(item, kVP2Message), false, user->message);
        users[user->user_id] = user;
    }
    return users;
}

void VP2ReadSessions(const VP2::XMPAccess& x, VP2::Root& root, const std::map<std::string, VP2::UserPtr>& users) {
    const std::string array = VP2::TopPath(kVP2Sessions);
    const int32_t count = x.CountArray(array, VP2::kOrderedArray, false, true);
    int32_t previous = -1;
    for (int32_t i = 1; i <= count; ++i) {
        const std::string item = VP2::ItemPath(array, i);
        std::unique_ptr<VP2::Session> session(new VP2::Session());
        // The stored mark makes VP2WriteSessions leave this session's XMP item as it is instead of
        // writing it anew.
        session->SetStored(true);
        const int32_t id = x.GetInteger(VP2::FieldPath(item, kVP2SessionId), true);
        // Ids must rise strictly but may have gaps: 0, 2, 5 is accepted, while 0, 2, 2 fails at
        // the third item. Starting from -1 lets 0 be the first id.
        if (id < 0 || id <= previous) throw VP2::PropertyException(VP2::PropertyException::kInvalidSessionId, item);
        previous = id;
        session->SetSessionId(id);
        session->SetStartTime(x.GetDate(VP2::FieldPath(item, kVP2StartTime), false));
        session->SetEndTime(x.GetDate(VP2::FieldPath(item, kVP2EndTime), false));
        const std::string startBytePath = VP2::FieldPath(item, kVP2StartByte);
        const int64_t startByte = x.GetInteger64(startBytePath, true);
        if (startByte < 0) throw VP2::PropertyException(VP2::PropertyException::kWrongForm, startBytePath);
        session->SetStartByte(startByte);
        VP2::ReadZones(x, item, session->GetZones());
        x.GetLangAlt(VP2::FieldPath(item, kVP2Comment), false, session->Comment());
        const std::string changes = VP2::FieldPath(item, kVP2ChangeDesc);
        const int32_t changeCount = x.CountArray(changes, VP2::kOrderedArray, false, true);
        for (int32_t c = 1; c <= changeCount; ++c) {
            VP2::LangAlt change;
            x.GetLangAlt(VP2::ItemPath(changes, c), false, change);
            session->ChangeDescriptions().push_back(change);
        }
        const std::string userRef = x.GetText(VP2::FieldPath(item, kVP2UserIdRef), false);
        // A session without the field simply has no user. When the field exists its text must
        // match a known id, even if that text is empty.
        if (x.Exists(VP2::FieldPath(item, kVP2UserIdRef))) {
            const auto user = users.find(userRef);
            if (user == users.end()) throw VP2::PropertyException(VP2::PropertyException::kInvalidUserIdRef, item);
            session->SetUser(user->second);
        }
        VP2::ReadData(x, root.GetDataReaderWriter(), item, session->Data());
        session->SetToolId(x.GetText(VP2::FieldPath(item, kVP2ToolIdField), false));
        session->SetToolVersion(x.GetText(VP2::FieldPath(item, kVP2ToolVersionField), false));
        x.GetLangAlt(VP2::FieldPath(item, kVP2ToolDesc), false, session->ToolDescription());
        session->SetApplId(x.GetText(VP2::FieldPath(item, kVP2ApplId), false));
        session->SetApplVersion(x.GetText(VP2::FieldPath(item, kVP2ApplVersion), false));
        x.GetLangAlt(VP2::FieldPath(item, kVP2ApplDesc), false, session->ApplDescription());
        // The session joins the root only when all its fields are read; on an earlier error the
        // unique_ptr frees it.
        root.AppendStoredSession(std::move(session));
    }
}

void VP2ReadCertificates(const VP2::XMPAccess& x, VP2::Root& root) {
    const std::string array = VP2::TopPath(kVP2Certificates);
    const int32_t count = x.CountArray(array, VP2::kOrderedArray, false, true);
    // All sessions must be in the root by now, since a certificate is checked against those that
    // come after its own.
    const std::vector<VP2::Session*> sessions = root.Sessions();
    for (int32_t i = 1; i <= count; ++i) {
        const std::string item = VP2::ItemPath(array, i);
        const VP2::CertificateClass& certificateClass =
            VP2::CertificateClassRegistry::Find(x.GetText(VP2::FieldPath(item, kVP2ClassIdField), false));
        VP2::CertificatePtr certificate(certificateClass.CreateCertificate().release());
        certificateClass.Read(root, item, *certificate);
        certificate->SetPosition(i);
        VP2::Session* own = certificate->GetSession();
        // Read has set the session link by now. A certificate without one cannot be placed in the
        // history, so the whole read fails.
        if (!own) throw VP2::PropertyException(VP2::PropertyException::kInvalidSessionIdRef, item);
        // Only sessions later than the certificate's own can invalidate it. With three sessions
        // and a certificate from the second, just the zones of the third are tested; the flag is
        // raised after the test, so the second session's own changes do not count.
        bool after = false;
        for (VP2::Session* session : sessions) {
            if (after) certificate->Invalidate(session->GetZones());
            if (session == own) after = true;
        }
        own->AddCertificate(certificate);
        // The list keeps the order of the XMP array, so that entry i - 1 has position i until the
        // list is changed.
        root.RawCertificateList().push_back(certificate);
    }
}

// A user id no other user of the history has.
std::string VP2FreshUserId(const VP2::User& user, const std::vector<VP2::UserPtr>& users) {
    // The user itself is skipped by address, so that its own id is never taken for a clash.
    const auto taken = [&](const std::string& id) {
        for (const VP2::UserPtr& other : users) {
            if (other.get() != &user && other->user_id == id) return true;
        }
        return false;
    };
    // The plain name is preferred and a number is added only when the name is empty or in use. Of
    // two new users named "Operator" the first becomes "Operator" and the second something like
    // "Operator 123", or "Operator 124" if 123 is taken too.
    if (!user.name.empty() && !taken(user.name)) return user.name;
    std::mt19937 generator(
        static_cast<std::mt19937::result_type>(std::chrono::system_clock::now().time_since_epoch().count()));
    // Unsigned, so that counting past the largest number wraps.
    uint32_t n = static_cast<uint32_t>(generator());
    std::string candidate = user.name + " " + std::to_string(n);
    while (taken(candidate)) candidate = user.name + " " + std::to_string(++n);
    return candidate;
}

void VP2WriteUsers(const VP2::XMPAccess& x, VP2::Root& root) {
    const std::string array = VP2::TopPath(kVP2Users);
    const std::vector<VP2::UserPtr> users = root.Users();
    if (users.empty()) {
        x.Delete(array);
        return;
    }
    const int32_t count = x.CountArray(array, VP2::kAnyArray, false, true);
    // Going from the last item to the first keeps the indexes of the items still to be visited
    // valid after a deletion.
    for (int32_t i = count; i >= 1; --i) {
        const std::string item = VP2::ItemPath(array, i);
        const std::string id = x.GetText(VP2::FieldPath(item, kVP2UserId), false);
        bool kept = false;
        // An item without an id can match no user and is removed.
        for (const VP2::UserPtr& user : users) kept = kept || (!id.empty() && user->user_id == id);
        if (!kept) x.Delete(item);
    }
    for (const VP2::UserPtr& user : users) {
        // A user with an id is taken as already present in the array and is not written again.
        if (!user->user_id.empty()) continue;
        // The id is set on the user at once, so that the next new user's search sees it as taken
        // and the sessions written later can refer to it.
        user->user_id = VP2FreshUserId(*user, users);
        x.AppendStruct(array, VP2::kAnyArray);
        const std::string item = VP2::ItemPath(array, GOXMPToolkit::kLastItem);
        x.SetText(VP2::FieldPath(item, kVP2UserId), user->user_id, true);
        for (const auto& field : kVP2UserTexts) x.SetText(VP2::FieldPath(item, field.first), (*user).*field.second);
        x.SetLangAlt(VP2::FieldPath(item, kVP2Message), user->message);
    }
}

void VP2WriteSession(const VP2::XMPAccess& x, VP2::Session& session, const std::string& item) {
    x.SetInteger(VP2::FieldPath(item, kVP2SessionId), session.GetSessionId());
    x.SetDate(VP2::FieldPath(item, kVP2StartTime), session.GetStartTime());
    x.SetDate(VP2::FieldPath(item, kVP2EndTime), session.GetEndTime());
    x.SetInteger64(VP2::FieldPath(item, kVP2StartByte), session.GetStartByte());
    VP2::WriteZones(x, item, session.GetZones());
    x.SetLangAlt(VP2::FieldPath(item, kVP2Comment), session.Comment());
    const std::string changes = VP2::FieldPath(item, kVP2ChangeDesc);
    for (const VP2::LangAlt& change : session.ChangeDescriptions()) {
        int32_t error = 0;
        // The empty item has to be appended first, since the path of the last item then addresses
        // it and the texts are filled in there. One item per description keeps their order for the
        // reader.
        VP2::CheckToolkit(GOXMPToolkit::AppendArrayItem(x.GetXMP(), VP2::kHistoryNamespace, changes, GOXMPToolkit::kOrdered,
                                               std::string(), error, GOXMPToolkit::kArrayForms),
                 error);
        x.SetLangAlt(VP2::ItemPath(changes, GOXMPToolkit::kLastItem), change, true);
    }
    // The user's id must be final by this point, which is why VP2WriteUsers runs before the
    // sessions are written.
    if (session.GetUser()) x.SetText(VP2::FieldPath(item, kVP2UserIdRef), session.GetUser()->user_id, true);
    VP2::WriteData(x, item, session.Data());
    x.SetText(VP2::FieldPath(item, kVP2ToolIdField), session.GetToolId());
    x.SetText(VP2::FieldPath(item, kVP2ToolVersionField), session.GetToolVersion());
    x.SetLangAlt(VP2::FieldPath(item, kVP2ToolDesc), session.ToolDescription());
    x.SetText(VP2::FieldPath(item, kVP2ApplId), session.GetApplId());
    x.SetText(VP2::FieldPath(item, kVP2ApplVersion), session.GetApplVersion());
    x.SetLangAlt(VP2::FieldPath(item, kVP2ApplDesc), session.ApplDescription());
}

void VP2WriteSessions(const VP2::XMPAccess& x, VP2::Root& root) {
    const std::string array = VP2::TopPath(kVP2Sessions);
    const std::vector<VP2::Session*> sessions = root.Sessions();
    if (sessions.empty()) {
        x.Delete(array);
        return;
    }
    const int32_t count = x.CountArray(array, VP2::kOrderedArray, false, true);
    for (int32_t i = count; i >= 1; --i) {
        const std::string item = VP2::ItemPath(array, i);
        const VP2::Session* session = root.FindSession(x.GetInteger(VP2::FieldPath(item, kVP2SessionId), false));
        // Besides items whose session is gone, this removes items of sessions not marked stored.
        // Such an item can stem from an earlier write, and the loop below appends the session
        // afresh, so keeping it would leave the session there twice.
        if (!session || !session->IsStored()) x.Delete(item);
    }
    for (VP2::Session* session : sessions) {
        if (session->IsStored()) continue;
        x.AppendStruct(array, VP2::kOrderedArray);
        VP2WriteSession(x, *session, VP2::ItemPath(array, GOXMPToolkit::kLastItem));
    }
}

// Item `from` of the array moves to index `to`, its fields as they were.
void VP2MoveItem(const VP2::XMPAccess& x, const std::string& array, int32_t from, int32_t to) {
    if (from == to) return;
    int32_t error = 0;
    // The item is parked in a separate XMP object because it must leave the array before it can be
    // put back. The unique_ptr frees that object also when a later step throws.
    std::unique_ptr<void, void (*)(void*)> holding(GOXMPToolkit::NewEmpty(), &GOXMPToolkit::Free);
    if (!holding) VP2::ThrowToolkitError(-1);
    VP2::CheckToolkit(GOXMPToolkit::DuplicateSubtree(x.GetXMP(), holding.get(), VP2::kHistoryNamespace,
                                            VP2::ItemPath(array, from), std::string(), error),
             error);
    x.Delete(VP2::ItemPath(array, from));
    // With the item removed the array is one shorter, so `to` is the final index in either
    // direction. Moving item 2 of 4 to index 4 leaves three items and needs an append; moving item
    // 4 to index 2 inserts before the present second item.
    if (to > x.CountArray(array, VP2::kOrderedArray, false, true)) {
        x.AppendStruct(array, VP2::kOrderedArray);
    } else {
        x.InsertStruct(array, to);
    }
    VP2::CheckToolkit(GOXMPToolkit::DuplicateSubtree(holding.get(), x.GetXMP(), VP2::kHistoryNamespace, std::string(),
                                            VP2::ItemPath(array, to), error),
             error);
}

void VP2WriteCertificates(const VP2::XMPAccess& x, VP2::Root& root) {
    const std::string array = VP2::TopPath(kVP2Certificates);
    std::vector<VP2::CertificatePtr>& list = root.RawCertificateList();
    if (list.empty()) {
        x.Delete(array);
        return;
    }
    const int32_t length = static_cast<int32_t>(list.size());
    // After step i the first i items of the array match the first i entries of the list. Later
    // steps rely on this, both for the choice between insert and append and for the path of the
    // new item.
    for (int32_t i = 1; i <= length; ++i) {
        const VP2::CertificatePtr& c = list[static_cast<size_t>(i - 1)];
        const int32_t p = c->GetPosition();
        if (p == -1) {
            if (i <= x.CountArray(array, VP2::kOrderedArray, false, true)) {
                x.InsertStruct(array, i);
            } else {
                x.AppendStruct(array, VP2::kOrderedArray);
            }
            VP2::CertificateClassRegistry::Find(c->GetClassId()).Write(*c, root, VP2::ItemPath(array, i));
            // The insertion pushed the items from index i onwards up by one, so the positions of
            // their certificates follow. The new certificate itself still has -1 and is not
            // touched.
            for (const VP2::CertificatePtr& other : list) {
                if (other->GetPosition() >= i) other->SetPosition(other->GetPosition() + 1);
            }
        } else if (p != i) {
            VP2MoveItem(x, array, p, i);
            for (const VP2::CertificatePtr& other : list) {
                const int32_t q = other->GetPosition();
                if (other == c) continue;
                // Moving an item shifts those between its old and new index by one. If the list
                // asks for C, A, B while the array holds A, B, C, then C goes from 3 to 1, A from
                // 1 to 2 and B from 2 to 3, and the next steps find both in place.
                if (p < i && q > p && q <= i) other->SetPosition(q - 1);
                if (p > i && q >= i && q < p) other->SetPosition(q + 1);
            }
            c->SetPosition(i);
        }
    }
    // What lies beyond the list's length belongs to removed certificates or to copies from an
    // earlier write: a new certificate keeps position -1 here, so writing again inserts it once
    // more and pushes the older copy to the end.
    for (int32_t k = x.CountArray(array, VP2::kOrderedArray, false, true); k > length; --k) {
        x.Delete(VP2::ItemPath(array, k));
    }
}

}  // namespace

namespace VP2 {

void HistoryXMP::Read(void* xmp, Root& root) {
    root.Reset();
    try {
        int32_t error = 0;
        // The history works on a copy, so later writes to the working XMP do not alter the
        // caller's packet.
        void* clone = GOXMPToolkit::Clone(xmp, error);
        if (!clone) ThrowToolkitError(error);
        root.ReplaceWorkingXMP(clone);
        RegisterPrefixes();
        const XMPAccess x(root.GetWorkingXMP());
        // This order is required: sessions look up their users by id, and certificates need the
        // full list of sessions.
        const std::map<std::string, UserPtr> users = VP2ReadUsers(x);
        VP2ReadSessions(x, root, users);
        VP2ReadCertificates(x, root);
        AdoptTicket(root, root.GetWorkingXMP());
    } catch (...) {
        // Whatever went wrong, no half-read history stays behind.
        root.Reset();
        throw;
    }
}

void HistoryXMP::Write(Root& root) {
    if (root.ActiveSession()) root.FinishActiveSession();
    RegisterPrefixes();
    const std::vector<CertificatePtr> certificates = root.Certificates();
    for (const CertificatePtr& certificate : certificates) {
        // Checked before any of the arrays is touched, so that a refusal does not leave them half
        // written. Only certificates without an item matter, since stored ones are moved but not
        // rewritten. FindExact is used because Find would fall back to the generic class.
        if (certificate->GetPosition() == -1 && !CertificateClassRegistry::FindExact(certificate->GetClassId())) {
            throw SimpleException(SimpleException::kCertificateClassNotRegistered);
        }
    }
    const XMPAccess x(root.GetWorkingXMP());
    VP2WriteUsers(x, root);
    VP2WriteSessions(x, root);
    VP2WriteCertificates(x, root);
    // Private data is swept only after the arrays are written. Sessions and certificates must both
    // be gathered, because an id missing from this set is deleted from the store.
    std::set<std::string> referenced;
    for (const Session* session : root.Sessions()) CollectReferences(session->Data(), referenced);
    for (const CertificatePtr& certificate : certificates) CollectReferences(certificate->Data(), referenced);
    PrivateDataReaderWriter* store = root.GetDataReaderWriter();
    CleanUpPrivateData(referenced, store ? *store : DefaultDataReaderWriter::Instance());
    PublishProofOfVudurudiz(root);
}

void HistoryXMP::WriteInto(Root& root, void* target) {
    Write(root);
    void* working = root.GetWorkingXMP();
    // The working XMP is already up to date, and going on would delete each array from the very
    // object it is to be copied from.
    if (target == working) return;
    const XMPAccess from(working);
    const XMPAccess into(target);
    for (const char* property : {kVP2Users, kVP2Sessions, kVP2Certificates}) {
        const std::string path = TopPath(property);
        // Deleting first clears the target's old items, and an array that the history no longer
        // has disappears from the target as well.
        into.Delete(path);
        if (!from.Exists(path)) continue;
        int32_t error = 0;
        VP2::CheckToolkit(GOXMPToolkit::DuplicateSubtree(working, target, kHistoryNamespace, path, path, error), error);
    }
    CopyTicketProperties(working, target);
}

void Toolkit::Start() {
    // Only the step from 0 to 1 initializes; a second start just raises the count to 2 and needs a
    // stop of its own.
    if (gVP2ToolkitUses++ > 0) return;
    if (!GOXMPToolkit::Initialize()) {
        // Taking the count back lets a later call try again instead of passing for started.
        gVP2ToolkitUses = 0;
        throw SimpleException(SimpleException::kToolkitNotInitialized);
    }
    CertificateClassRegistry::Build();
}

void Toolkit::Stop() {
    // A stop without a matching start does nothing, and with two users the first stop only lowers
    // the count from 2 to 1. The XMP toolkit itself is shut down last.
    if (gVP2ToolkitUses == 0 || --gVP2ToolkitUses > 0) return;
    CertificateClassRegistry::Clear();
    Root::ClearApplicationIdentity();
    GOXMPToolkit::Terminate();
}

int32_t Toolkit::UseCount() { return gVP2ToolkitUses; }

}  // namespace VP2
