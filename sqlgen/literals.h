// Constants as SQL text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "quarrix/conditions.h"
#include "sqlgen/writer.h"

namespace qx::sqlgen {

void WriteConstant(SqlWriter& out, const ConditionNode& constant);

// What the dialects build their date literals from, given the digits YYYYMMDDhhmmss.
std::string SlashedDate(std::string_view digits);  // 03/15/1994
std::string DashedDate(std::string_view digits);   // 1994-03-15
std::string TimeOfDay(std::string_view digits);    // 12:00:00

// '1994-03-15 12:00:00.', whose final point is meant.
void WriteQuotedDateTime(SqlWriter& out, std::string_view digits);

// A column's width or scale.
NumText SizeText(int16_t size);

}  // namespace qx::sqlgen
