/*
 * Sorts the client library's SQL type codes into families, so that column handling can branch on
 * the kind of value.
 */
#pragma once

#include <ibase.h>

namespace db {

inline bool isTextType(unsigned type)
{
    return type == SQL_TEXT || type == SQL_VARYING;
}

inline bool isIntegerType(unsigned type)
{
    return type == SQL_SHORT || type == SQL_LONG || type == SQL_INT64;
}

inline bool isBinaryType(unsigned type)
{
    return type == SQL_BLOB || type == SQL_ARRAY;
}

}  // namespace db
