#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Basic types of the host SDK: result codes, four-character codes, identifiers, strings and context
// field indices. Everything here is plain data shared by the host program and the plug-in module,
// which are built with the same compiler.

// Result of every SDK call: 0 is success, a negative value names the failure.
using AAX_Result = std::int32_t;

enum AAX_EError : AAX_Result
{
  AAX_SUCCESS = 0,
  AAX_ERROR_INVALID_PARAMETER_ID = -20001, // no parameter is registered under the identifier
  AAX_ERROR_NULL_OBJECT = -20004,          // a required object or out-pointer is null
  AAX_ERROR_INVALID_CHUNK_INDEX = -20006,  // chunk index outside 0 .. count - 1
  AAX_ERROR_INVALID_CHUNK_ID = -20007,     // the plug-in keeps no chunk under the identifier
  AAX_ERROR_UNKNOWN_EXCEPTION = -20042,    // registration ended by an exception
  AAX_ERROR_INVALID_ARGUMENT = -20099      // any other unusable argument (duplicate, unknown, unreadable)
};

// Four-character code: the first character in the most significant byte ("IEF1" is 0x49454631).
using AAX_CTypeID = std::uint32_t;

constexpr AAX_CTypeID AAX_FourCharCode(const char (&text)[5])
{
  return (AAX_CTypeID(std::uint8_t(text[0])) << 24) | (AAX_CTypeID(std::uint8_t(text[1])) << 16) |
         (AAX_CTypeID(std::uint8_t(text[2])) << 8) | AAX_CTypeID(std::uint8_t(text[3]));
}

// Parameter identifier: a null-terminated text, compared by content.
using AAX_CParamID = const char*;

// Text passed out of and into SDK calls.
using AAX_CString = std::string;

using AAX_CBoolean = std::uint8_t;
using AAX_CSampleRate = double;

// Integer value of a numbered property (codes and stem formats are stored bit for bit).
using AAX_CPropertyValue = std::int32_t;

// A render-context field is named by its index: the field's byte offset in the plug-in's context
// struct divided by the size of a pointer. Every context field is one pointer, so a host builds the
// context generically as an array of pointers and fills it by index.
using AAX_CFieldIndex = std::int32_t;
#define AAX_FIELD_INDEX(contextType, member)                                                                 \
  (static_cast<AAX_CFieldIndex>(offsetof(contextType, member) / sizeof(void*)))

// Identifier of the master-bypass parameter: the one identifier that the master-bypass query answers
// and under which a framework registers its master bypass. It never reads as a decimal number.
inline constexpr const char* kAAX_MasterBypassID = "MasterBypassID";

// Version of this SDK and of the module interface, answered by ACFGetSDKVersion (major << 16 | minor).
inline constexpr std::uint64_t kAAX_SDKVersion = 0x00010000;
