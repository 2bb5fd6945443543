#pragma once

// The problems of noisy demand that the search's benchmarks keep: levels
// spread evenly from 0 to the largest, frequencies drawn from 0..40 (as a
// short sales record gives them), prices in tenths (purchase 0.1..2.0, sale
// the purchase plus 0.1..2.0, hand-back the purchase times 0, 0.2, .., 0.8),
// shares from 0 to 0.5. Two sets of 30, each problem the seed of its draw:
// 60 levels up to 20,000 and 30 levels up to 65,535. With each problem the
// digest of its whole sequence of improvements, which the benchmark and a
// test (BoundedSearchTest.cpp) check the search against.

#include "bench/BenchProblems.h"
#include "model/StockProblem.h"

#include <cstdint>
#include <cstring>

struct TNoisySet {
  const char *Name;
  int Levels;
  int32_t Top;
};
inline constexpr TNoisySet NoisySets[] = {{"60x20000", 60, 20000}, {"30x65535", 30, 65535}};
inline constexpr int NoisySetCount = 2;
inline constexpr uint32_t NoisyProblemsPerSet = 30;

// Problem Seed (1 to NoisyProblemsPerSet) of set Set.
inline TStockProblem NoisyProblem(int Set, uint32_t Seed) {
  const TNoisySet &S = NoisySets[Set];
  // Shares of at most 0.5.
  return RandomSpread(S.Levels, S.Top, Seed * 7919u + static_cast<uint32_t>(Set), 500);
}

// The count of the improvements and a hash of every plan and outcome
// reported, in order: each plan as two 64-bit words and each double of its
// outcome as its bits, 17 words, mixed by FNV-1a's step on whole words in
// four lanes (word i of an improvement into lane i mod 4), so that the
// handler costs the search little; the lanes are joined at the end.
class TSearchDigest {
public:
  void Add(const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
    ++Count;
    uint64_t Words[17];
    Words[0] = static_cast<uint64_t>(static_cast<uint32_t>(Plan.Stock[0])) << 32 | static_cast<uint32_t>(Plan.Stock[1]);
    Words[1] = static_cast<uint32_t>(Plan.Stock[2]);
    std::memcpy(Words + 2, Outcome.Sold, sizeof(double) * TitleCount);
    std::memcpy(Words + 5, Outcome.Leftover, sizeof(double) * TitleCount);
    std::memcpy(Words + 8, Outcome.Shortage, sizeof(double) * TitleCount);
    std::memcpy(Words + 11, Outcome.Extra, sizeof(double) * TitleCount);
    std::memcpy(Words + 14, Outcome.Profit, sizeof(double) * TitleCount);
    std::memcpy(Words + 16, &Outcome.Total, sizeof(double));
    for (int i = 0; i < 17; ++i)
      Lane[i % 4] = (Lane[i % 4] ^ Words[i]) * 1099511628211u;
  }
  uint64_t Hash() const {
    uint64_t Result = 14695981039346656037u;
    for (const uint64_t L : Lane)
      Result = (Result ^ L) * 1099511628211u;
    return Result;
  }
  uint64_t Count = 0;

private:
  uint64_t Lane[4] = {14695981039346656037u, 1, 2, 3};
};

struct TNoisyDigest {
  uint64_t Count, Hash;
};
// NoisyDigests[Set][Seed - 1], as the search found them before its bounds
// split the total by title, and as it finds them now.
inline constexpr TNoisyDigest NoisyDigests[NoisySetCount][NoisyProblemsPerSet] = {
    {
        {45964, 0x3ddc4c18802e7a2au},   {303633, 0x6fdefa85c534124fu},  {863290, 0x02591d915ebebc0cu},
        {44620, 0xd112fc1c699cc8a7u},   {3646694, 0x4a53309f7e924f5cu}, {3507734, 0x0504c6e7dca68b98u},
        {743551, 0xe6fdb8311c00bc06u},  {3534291, 0x218881f4c3812b6bu}, {405165, 0xc50f03c537ac0134u},
        {31524, 0xac23a526157ef395u},   {1031389, 0xf7f0b4e3545a2fdeu}, {528155, 0x76fb2bf45c6eb0dau},
        {5369733, 0x9ffa6a5f3c13def9u}, {1667635, 0xe4c21557db0de93au}, {973424, 0x1b2bb61b310023d0u},
        {4000637, 0xf52aea44e99d4db2u}, {25506, 0xa113cb7b854aecceu},   {124650, 0x55d998c9613e6145u},
        {698731, 0xac2879ba895973f3u},  {124876, 0x1670797b1aa811a4u},  {44612, 0x6fe806a6f44179cbu},
        {376622, 0xb5ba8ebee2248f94u},  {104334, 0xde274a8629a52568u},  {1429867, 0xe455def04b9f4c81u},
        {126981, 0x460e78755d8d919au},  {68589, 0xa3e20ef25f1b1cc7u},   {2084319, 0x9d7c7578ede729d1u},
        {133461, 0x94605cde3903b0aeu},  {4837435, 0xfdc5577d00ee5041u}, {2264782, 0x7577c6488215aa99u},
    },
    {
        {3269459, 0x3c189700e34a1f81u}, {1405514, 0xf053a4fb65d8a04bu}, {495465, 0x0d4f71e1acfafcb7u},
        {9688007, 0x4c6a2479b261f555u}, {4506472, 0x00190afc5dcd3981u}, {437973, 0x01b84dd0e6d9b1d5u},
        {104274, 0x71c09de964a2c826u},  {1260191, 0x114c2f8377f5cafeu}, {889453, 0x349ac8af640fbcf8u},
        {507782, 0xae6624f7f45c2007u},  {1897663, 0x093e3cf249d30e67u}, {1011320, 0xf2495864b7aae449u},
        {751709, 0x57418077b3c4e24au},  {1311602, 0xb00d5c8ce66e89d0u}, {495510, 0x7d1f1ae1fdc60cf5u},
        {1372716, 0xd0016f4d6175922du}, {92212, 0x425cccb91dc53a94u},   {848064, 0x478d328ca0dec616u},
        {5975964, 0xca9c1f7b84fd16cbu}, {169090, 0x5d3e6a511da76290u},  {267696, 0xa9a6c4503f4e772eu},
        {194226, 0xb230cde81d8ccd43u},  {780962, 0x76c069d8c9724084u},  {1124093, 0x5dcccc2ba8ed655cu},
        {2654971, 0xdd77eb5bdac72c3cu}, {1287368, 0x284e7c5fbc16a6afu}, {8203134, 0xaf8276710edf1bcbu},
        {901077, 0xc2014424164e60abu},  {452460, 0x36c0c1949710078cu},  {583128, 0x6257c6586f3cbb20u},
    },
};
