#pragma once
// The keys of the dictionary form of the certified history, each a PDF
// name, and the name values it uses. Every writer and reader of the history
// takes its keys from here.

namespace GcwHistoryKeys {

// The catalog's private dictionary and the history dictionary in it; the
// catalog of a session document carries its session record under kHistory.
constexpr char kPrivateDict[] = "ZQRN:Palvenne";
constexpr char kHistory[] = "VarnetWF";

// The history dictionary.
constexpr char kVersion[] = "Version";
constexpr char kStamp[] = "Stamp";
constexpr char kSessions[] = "Sessions";
constexpr char kFileMapping[] = "FileMapping";
constexpr char kStampChanges[] = "StampChanges";
constexpr char kOrigDocs[] = "OrigDocs";
// A "FileMapping" key is this prefix followed by a decimal number.
constexpr char kFileIdPrefix[] = "FID";

// A session stream's dictionary (besides kVersion, kStamp, kStampChanges).
constexpr char kLength[] = "Length";
constexpr char kFilter[] = "Filter";

// The records of "StampChanges" and their two types.
constexpr char kType[] = "Type";
constexpr char kSigRef[] = "SigRef";
constexpr char kOldMinor[] = "OldMinor";
constexpr char kNewMinor[] = "NewMinor";
constexpr char kTypeRemovedDigSig[] = "RemovedDigSig";
constexpr char kTypeVersion[] = "Version";

// The session record, in the order the writer puts them (kVersion second).
constexpr char kProfileDB[] = "ProfileDB";
constexpr char kComment[] = "Comment";
constexpr char kDocState[] = "DocState";
constexpr char kStartTime[] = "StartTime";
constexpr char kEndTime[] = "EndTime";
constexpr char kSessionEnv[] = "SessionEnv";
constexpr char kApplications[] = "Applications";
constexpr char kEditLog[] = "EditLog";
constexpr char kUserID[] = "UserID";
constexpr char kJobInfo[] = "JobInfo";
constexpr char kNewProfile[] = "NewProfile";
constexpr char kReportDatabase[] = "ReportDatabase";
constexpr char kSignOffDatabase[] = "SignOffDatabase";
constexpr char kPrivate[] = "Quillon";
// The name value of a profile or database the session dropped.
constexpr char kDeleted[] = "Deleted";

// "JobInfo": eleven text strings, always all of them, in this order.
constexpr const char* kJobInfoKeys[] = {"Name",  "Company", "Street", "City",    "State",     "Country",
                                        "Phone", "Fax",     "Email",  "Message", "PostalCode"};
constexpr int kJobInfoKeyCount = 11;

// "UserID".
constexpr char kSystemLogonName[] = "SystemLogonName";
constexpr char kSystemNetworkName[] = "SystemNetworkName";
constexpr char kSystemMacAddress[] = "SystemMacAddress";
constexpr char kOperatorUserName[] = "OperatorUserName";
constexpr char kOperatorDepartment[] = "OperatorDepartment";
constexpr char kOperatorMessage[] = "OperatorMessage";
constexpr char kOperatorStreet[] = "OperatorStreet";
constexpr char kOperatorCity[] = "OperatorCity";
constexpr char kOperatorState[] = "OperatorState";
constexpr char kOperatorCountry[] = "OperatorCountry";
constexpr char kOperatorPhone[] = "OperatorPhone";
constexpr char kOperatorFax[] = "OperatorFax";
constexpr char kOperatorEmail[] = "OperatorEmail";
constexpr char kOperatorPostalCode[] = "OperatorPostalCode";
constexpr char kOperatorContact[] = "OperatorContact";

// The private dictionary ("Quillon"; its "Sessions" is kSessions).
constexpr char kOrigDocStamp[] = "OrigDocStamp";
constexpr char kOrigDocStampChanges[] = "OrigDocStampChanges";
constexpr char kOrigFileID[] = "OrigFileID";
// One entry of its "Sessions".
constexpr char kValid[] = "Valid";
constexpr char kHasPrivate[] = "Quillon";
constexpr char kOldStamp[] = "OldStamp";
constexpr char kSessionStamp[] = "SessionStamp";
constexpr char kFileID[] = "FileID";

}  // namespace GcwHistoryKeys
