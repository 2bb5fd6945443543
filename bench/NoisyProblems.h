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
  TStockProblem P{};
  P.LevelCount = S.Levels;
  TBenchRandom Random(Seed * 7919u + static_cast<uint32_t>(Set));
  for (int k = 0; k < S.Levels; ++k) {
    P.Level[k] = static_cast<int32_t>(static_cast<int64_t>(S.Top) * k / (S.Levels - 1));
    for (int t = 0; t < TitleCount; ++t)
      P.Frequency[t][k] = Random.Below(41);
  }
  for (int t = 0; t < TitleCount; ++t) {
    P.PurchasePrice[t] = (1 + Random.Below(20)) * 0.1;
    P.SalePrice[t] = P.PurchasePrice[t] + (1 + Random.Below(20)) * 0.1;
    P.ReturnPrice[t] = P.PurchasePrice[t] * Random.Below(5) * 0.2;
    for (int u = 0; u < TitleCount; ++u)
      if (u != t)
        P.SwitchShare[t][u] = Random.Below(501) * 0.001;
  }
  NormaliseFrequencies(P);
  return P;
}

// The count of the improvements and a hash of every plan and outcome
// reported, in order: each plan as two 64-bit words and each double of its
// outcome as its bits, mixed word by word (FNV-1a's step on whole words).
class TSearchDigest {
public:
  void Add(const TOrderPlan &Plan, const TPlanOutcome &Outcome) {
    ++Count;
    Mix(static_cast<uint64_t>(static_cast<uint32_t>(Plan.Stock[0])) << 32 | static_cast<uint32_t>(Plan.Stock[1]));
    Mix(static_cast<uint32_t>(Plan.Stock[2]));
    const double *Fields[] = {Outcome.Sold, Outcome.Leftover, Outcome.Shortage, Outcome.Extra, Outcome.Profit};
    for (const double *Field : Fields)
      for (int t = 0; t < TitleCount; ++t)
        Mix(Bits(Field[t]));
    Mix(Bits(Outcome.Total));
  }
  uint64_t Count = 0;
  uint64_t Hash = 14695981039346656037u;

private:
  static uint64_t Bits(double Value) {
    uint64_t Word;
    std::memcpy(&Word, &Value, sizeof Word);
    return Word;
  }
  void Mix(uint64_t Word) { Hash = (Hash ^ Word) * 1099511628211u; }
};

struct TNoisyDigest {
  uint64_t Count, Hash;
};
// NoisyDigests[Set][Seed - 1], as the search found them before its bounds
// split the total by title, and as it finds them now.
inline constexpr TNoisyDigest NoisyDigests[NoisySetCount][NoisyProblemsPerSet] = {
    {
        {45964, 0x1ad6fce7789da9a3u},   {303633, 0x7bbe73cba7b12793u},  {863290, 0x4c272299230e2759u},
        {44620, 0x455589591c31643bu},   {3646694, 0x91d9a99034c01ac3u}, {3507734, 0x256a7faf55c9a86du},
        {743551, 0x2e96f0901188480eu},  {3534291, 0xbdab146810dcd1ccu}, {405165, 0x350a6969dfce602eu},
        {31524, 0x35a3b2b247a03ee0u},   {1031389, 0x3fea9864541b0361u}, {528155, 0xbd5d0a6a65a7d523u},
        {5369733, 0x6905e0fb83d238f9u}, {1667635, 0xc3de2389b5d5bfbcu}, {973424, 0x38f88423d880c6beu},
        {4000637, 0xad45d89c40eecb95u}, {25506, 0x24ed5a7b566f7528u},   {124650, 0x04616bd4c8f89b43u},
        {698731, 0xd8ba8a7d3ab90876u},  {124876, 0x1643c57ab86a56f0u},  {44612, 0x537c6fd84f095793u},
        {376622, 0xfed3ce8a9d40251du},  {104334, 0x883b948d90761480u},  {1429867, 0x731624bbe7c1a79du},
        {126981, 0xa4596e21950dbe1eu},  {68589, 0x81d9a6f9c34941f1u},   {2084319, 0x33a6567ca2a45226u},
        {133461, 0x9c6a460819de5d05u},  {4837435, 0xcd60ebf66c3ad1ceu}, {2264782, 0x920386274a3e327au},
    },
    {
        {3269459, 0xd583b545e65667a1u}, {1405514, 0xdf55ba6e36813b16u}, {495465, 0x298c5f4d90c1d5a1u},
        {9688007, 0x1712eae83b701ba5u}, {4506472, 0xfd9d5b121bcc761du}, {437973, 0x5320c42d3f7c733bu},
        {104274, 0x670cbdf9e2ce79b2u},  {1260191, 0x084296500fd733a7u}, {889453, 0xf7e98c1ac2986440u},
        {507782, 0x908ad7b074198befu},  {1897663, 0x1662ada4cc860e41u}, {1011320, 0x29b77b32384d7670u},
        {751709, 0xfbd0cbbcc096a44cu},  {1311602, 0xd774a350ff70b2a9u}, {495510, 0x507d5c354153600cu},
        {1372716, 0xeb26f5f0ba04a328u}, {92212, 0x1e2d124ad75c5941u},   {848064, 0x39131d47da0899c9u},
        {5975964, 0x5625f7729807321au}, {169090, 0x3be0f47b4f004f76u},  {267696, 0x098dc06b4c618ab1u},
        {194226, 0x036a0b4fe1b00aacu},  {780962, 0xb0528f16194f2402u},  {1124093, 0xfa3dab451c4efdc7u},
        {2654971, 0xfeffafdfed1ba8ceu}, {1287368, 0x97a3fd4d9a9de253u}, {8203134, 0x738533eb80356edeu},
        {901077, 0x0d3523bd63c27733u},  {452460, 0xa35d4793cceb9b6eu},  {583128, 0x7834cad0b9d3a787u},
    },
};
