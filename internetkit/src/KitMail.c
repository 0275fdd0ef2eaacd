/*
 * Builds one HTML mail from the object's stored properties and sends it to one recipient over SMTP
 * with libcurl. KitMailSet runs after a property was stored and reports whether the value can be
 * used, while KitMailDo runs the methods. AddAttachment collects file paths in the object's mail
 * state, and Send reads them together with copies of the properties, makes the headers, envelope
 * and parts, and runs the whole dialogue with the server in one call. OnProgress passes the bytes
 * sent to the sink meanwhile. The paths stay after a send until the reset, a count set to 0 or the
 * destroy frees them.
 */
#include <curl/curl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include "KitObject.h"

/* HTML mail with attachments over SMTP: the message is one HTML part, or
   with attachments a multipart of it and the files, built by libcurl. */
enum {
    /* Ids of properties, methods, events and codes are separate number spaces: 4 is both
       kMethodConnect and kErrCannotRead. The property ids must agree with the mail lists in
       InitTypes, or KitSet refuses them. */
    kAttachmentCount = 1,
    kSendTo = 16,
    kPort = 26,
    kServer = 27,
    kHtml = 29,
    kPassword = 39,
    kFrom = 43,
    kSubject = 45,
    kUser = 47,
    kMethodAddAttachment = 2,
    kMethodConnect = 4,
    kMethodDisconnect = 5,
    kMethodReset = 10,
    kMethodSend = 11,
    kEventBytesSent = 6,
    /* The mail's own codes. */
    kErrCannotRead = 4,
    kErrProtocol = 161,
    kErrNoServer = 163,
    kErrNoSender = INETKIT_ERR_NO_SENDER,
    kErrNoRecipient = INETKIT_ERR_NO_RECIPIENT,
    kErrBadPort = 116
};

/* Made by the first AddAttachment. The array and each path in it belong to this state, and the
   first `count` entries are never NULL. */
typedef struct KitMailState {
    char** attachments;
    int count;
} KitMailState;

/* Leaves the state itself in place but empty, so that the next AddAttachment can grow it again
   from a NULL array. */
static void ClearAttachments(KitObject* object) {
    KitMailState* mail = object->mail;
    if (mail == NULL) return;
    for (int i = 0; i < mail->count; ++i) free(mail->attachments[i]);
    free(mail->attachments);
    mail->attachments = NULL;
    mail->count = 0;
}

/* KitDestroy calls this for every kind, so an object that never had a mail state must pass through
   unharmed. */
void KitMailDestroy(KitObject* object) {
    ClearAttachments(object);
    free(object->mail);
    object->mail = NULL;
}

/* A carriage return or line feed ends a header line, so a value holding one could start another
   header. The text must not be NULL. */
static int HasLineBreak(const char* text) { return strchr(text, '\r') != NULL || strchr(text, '\n') != NULL; }

/* The address of a sender or recipient text: "address", or a display part
   and "<address>" at the end. Nothing of the address may end a header or
   start another one. A new copy, or NULL when the text is no such value. */
static char* AddressOf(const char* text) {
    if (text == NULL || text[0] == 0 || HasLineBreak(text)) return NULL;
    const char* open = strchr(text, '<');
    const char* start = text;
    size_t n = strlen(text);
    /* For "Me <box>" the bracket is at 3, start at 4 and n becomes 8 - 1 - 4 = 3, which gives
       "box". Without a bracket the whole text is the address. */
    if (open != NULL) {
        if (text[n - 1] != '>') return NULL;
        start = open + 1;
        n = (size_t)(text + n - 1 - start);
    }
    /* "<>" comes to n = 0 and is refused here. */
    if (n == 0) return NULL;
    /* This also refuses a second pair of brackets, since everything from the first '<' to the last
       '>' is looked at. The cast keeps UTF-8 bytes, negative where char is signed, from counting
       as control characters. */
    for (size_t i = 0; i < n; ++i)
        if (start[i] == '<' || start[i] == '>' || start[i] == ' ' || start[i] == '\t' || (unsigned char)start[i] < 0x20)
            return NULL;
    return strndup(start, n);
}

