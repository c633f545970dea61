// The tool's name, version and the maker's web address (the build may set another address).
#pragma once

namespace tqm::brand {

inline constexpr const char* kMakerUrl = TQM_MAKER_URL;
inline constexpr const char* kVersion = TQM_VERSION_TEXT;  // "V1.1"

}  // namespace tqm::brand
