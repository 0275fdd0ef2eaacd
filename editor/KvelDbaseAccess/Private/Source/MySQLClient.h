/*
 * Passes calls straight to the C library and holds no state: connection and result handles stay
 * with the caller, who has to close the one and free the other.
 */
#pragma once
// The MySQL access's only way into the client library (MariaDB's, behind
// the same C interface): one member per library function, forwarded
// unchanged.
#include <mysql.h>

namespace KvelDbaseLayer {

class CMySQLClient {
public:
    // With a null handle the library allocates a new one, which close later releases.
    MYSQL* init(MYSQL* handle) { return mysql_init(handle); }
    MYSQL* real_connect(MYSQL* handle, const char* host, const char* user, const char* password, const char* database,
                        unsigned int port, const char* socket, unsigned long flags) {
        return mysql_real_connect(handle, host, user, password, database, port, socket, flags);
    }
    void close(MYSQL* handle) { mysql_close(handle); }
    // The trailing underscore is needed because errno is a macro and would be expanded in the
    // member's name.
    unsigned int errno_(MYSQL* handle) { return mysql_errno(handle); }
    const char* error(MYSQL* handle) { return mysql_error(handle); }
    int real_query(MYSQL* handle, const char* text, unsigned long length) {
        return mysql_real_query(handle, text, length);
    }
    // Copies the whole result to the client, whereas use_result leaves the rows on the connection,
    // where they must be fetched to the end before another query is sent.
    MYSQL_RES* store_result(MYSQL* handle) { return mysql_store_result(handle); }
    MYSQL_RES* use_result(MYSQL* handle) { return mysql_use_result(handle); }
    MYSQL_ROW fetch_row(MYSQL_RES* result) { return mysql_fetch_row(result); }
    // Valid for the row fetched last; needed for values that contain zero bytes.
    unsigned long* fetch_lengths(MYSQL_RES* result) { return mysql_fetch_lengths(result); }
    unsigned int num_fields(MYSQL_RES* result) { return mysql_num_fields(result); }
    void free_result(MYSQL_RES* result) { mysql_free_result(result); }
    // 0 means another result follows, -1 that there is none, and a positive number an error.
    int next_result(MYSQL* handle) { return mysql_next_result(handle); }
    int set_server_option(MYSQL* handle, enum_mysql_set_option option) {
        return mysql_set_server_option(handle, option);
    }
    // The target needs 2 * length + 1 bytes, for the case that every byte is escaped.
    unsigned long real_escape_string(MYSQL* handle, char* to, const char* from, unsigned long length) {
        return mysql_real_escape_string(handle, to, from, length);
    }
    my_ulonglong insert_id(MYSQL* handle) { return mysql_insert_id(handle); }
    my_ulonglong affected_rows(MYSQL* handle) { return mysql_affected_rows(handle); }
    unsigned long thread_id(MYSQL* handle) { return mysql_thread_id(handle); }
    const char* get_server_info(MYSQL* handle) { return mysql_get_server_info(handle); }
    unsigned long get_server_version(MYSQL* handle) { return mysql_get_server_version(handle); }
    const char* character_set_name(MYSQL* handle) { return mysql_character_set_name(handle); }
    int set_character_set(MYSQL* handle, const char* name) { return mysql_set_character_set(handle, name); }
};

}  // namespace KvelDbaseLayer
