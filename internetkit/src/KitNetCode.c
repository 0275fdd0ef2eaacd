/*
 * Turns the bytes of one property into Base64 text in another, holding the object's lock
 * throughout so that neither buffer is replaced meanwhile.
 */
#include <stdlib.h>

#include "KitObject.h"

/* NetCode: property 1 the plain bytes, 3 the coded text, 7 the format
   (1 Base64); method 4 codes property 1 into property 3. */
enum { kPlain = 1, kCoded = 3, kFormat = 7, kFormatBase64 = 1, kMethodEncode = 4 };

static int EncodeBase64(KitObject* object) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    pthread_mutex_lock(&object->lock);
    const unsigned char* in = (const unsigned char*)object->values[kPlain].bytes;
    size_t n = (size_t)object->values[kPlain].length;
    /* Each started group of 3 bytes gives 4 characters: for "Ma", (2 + 2) / 3 * 4 = 4. */
    size_t outLength = (n + 2) / 3 * 4;
    char* out = (char*)malloc(outLength + 1);
    if (out == NULL) {
        pthread_mutex_unlock(&object->lock);
        return INETKIT_ERR_NO_MEMORY;
    }
    size_t o = 0;
    for (size_t i = 0; i < n; i += 3) {
        /* "Ma" makes v = 0x4D6100, whose 6-bit groups 19, 22 and 4 give "TWE"; the absent third
           byte becomes '='. */
        unsigned v = (unsigned)in[i] << 16;
        if (i + 1 < n) v |= (unsigned)in[i + 1] << 8;
        if (i + 2 < n) v |= in[i + 2];
        out[o++] = kAlphabet[(v >> 18) & 63];
        out[o++] = kAlphabet[(v >> 12) & 63];
        out[o++] = i + 1 < n ? kAlphabet[(v >> 6) & 63] : '=';
        out[o++] = i + 2 < n ? kAlphabet[v & 63] : '=';
    }
    out[o] = 0;
    free(object->values[kCoded].bytes);
    /* An empty text is kept as NULL with length 0, as KitStoreText does, so the one-byte buffer is
       freed. */
    object->values[kCoded].bytes = o > 0 ? out : NULL;
    object->values[kCoded].length = (int)o;
    if (o == 0) free(out);
    pthread_mutex_unlock(&object->lock);
    return 0;
}

int KitNetCodeDo(KitObject* object, int method, int count, void* params[], int lengths[]) {
    if (method != kMethodEncode) return INETKIT_ERR_NOT_BUILT;
    if (KitReadInt(object, kFormat) != kFormatBase64) return INETKIT_ERR_NOT_BUILT;
    return EncodeBase64(object);
}
