// The tool's name, version, the maker's web and e-mail addresses and where the source can be
// downloaded (the build may set others; no download address: empty).
#pragma once

namespace tqm::brand {

inline constexpr const char* kMakerUrl = TQM_MAKER_URL;
inline constexpr const char* kMakerEmail = TQM_MAKER_EMAIL;
inline constexpr const char* kSourceUrl = TQM_SOURCE_URL;
inline constexpr const char* kVersion = TQM_VERSION_TEXT;  // "V1.1"
// The application's title: what message boxes without a title of their own show.
inline constexpr const char* kAppTitle = "TQM4820";

}  // namespace tqm::brand
