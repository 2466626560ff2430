// The plain DPs that bench/chain.py times matchain --chain against: every sub-chain's least count
// with its cut (the largest of equally cheap cuts) and its costliest count, in 128-bit counts (the
// compiler's own), and the cheapest bracketing written out, from numbers read from a file.
//   chain_reference textbook|ikj FILE
// textbook: the usual layout, a table of rows per first matrix, filled by span with the cut
// innermost; ikj: rows from the last up, the cut in the middle and the last matrix innermost, so
// that every stream is read in the order it lies in memory. Not part of the program.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using Count = __int128;

static std::string Decimal(Count value) {
  if (value == 0) return "0";
  const bool negative = value < 0;
  unsigned __int128 magnitude = negative ? -static_cast<unsigned __int128>(value) : static_cast<unsigned __int128>(value);
  std::string digits;
  while (magnitude != 0) {
    digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  }
  return negative ? "-" + digits : digits;
}

static void Write(const std::vector<std::vector<int>>& cut, int first, int last, bool whole, std::string& out) {
  if (first == last) {
    out += "M" + std::to_string(first);
    return;
  }
  if (!whole) out += '(';
  Write(cut, first, cut[first][last], false, out);
  Write(cut, cut[first][last] + 1, last, false, out);
  if (!whole) out += ')';
}

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const bool ikj = std::string(argv[1]) == "ikj";
  FILE* file = std::fopen(argv[2], "r");
  if (file == nullptr) return 1;
  std::vector<std::int64_t> d;
  long long value;
  while (std::fscanf(file, "%lld", &value) == 1) d.push_back(value);
  const int n = static_cast<int>(d.size()) - 1;
  const Count kMost = ~(static_cast<unsigned __int128>(1) << 127);
  std::vector<std::vector<Count>> cost(static_cast<std::size_t>(n + 2), std::vector<Count>(static_cast<std::size_t>(n + 2), 0));
  std::vector<std::vector<Count>> worst = cost;
  std::vector<std::vector<int>> cut(static_cast<std::size_t>(n + 2), std::vector<int>(static_cast<std::size_t>(n + 2), 0));
  if (!ikj) {
    for (int span = 1; span < n; ++span) {
      for (int i = 1; i + span <= n; ++i) {
        const int j = i + span;
        Count best = kMost, dearest = -kMost;
        for (int k = i; k < j; ++k) {
          const Count join = static_cast<Count>(d[i - 1]) * d[k] * d[j];
          const Count c = cost[i][k] + cost[k + 1][j] + join;
          if (c <= best) best = c, cut[i][j] = k;
          const Count w = worst[i][k] + worst[k + 1][j] + join;
          if (w > dearest) dearest = w;
        }
        cost[i][j] = best;
        worst[i][j] = dearest;
      }
    }
  } else {
    for (int i = n; i >= 1; --i) {
      for (int j = i + 1; j <= n; ++j) cost[i][j] = kMost, worst[i][j] = -kMost;
      for (int k = i; k < n; ++k) {
        const Count left = cost[i][k], left_worst = worst[i][k];
        const Count outer = static_cast<Count>(d[i - 1]) * d[k];
        const Count* right = cost[k + 1].data();
        const Count* right_worst = worst[k + 1].data();
        for (int j = k + 1; j <= n; ++j) {
          const Count join = outer * d[j];
          const Count c = left + right[j] + join;
          if (c <= cost[i][j]) cost[i][j] = c, cut[i][j] = k;
          const Count w = left_worst + right_worst[j] + join;
          if (w > worst[i][j]) worst[i][j] = w;
        }
      }
    }
  }
  std::string order;
  Write(cut, 1, n, true, order);
  std::printf("%s %s %s\n", Decimal(cost[1][n]).c_str(), Decimal(worst[1][n]).c_str(), order.c_str());
  return 0;
}
