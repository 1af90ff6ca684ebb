// The data-table manager on a game's scale. Prints each figure with its target and "met" or
// "NOT met" on one line:
// - load: a 100,000-row, 20-column table read from its file into the manager
//   (DataTableComponent::CreateDataTable), against the floor of the same run: reading the file
//   and splitting it into typed cells with a plain loop that builds nothing. Runs alternate, and
//   the ratio is the median of the pairwise ratios. Target: at most 2x.
// - lookup: GetDataRow by random existing ids in tables of 1,000 and 100,000 rows, ns per lookup
//   (best of several rounds); the ratio of the two. Target: within 1.5x.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/files.h"
#include "framework/data_table/data_table_component.h"
#include "support/test_engine.h"

namespace {

using Clock = std::chrono::steady_clock;
using hearth::framework::DataTable;
using hearth::framework::DataTableComponent;

constexpr int kLoadRows = 100000;
constexpr int kRepetitions = 7;
constexpr double kLoadTarget = 2.0;
constexpr double kLookupTarget = 1.5;
constexpr int kLookups = 2000000;

// The 20 columns: the id, then a game table's usual mix.
constexpr const char* kNames =
    "Id\tName\tTitle\tLevel\tHp\tMp\tAttack\tDefense\tGold\tSpeed\tRange\tCrit\tDodge\tScale\t"
    "Boss\tExp\tIcon\tSpawn\tDrops\tTags";
constexpr const char* kTypes =
    "int\tstring\tstring\tint\tint\tint\tint\tint\tint\tfloat\tfloat\tfloat\tfloat\tfloat\tbool\t"
    "long\tstring\tvector3\tint[]\tstring[]";

std::string TableText(int rows, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> small(0, 9999);
  std::uniform_real_distribution<double> real(0, 100);
  static const char* const kWords[] = {"史莱姆", "Goblin", "Bat", "骷髅兵", "Wolf", "Dragon"};
  std::string text = std::string("# generated\n") + kNames + "\n" + kTypes + "\n";
  char number[64];
  const auto put_real = [&](double v) {
    const int n = std::snprintf(number, sizeof number, "%.3f", v);
    text.append(number, n);
  };
  for (int id = 1; id <= rows; ++id) {
    const char* word = kWords[id % 6];
    text += std::to_string(id) + "\t" + word + std::to_string(id) + "\t" + "The " + word + "\t";
    for (int i = 0; i < 6; ++i) text += std::to_string(small(rng)) + "\t";
    for (int i = 0; i < 5; ++i) {
      put_real(real(rng));
      text += "\t";
    }
    text += (id % 7 == 0 ? "true\t" : "false\t");
    text += std::to_string(9000000000LL + id) + "\t";
    text += "UI/Icons/" + std::to_string(id % 500) + ".png\t";
    put_real(real(rng));
    text += ",";
    put_real(real(rng));
    text += ",0\t";
    text += std::to_string(small(rng)) + "," + std::to_string(small(rng)) + "\t";
    text += std::string(word) + ",common\n";
  }
  return text;
}

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

enum class FloorType { Integer, Real, Boolean, Numbers, Text };

FloorType FloorTypeOf(std::string_view type) {
  if (type == "int" || type == "long") return FloorType::Integer;
  if (type == "float") return FloorType::Real;
  if (type == "bool") return FloorType::Boolean;
  if (type == "vector3" || type == "int[]") return FloorType::Numbers;
  return FloorType::Text;
}

// The floor: every cell of every line split off and converted to its type, into a checksum.
std::uint64_t PlainSplit(std::string_view text) {
  std::uint64_t sum = 0;
  std::vector<FloorType> types;
  int line_number = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (line.empty() || line.front() == '#') continue;
    ++line_number;
    std::size_t start = 0;
    for (std::size_t c = 0;; ++c) {
      std::size_t tab = line.find('\t', start);
      const std::string_view cell = line.substr(start, tab - start);
      if (line_number == 2) {
        types.push_back(FloorTypeOf(cell));
      } else if (line_number > 2) {
        switch (types[c]) {
          case FloorType::Integer: {
            std::int64_t v = 0;
            std::from_chars(cell.data(), cell.data() + cell.size(), v);
            sum += static_cast<std::uint64_t>(v);
            break;
          }
          case FloorType::Real: {
            double v = 0;
            std::from_chars(cell.data(), cell.data() + cell.size(), v);
            sum += static_cast<std::uint64_t>(v);
            break;
          }
          case FloorType::Boolean:
            sum += cell == "true";
            break;
          case FloorType::Numbers: {
            std::size_t item = 0;
            while (item <= cell.size()) {
              const std::size_t comma = std::min(cell.find(',', item), cell.size());
              double v = 0;
              std::from_chars(cell.data() + item, cell.data() + comma, v);
              sum += static_cast<std::uint64_t>(v);
              item = comma + 1;
            }
            break;
          }
          case FloorType::Text:
            sum += cell.size();
            break;
        }
      }
      if (tab == std::string_view::npos) break;
      start = tab + 1;
    }
  }
  return sum;
}

