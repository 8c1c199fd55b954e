// The keys under which DBCORE records its failures. Their texts are in the message file.
#pragma once

namespace qx::core {

using ErrorName = const char*;

namespace name {

inline constexpr ErrorName kAreaFull = "FMT_EOB";
inline constexpr ErrorName kTemplateError = "TPL_ERR";
inline constexpr ErrorName kNoMemory = "NO_MEMORY";
inline constexpr ErrorName kNoController = "NO_DBC";
inline constexpr ErrorName kControllerLoad = "DBC_LOAD";
inline constexpr ErrorName kNoTemplate = "NO_TPL";
inline constexpr ErrorName kTemplateName = "TPL_NAME";
inline constexpr ErrorName kTemplateFile = "TPL_FILE";
inline constexpr ErrorName kCharset = "CHARSET";
inline constexpr ErrorName kSetupData = "SETUP_DATA";
inline constexpr ErrorName kBrowseHandle = "BROWSE_HANDLE";
inline constexpr ErrorName kUnpositioned = "UNPOSITIONED";
inline constexpr ErrorName kNoTable = "NO_TABLE";
inline constexpr ErrorName kNoColumn = "NO_COLUMN";
inline constexpr ErrorName kBrowseData = "BROWSE_DATA";
inline constexpr ErrorName kColumnCount = "COL_COUNT";
inline constexpr ErrorName kDeleteAll = "DELETE_ALL";
inline constexpr ErrorName kCursorState = "CURSOR_STATE";
inline constexpr ErrorName kTemplateVersion = "TPL_VER";
inline constexpr ErrorName kControllerVersion = "DBC_VER";
inline constexpr ErrorName kControllerDead = "DBC_DEAD";
inline constexpr ErrorName kVersionReport = "RPT_VER";
inline constexpr ErrorName kUpdateError = "UPDATE_ERR";
inline constexpr ErrorName kIncapable = "CAPABLE";
inline constexpr ErrorName kDefaultError = "DFLT_ERR";
inline constexpr ErrorName kBadData = "BAD_DATA";
inline constexpr ErrorName kCacheReport = "RPT_CACHE";

}  // namespace name
}  // namespace qx::core
