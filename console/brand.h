// The tool's name, version and the maker's web address (the build may set another address).
#pragma once

namespace tqm::brand {

inline constexpr const char* kMakerUrl = TQM_MAKER_URL;
inline constexpr const char* kVersion = TQM_VERSION_TEXT;  // "V1.1"
// The application's title: what message boxes without a title of their own show.
inline constexpr const char* kAppTitle = "TQM4820";

}  // namespace tqm::brand