static int ValidAddress(KitObject* object, int property) {
    char* text = KitCopyText(object, property);
    char* address = AddressOf(text);
    int valid = address != NULL;
    free(address);
    free(text);
    return valid;
}

/* KitSet has already stored the value, so a code returned here reports it but does not take it
   back. That is why Send checks the server, the port and both addresses again. */
int KitMailSet(KitObject* object, int property) {
    switch (property) {
    case kServer: {
        char* server = KitCopyText(object, kServer);
        int valid = server != NULL && KitHostNameIsValid(server);
        free(server);
        return valid ? 0 : INETKIT_ERR_INVALID_HOST;
    }
    case kPort: {
        long long port = KitReadInt(object, kPort);
        return port > 0 && port <= 65535 ? 0 : kErrBadPort;
    }
    case kFrom: return ValidAddress(object, kFrom) ? 0 : kErrNoSender;
    case kSendTo: return ValidAddress(object, kSendTo) ? 0 : kErrNoRecipient;
    case kAttachmentCount:
        /* Only 0 has an effect on the list. Another number is merely stored, and the next
           AddAttachment overwrites it with the real count. */
        if (KitReadInt(object, kAttachmentCount) == 0) ClearAttachments(object);
        return 0;
    /* These must fit on one line, but may be empty: KitCopyText gives "" for that, and NULL only
       when memory ran out. The HTML may hold line breaks and so goes to the default. */
    case kSubject:
    case kUser:
    case kPassword: {
        char* text = KitCopyText(object, property);
        int valid = text != NULL && !HasLineBreak(text);
        free(text);
        return valid ? 0 : INETKIT_ERR_BAD_ARGUMENT;
    }
    default: return 0;
    }
}

static int AddAttachment(KitObject* object, int count, void* params[]) {
    if (count < 1 || params[0] == NULL) return INETKIT_ERR_BAD_ARGUMENT;
    const char* path = (const char*)params[0];
    /* Tells the caller at once about an unreadable file. Just the path is kept, and the content is
       read during the send. */
    if (access(path, R_OK) != 0) return kErrCannotRead;
    if (object->mail == NULL && (object->mail = (KitMailState*)calloc(1, sizeof(KitMailState))) == NULL)
        return INETKIT_ERR_NO_MEMORY;
    KitMailState* mail = object->mail;
    /* The result goes to its own variable because a failed realloc leaves the old array allocated,
       and mail->attachments must still point to it. */
    char** grown = (char**)realloc(mail->attachments, sizeof(char*) * (size_t)(mail->count + 1));
    if (grown == NULL) return INETKIT_ERR_NO_MEMORY;
    mail->attachments = grown;
    /* The count rises only after the copy succeeded, so ClearAttachments never meets an unfilled
       entry. */
    if ((mail->attachments[mail->count] = strdup(path)) == NULL) return INETKIT_ERR_NO_MEMORY;
    ++mail->count;
    KitStoreInt(object, kAttachmentCount, mail->count);
    return 0;
}

static int OnProgress(void* context, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow) {
    KitObject* object = (KitObject*)context;
    long long sent = (long long)ulnow;
    /* The sink gets the address of a local variable, which holds only until the sink returns.
       Returning 0 afterwards lets libcurl go on. */
    void* params[1] = {&sent};
    int lengths[1] = {(int)sizeof sent};
    KitFire(object, kEventBytesSent, 1, params, lengths);
    return 0;
}

/* Must run before the handle is cleaned up, as a failed connect is told apart by the system errno
   kept in it. When that errno has no socket code, the connection counts as refused. */