// The file in one read into a buffer of its size, for both sides of the load ratio, so that the
// ratio is the reader's cost and not the file API's.
std::string ReadWholeFile(const std::filesystem::path& path) {
  std::FILE* f = std::fopen(path.string().c_str(), "rb");
  if (f == nullptr) {
    std::fprintf(stderr, "cannot open %s\n", path.string().c_str());
    std::exit(1);
  }
  std::string bytes(std::filesystem::file_size(path), '\0');
  const std::size_t read = std::fread(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  if (read != bytes.size()) {
    std::fprintf(stderr, "short read of %s\n", path.string().c_str());
    std::exit(1);
  }
  return bytes;
}

struct LoadFigures {
  double floor_ms = 0;
  double load_ms = 0;
  double ratio = 0;
  double low = 0;
  double high = 0;
};

LoadFigures LoadRatio(hearth::engine::Engine& engine, const std::filesystem::path& file) {
  auto& manager = engine.CreateObject("Tables").AddComponent<DataTableComponent>();
  std::vector<double> floors, loads, ratios;
  std::uint64_t sink = 0;
  for (int r = 0; r < kRepetitions; ++r) {
    Clock::time_point start = Clock::now();
    {
      const std::string bytes = ReadWholeFile(file);
      sink += PlainSplit(bytes);
    }
    floors.push_back(MsSince(start));

    start = Clock::now();
    {
      const std::string bytes = ReadWholeFile(file);
      auto table = manager.CreateDataTable("Monster", bytes, file.string());
      if (!table) {
        std::fprintf(stderr, "%s\n", table.error().c_str());
        std::exit(1);
      }
      sink += static_cast<std::uint64_t>((*table)->Count());
    }
    loads.push_back(MsSince(start));
    manager.DestroyDataTable("Monster");  // outside the timing: the table's memory goes here
    ratios.push_back(loads.back() / floors.back());
  }
  if (sink == 0) std::fprintf(stderr, "(empty)\n");
  const auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
  };
  return {median(floors), median(loads), median(ratios),
          *std::min_element(ratios.begin(), ratios.end()),
          *std::max_element(ratios.begin(), ratios.end())};
}

// ns per GetDataRow of a random existing id, best of the rounds.
double LookupNs(DataTableComponent& manager, int rows) {
  const std::string name = "Lookup" + std::to_string(rows);
  auto table = manager.CreateDataTable(name, TableText(rows, 7), name);
  if (!table) {
    std::fprintf(stderr, "%s\n", table.error().c_str());
    std::exit(1);
  }
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> pick(1, rows);
  std::vector<std::int32_t> ids(kLookups);
  for (std::int32_t& id : ids) id = pick(rng);
  const DataTable& t = **table;
  double best = 1e18;
  std::int64_t sink = 0;
  for (int r = 0; r < kRepetitions; ++r) {
    const Clock::time_point start = Clock::now();
    for (const std::int32_t id : ids) {
      const auto row = t.GetDataRow(id);
      sink += row ? row->index() : -1;
    }
    best = std::min(best, MsSince(start) * 1e6 / kLookups);
  }
  if (sink == 0) std::fprintf(stderr, "(no rows)\n");
  return best;
}

}  // namespace

int main() {
  hearth::testing::TempDir folder;
  auto engine = hearth::testing::MakeTestEngine(folder.path());
  const std::filesystem::path file = folder.path() / "Monster.txt";
  const std::string text = TableText(kLoadRows, 3);
  hearth::engine::WriteFileAtomic(file, text);

  const LoadFigures load = LoadRatio(*engine, file);
  std::printf(
      "gameplay data-table load of %d rows x 20 columns (%.1f MiB): %.1f ms against %.1f ms of "
      "reading the file and splitting it into typed cells (medians), ratio %.2f (pairwise median "
      "of %d, %.2f-%.2f), target <= %.1f: %s\n",
      kLoadRows, static_cast<double>(text.size()) / (1 << 20), load.load_ms, load.floor_ms,
      load.ratio, kRepetitions, load.low, load.high, kLoadTarget,
      load.ratio <= kLoadTarget ? "met" : "NOT met");

  auto& manager = engine->CreateObject("Lookups").AddComponent<DataTableComponent>();
  const double small_ns = LookupNs(manager, 1000);
  const double large_ns = LookupNs(manager, kLoadRows);
  const double lookup_ratio = large_ns / small_ns;
  std::printf(
      "gameplay data-table row lookup by random id: %.2f ns at 1,000 rows, %.2f ns at %d rows "
      "(best of %d x %d lookups), ratio %.2f, target <= %.1f: %s\n",
      small_ns, large_ns, kLoadRows, kRepetitions, kLookups, lookup_ratio, kLookupTarget,
      lookup_ratio <= kLookupTarget ? "met" : "NOT met");
  return 0;
}
