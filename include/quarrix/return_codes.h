// The results of the driver interface's slots. A result is a plain `int16_t`: a driver may also
// answer with codes of its own, and the list slots with a size.
#pragma once

#include "quarrix/base.h"

QX_CONSTANTS(int16_t,
             RC_OK = 0,                   // Success.
             RC_NOT_SUPPORTED = 1,        // The driver does not offer the operation.
             RC_ACCESS_CONFLICT = 2,      // Access denied; user or network directory conflict.
             RC_NOT_CONNECTED = 3,        // The connection is not open.
             RC_BAD_ARGUMENT = 4,         // Null or bad record; statement busy; no connection.
             RC_COMMUNICATION = 6,        // A communication or handle failure.
             RC_BAD_DB_OPTION = 7,        // A malformed option in the database name.
             RC_NO_HANDLE = 8,            // No handle could be had.
             RC_NO_DATA_SOURCE = 11,      // The data source was not found.
             RC_LOAD_FAILED = 12,         // A module could not be loaded or initialised.
             RC_LIST_NOT_AVAILABLE = 13,  // The driver has no second list.
             RC_END_OF_DATA = 14,         // The end of a list, a catalog or a result.
             RC_BAD_PARAMETER = 15,       // A bad argument.
             RC_BAD_AUTHORIZATION = 17,   // The user was not accepted.
             RC_BAD_PASSWORD = 18,        // The password was not accepted.
             RC_NO_MEMORY = 19,           // Out of memory.
             RC_GENERAL_FAILURE = 20,     // Any failure that has no code of its own.
             RC_BAD_VALUE = 24,           // An argument of a bad value or type.
             RC_TABLE_BUSY = 32,          // The table is in use.
             RC_HOST_MISMATCH = 35,       // The host's memory services are not accepted.
             RC_UNKNOWN_DATABASE = 36,    // No such database or path.
             RC_DATABASES_OPEN = 37,      // Close refused: databases are open.
             RC_STATEMENTS_OPEN = 38,     // Close refused: statements are open.
             RC_NOT_AVAILABLE = 39,       // The answer of the reserved driver slots.
             RC_BAD_COMMAND = 40,         // The command text was not recognised.
             RC_COLUMN_ERROR = 41,        // A column is missing, duplicated or badly defined.
             RC_TABLE_EXISTS = 42,        // The table is there already.
             RC_TABLE_NOT_FOUND = 43,     // No such table, or a bad table name.
             RC_TRUNCATED = 44,           // Data was cut short.
             RC_INDEX_ERROR = 45,         // The index is there already, or is missing.
             RC_NO_COLUMNS = 46,          // No columns, or too many.
             RC_CURSOR_STATE = 53,        // No such query; a bad cursor name or state.
             RC_PARAMETER_COUNT = 59,     // The wrong number of parameters.
             RC_OUT_OF_RANGE = 60,        // A position outside the result; no table open.
             RC_RECORD_ERROR = 68,        // A key violation, or a field that cannot be decoded.
             RC_BAD_DATA = 69,            // A value could not be converted or compared.
             RC_NO_CURRENT_RECORD = 78,   // No row has been fetched.
             RC_STRING_TRUNCATED = 79,    // A text was cut short.
             RC_FILE_EXISTS = 80,         // The file is there already.
             RC_EXPRESSION_ERROR = 84,    // The condition could not be evaluated on a row.
             RC_SERVICE_MISSING = 91,     // A service driver could not be bound.
             RC_DATABASE_ERROR = 92,      // A database or syntax error.
             RC_MESSAGE_FILE = 97,        // The driver's message file is missing or bad.
             RC_BAD_FIELD_TYPE = 99,      // A field type that the driver cannot handle.
             RC_NUMERIC_RANGE = 102,      // A number out of range.
             RC_SEQUENCE = 103,           // A call out of order, or a transaction state error.
             RC_LISTS_OPEN = 104          // Close refused: lists or catalog scans are open.
);