static int CodeOf(CURL* curl, CURLcode result) {
    switch (result) {
    case CURLE_OK: return 0;
    case CURLE_COULDNT_RESOLVE_HOST: return INETKIT_ERR_HOST_NOT_FOUND;
    case CURLE_OPERATION_TIMEDOUT: return INETKIT_ERR_TIMEOUT;
    case CURLE_OUT_OF_MEMORY: return INETKIT_ERR_NO_MEMORY;
    case CURLE_READ_ERROR: return INETKIT_ERR_LOCAL_FILE;
    case CURLE_COULDNT_CONNECT: {
        long osErrno = 0;
        curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osErrno);
        int code = KitSocketErrorCode((int)osErrno);
        return code != 0 ? code : INETKIT_ERR_REFUSED;
    }
    default: return kErrProtocol;
    }
}

/* A header line "Name: value", or NULL. */
static struct curl_slist* AddHeader(struct curl_slist* list, const char* name, const char* value, int* failed) {
    /* The 3 extra bytes are the colon, the blank and the final NUL: "To" and "box" need 2 + 3 + 3
       = 8. */
    char* line = (char*)malloc(strlen(name) + strlen(value) + 3);
    struct curl_slist* grown = NULL;
    if (line != NULL) {
        sprintf(line, "%s: %s", name, value);
        grown = curl_slist_append(list, line);
        free(line);
    }
    /* On failure the old list is returned, so the caller can still free it. The flag is never
       cleared here, which lets Send add several headers and test once. */
    if (grown == NULL) *failed = 1;
    return grown != NULL ? grown : list;
}

