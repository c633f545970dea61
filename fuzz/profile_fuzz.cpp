// The profile reader on arbitrary file text. It must never crash, hang or throw; a refused file
// gets a short message whatever the file holds; a file it takes is written out and read back as
// the same profile.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz/fuzz_check.h"
#include "profiles/profile.h"

namespace {

using tqm::fuzz::Require;

constexpr std::size_t kLongestMessage = 1024;  // bytes: paths and values are quoted as excerpts

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto parsed = tqm::ProfileFromJson(text);
  if (const auto* error = std::get_if<tqm::ProfileError>(&parsed)) {
    Require(!error->message.empty(), "a refused file gets a message");
    Require(error->message.size() <= kLongestMessage, "messages quote short excerpts only");
    return 0;
  }
  const tqm::Profile& profile = std::get<tqm::Profile>(parsed);
  const auto again = tqm::ProfileFromJson(tqm::ProfileToJson(profile));
  Require(std::holds_alternative<tqm::Profile>(again), "a profile read is written as a readable file");
  const tqm::Profile& back = std::get<tqm::Profile>(again);
  Require(back.words == profile.words && back.model == profile.model && back.readAt == profile.readAt &&
              back.hardwareId == profile.hardwareId && back.moduleTemperature == profile.moduleTemperature,
          "written and read back, the profile is the same");
  return 0;
}
