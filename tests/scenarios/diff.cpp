#include "diff.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace scenarios {

// ---- differences ------------------------------------------------------------------------

namespace {

struct Block {
  size_t a, b, size;
};

struct Opcode {
  char tag;  // e equal, r replace, d delete, i insert
  size_t a1, a2, b1, b2;
};

// The matching blocks of two line lists: the longest common run, then the same on each
// side of it. Lines found in more than 1% of a long B are not used as anchors.
class Matcher {
 public:
  Matcher(const Lines& a, const Lines& b) : a_(a), b_(b) {
    for (size_t j = 0; j < b.size(); ++j) where_[b[j]].push_back(j);
    if (b.size() < 200) return;
    size_t popular = b.size() / 100 + 1;
    for (auto it = where_.begin(); it != where_.end();)
      it = it->second.size() > popular ? where_.erase(it) : std::next(it);
  }

  std::vector<Opcode> Opcodes() const {
    std::vector<Opcode> codes;
    size_t i = 0, j = 0;
    for (const Block& block : MatchingBlocks()) {
      if (i < block.a && j < block.b) codes.push_back({'r', i, block.a, j, block.b});
      else if (i < block.a) codes.push_back({'d', i, block.a, j, block.b});
      else if (j < block.b) codes.push_back({'i', i, block.a, j, block.b});
      i = block.a + block.size;
      j = block.b + block.size;
      if (block.size) codes.push_back({'e', block.a, i, block.b, j});
    }
    return codes;
  }

 private:
  Block LongestMatch(size_t aLow, size_t aHigh, size_t bLow, size_t bHigh) const {
    Block best{aLow, bLow, 0};
    std::map<size_t, size_t> runs;  // run length ending at b[j], for the previous a line
    for (size_t i = aLow; i < aHigh; ++i) {
      std::map<size_t, size_t> next;
      auto found = where_.find(a_[i]);
      if (found != where_.end()) {
        for (size_t j : found->second) {
          if (j < bLow) continue;
          if (j >= bHigh) break;
          auto before = j > 0 ? runs.find(j - 1) : runs.end();
          size_t k = next[j] = (before == runs.end() ? 0 : before->second) + 1;
          if (k > best.size) best = {i - k + 1, j - k + 1, k};
        }
      }
      runs = std::move(next);
    }
    while (best.a > aLow && best.b > bLow && a_[best.a - 1] == b_[best.b - 1])
      best = {best.a - 1, best.b - 1, best.size + 1};
    while (best.a + best.size < aHigh && best.b + best.size < bHigh &&
           a_[best.a + best.size] == b_[best.b + best.size])
      ++best.size;
    return best;
  }

  std::vector<Block> MatchingBlocks() const {
    std::vector<Block> blocks;
    std::vector<std::tuple<size_t, size_t, size_t, size_t>> queue = {{0, a_.size(), 0, b_.size()}};
    while (!queue.empty()) {
      auto [aLow, aHigh, bLow, bHigh] = queue.back();
      queue.pop_back();
      Block match = LongestMatch(aLow, aHigh, bLow, bHigh);
      if (!match.size) continue;
      blocks.push_back(match);
      if (aLow < match.a && bLow < match.b) queue.emplace_back(aLow, match.a, bLow, match.b);
      if (match.a + match.size < aHigh && match.b + match.size < bHigh)
        queue.emplace_back(match.a + match.size, aHigh, match.b + match.size, bHigh);
    }
    std::sort(blocks.begin(), blocks.end(), [](const Block& x, const Block& y) {
      return std::tie(x.a, x.b, x.size) < std::tie(y.a, y.b, y.size);
    });
    std::vector<Block> joined;
    for (const Block& block : blocks) {
      if (!joined.empty() && joined.back().a + joined.back().size == block.a &&
          joined.back().b + joined.back().size == block.b)
        joined.back().size += block.size;
      else
        joined.push_back(block);
    }
    joined.push_back({a_.size(), b_.size(), 0});
    return joined;
  }

  const Lines& a_;
  const Lines& b_;
  std::map<std::string, std::vector<size_t>> where_;
};

// The opcodes in hunks, each with up to CONTEXT equal lines around its changes.
std::vector<std::vector<Opcode>> Hunks(std::vector<Opcode> codes, size_t context) {
  if (codes.empty()) codes.push_back({'e', 0, 1, 0, 1});
  Opcode& first = codes.front();
  if (first.tag == 'e') {
    first.a1 = std::max(first.a1, first.a2 > context ? first.a2 - context : 0);
    first.b1 = std::max(first.b1, first.b2 > context ? first.b2 - context : 0);
  }
  Opcode& last = codes.back();
  if (last.tag == 'e') {
    last.a2 = std::min(last.a2, last.a1 + context);
    last.b2 = std::min(last.b2, last.b1 + context);
  }
  std::vector<std::vector<Opcode>> hunks;
  std::vector<Opcode> hunk;
  for (Opcode code : codes) {
    if (code.tag == 'e' && code.a2 - code.a1 > 2 * context) {
      hunk.push_back({'e', code.a1, std::min(code.a2, code.a1 + context), code.b1,
                      std::min(code.b2, code.b1 + context)});
      hunks.push_back(hunk);
      hunk.clear();
      code.a1 = std::max(code.a1, code.a2 - context);
      code.b1 = std::max(code.b1, code.b2 - context);
    }
    hunk.push_back(code);
  }
  if (!hunk.empty() && !(hunk.size() == 1 && hunk[0].tag == 'e')) hunks.push_back(hunk);
  return hunks;
}

std::string HunkRange(size_t start, size_t stop) {
  size_t length = stop - start;
  if (length == 1) return std::to_string(start + 1);
  return std::to_string(length ? start + 1 : start) + "," + std::to_string(length);
}

}  // namespace

// A unified diff of EXPECTED and ACTUAL with CONTEXT lines around each change.
Lines UnifiedDiff(const Lines& expected, const Lines& actual, size_t context) {
  Lines out;
  for (const std::vector<Opcode>& hunk : Hunks(Matcher(expected, actual).Opcodes(), context)) {
    if (out.empty()) out = {"--- expected", "+++ actual"};
    out.push_back("@@ -" + HunkRange(hunk.front().a1, hunk.back().a2) + " +" +
                  HunkRange(hunk.front().b1, hunk.back().b2) + " @@");
    for (const Opcode& code : hunk) {
      for (size_t i = code.a1; i < code.a2; ++i)
        out.push_back((code.tag == 'e' ? " " : "-") + expected[i]);
      if (code.tag == 'r' || code.tag == 'i')
        for (size_t j = code.b1; j < code.b2; ++j) out.push_back("+" + actual[j]);
    }
  }
  return out;
}

}  // namespace scenarios