/* Every step leads to the one cleanup at the end, so each pointer is NULL until its object exists. */
static int Send(KitObject* object) {
    char* server = KitCopyText(object, kServer);
    char* fromText = KitCopyText(object, kFrom);
    char* toText = KitCopyText(object, kSendTo);
    char* subject = KitCopyText(object, kSubject);
    char* html = KitCopyText(object, kHtml);
    char* user = KitCopyText(object, kUser);
    char* password = KitCopyText(object, kPassword);
    char* from = AddressOf(fromText);
    char* to = AddressOf(toText);
    long long port = KitReadInt(object, kPort);
    int code = 0;
    /* The NULL test comes first because the next branches read the texts. A reserved host name
       gets its code in the last branch, before any connection is tried. */
    if (server == NULL || fromText == NULL || toText == NULL || subject == NULL || html == NULL || user == NULL ||
        password == NULL)
        code = INETKIT_ERR_NO_MEMORY;
    else if (server[0] == 0 || !KitHostNameIsValid(server)) code = kErrNoServer;
    else if (port <= 0 || port > 65535) code = kErrBadPort;
    else if (from == NULL) code = kErrNoSender;
    else if (to == NULL) code = kErrNoRecipient;
    else if (KitHostNameIsReserved(server)) code = INETKIT_ERR_HOST_NOT_FOUND;

    CURL* curl = code == 0 ? KitNewCurl(object, "smtp") : NULL;
    if (code == 0 && curl == NULL) code = INETKIT_ERR_NO_MEMORY;
    curl_mime* mime = NULL;
    struct curl_slist* headers = NULL;
    struct curl_slist* recipients = NULL;
    if (code == 0) {
        int failed = 0;
        char url[300], envelope[600], date[64];
        /* A plain host name has at most 253 characters, so its URL takes at most 7 + 253 + 1 + 5 =
           266 and the NUL. */
        snprintf(url, sizeof url, "smtp://%s:%lld", server, port);
        const time_t now = time(NULL);
        struct tm parts;
        /* gmtime_r gives UTC, which is what the fixed +0000 states. */
        strftime(date, sizeof date, "%a, %d %b %Y %H:%M:%S +0000", gmtime_r(&now, &parts));
        headers = AddHeader(headers, "Date", date, &failed);
        /* The headers show the full text with its display part, while the envelope gets the bare
           address: "From: Me <box>" but "<box>". */
        headers = AddHeader(headers, "From", fromText, &failed);
        headers = AddHeader(headers, "To", toText, &failed);
        headers = AddHeader(headers, "Subject", subject, &failed);
        snprintf(envelope, sizeof envelope, "<%s>", to);
        /* libcurl copies the string into the list, so the same buffer can serve for the sender
           later. */
        struct curl_slist* grown = curl_slist_append(recipients, envelope);
        if (grown == NULL) failed = 1;
        else recipients = grown;
        mime = curl_mime_init(curl);
        curl_mimepart* text = mime != NULL ? curl_mime_addpart(mime) : NULL;
        /* A failed curl_mime_init ends here too, with text NULL, and the set flag then keeps the
           attachment loop away from a NULL mime. */
        if (text == NULL || curl_mime_data(text, html, CURL_ZERO_TERMINATED) != CURLE_OK ||
            curl_mime_type(text, "text/html; charset=UTF-8") != CURLE_OK ||
            curl_mime_encoder(text, "quoted-printable") != CURLE_OK)
            failed = 1;
        KitMailState* mail = object->mail;
        for (int i = 0; mail != NULL && i < mail->count && !failed; ++i) {
            curl_mimepart* part = curl_mime_addpart(mime);
            if (part == NULL || curl_mime_filedata(part, mail->attachments[i]) != CURLE_OK ||
                curl_mime_encoder(part, "base64") != CURLE_OK)
                failed = 1;
        }
        if (failed) {
            code = INETKIT_ERR_NO_MEMORY;
        } else {
            snprintf(envelope, sizeof envelope, "<%s>", from);
            curl_easy_setopt(curl, CURLOPT_URL, url);
            curl_easy_setopt(curl, CURLOPT_MAIL_FROM, envelope);
            curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
            curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
            /* Makes libcurl send a mail; without it, the SMTP handler would issue a command
               instead. */
            curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
            /* These bound the connect and the wait for a server's reply, not the length of the
               whole transfer. */
            curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 60L);
            curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, 60L);
            /* An empty user means no login, and the password is then not used. */
            if (user[0] != 0) {
                curl_easy_setopt(curl, CURLOPT_USERNAME, user);
                curl_easy_setopt(curl, CURLOPT_PASSWORD, password);
            }
            curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
            curl_easy_setopt(curl, CURLOPT_XFERINFODATA, object);
            code = CodeOf(curl, curl_easy_perform(curl));
        }
    }
    /* libcurl keeps pointers to the mime and both lists, so they are freed only after the
       transfer. The calls accept NULL, which covers the early failures. */
    curl_mime_free(mime);
    curl_slist_free_all(headers);
    curl_slist_free_all(recipients);
    if (curl != NULL) curl_easy_cleanup(curl);
    /* A plain memset just before free could be dropped by the optimizer; this call is not. */
    if (password != NULL) explicit_bzero(password, strlen(password));
    free(server);
    free(fromText);
    free(toText);
    free(subject);
    free(html);
    free(user);
    free(password);
    free(from);
    free(to);
    return code;
}

int KitMailDo(KitObject* object, int method, int count, void* params[], int lengths[]) {
    switch (method) {
    case kMethodAddAttachment: return AddAttachment(object, count, params);
    case kMethodConnect:
    case kMethodDisconnect: return 0; /* the send connects and disconnects */
    case kMethodReset: {
        /* The server and the port are left out, so they survive a reset for the next mail. */
        static const int kMessage[] = {kSendTo, kHtml, kPassword, kFrom, kSubject, kUser};
        for (size_t i = 0; i < sizeof kMessage / sizeof kMessage[0]; ++i) KitStoreText(object, kMessage[i], NULL, 0);
        /* ClearAttachments does not touch the stored property, so the count is set to 0 here. */
        KitStoreInt(object, kAttachmentCount, 0);
        ClearAttachments(object);
        return 0;
    }
    case kMethodSend: return Send(object);
    default: return INETKIT_ERR_NOT_BUILT;
    }
}
