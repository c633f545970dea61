// Reading a profile file that carries many unknown keys (a hand-edited or generated file):
// the bounded reader's time per key stays flat as the key count grows, where a parse into the
// library's insertion-ordered value grows with the square of the count.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>
#include <string>

#include "profiles/profile.h"

namespace tqm {
namespace {

std::string FileWithUnknownKeys(int keys) {
  Profile p;
  p.model = "TQM4820K";
  p.words[0] = 1;
  p.words[5] = 16;
  std::string text = ProfileToJson(p);
  std::string unknown;
  for (int k = 0; k < keys; ++k) unknown += "\"" + std::to_string(k) + "\":0,";
  text.insert(text.find("\"settings\""), unknown);
  return text;
}

void BM_ProfileRead(benchmark::State& state) {
  const std::string text = FileWithUnknownKeys(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ProfileFromJson(text));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ProfileRead)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The parse the reader replaced: the library's insertion-ordered value.
void BM_OrderedJsonParse(benchmark::State& state) {
  const std::string text = FileWithUnknownKeys(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(nlohmann::ordered_json::parse(text));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_OrderedJsonParse)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tqm
