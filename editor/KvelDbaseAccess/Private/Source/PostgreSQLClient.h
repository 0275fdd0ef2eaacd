/*
 * Passes calls straight to libpq without keeping state; connections, results and strings allocated
 * by the library remain the caller's to release through finish, clear and freemem.
 */
#pragma once
// The PostgreSQL access's only way into libpq: one member per library
// function, forwarded unchanged.
#include <libpq-fe.h>

namespace KvelDbaseLayer {

class CPostgreSQLClient {
public:
    // A failed attempt normally still returns an object, so status has to be checked and finish
    // called in that case too.
    PGconn* connectdb(const char* conninfo) { return PQconnectdb(conninfo); }
    ConnStatusType status(const PGconn* conn) { return PQstatus(conn); }
    const char* errorMessage(const PGconn* conn) { return PQerrorMessage(conn); }
    void finish(PGconn* conn) { PQfinish(conn); }
    // The query ends at its first zero byte, as no length is passed.
    PGresult* exec(PGconn* conn, const char* query) { return PQexec(conn, query); }
    ExecStatusType resultStatus(const PGresult* result) { return PQresultStatus(result); }
    const char* resultErrorMessage(const PGresult* result) { return PQresultErrorMessage(result); }
    const char* resultErrorField(const PGresult* result, int field) { return PQresultErrorField(result, field); }
    void clear(PGresult* result) { PQclear(result); }
    int ntuples(const PGresult* result) { return PQntuples(result); }
    int nfields(const PGresult* result) { return PQnfields(result); }
    // The pointer belongs to the result and dies with clear. An SQL NULL reads as an empty string
    // here.
    const char* getvalue(const PGresult* result, int row, int column) { return PQgetvalue(result, row, column); }
    const char* cmdTuples(PGresult* result) { return PQcmdTuples(result); }
    // The target needs 2 * length + 1 bytes.
    size_t escapeStringConn(PGconn* conn, char* to, const char* from, size_t length, int* error) {
        return PQescapeStringConn(conn, to, from, length, error);
    }
    int serverVersion(const PGconn* conn) { return PQserverVersion(conn); }
    int clientEncoding(const PGconn* conn) { return PQclientEncoding(conn); }
    int setClientEncoding(PGconn* conn, const char* encoding) { return PQsetClientEncoding(conn, encoding); }
    // The returned string is released with freemem; null means failure.
    char* encryptPasswordConn(PGconn* conn, const char* password, const char* user, const char* algorithm) {
        return PQencryptPasswordConn(conn, password, user, algorithm);
    }
    void freemem(void* memory) { PQfreemem(memory); }
};

}  // namespace KvelDbaseLayer
