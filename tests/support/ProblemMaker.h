#pragma once

// Random problems of every kind the window can be given, and more, for the
// randomized tests: small levels, so that evaluating every plan stays quick.

#include "model/StockModel.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>

// The seed of the randomized tests: ZAPAS_SEED (a number, or "random"), or
// a fixed one.
inline uint64_t TestSeed() {
  if (const char *Text = std::getenv("ZAPAS_SEED")) {
    if (std::string(Text) == "random")
      return std::random_device{}();
    return std::strtoull(Text, nullptr, 10);
  }
  return 20240607;
}

// Sanitizers slow the searches several times over: the largest problems
// are kept smaller there.
#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
inline constexpr bool SanitizedBuild = true;
#else
inline constexpr bool SanitizedBuild = false;
#endif

class TRandomProblems {
public:
  explicit TRandomProblems(uint64_t Seed) : Random(Seed) {}

  enum class TSize {
    Small,     // levels up to 12, now and then 90 to 120 levels
    Blocks,    // a few levels, the largest 65 to 90: a row spans several
               // blocks of the fast search
    Middling,  // a few levels, the largest 20 to 70: rows and slices of
               // several ranges
    Thousands, // up to 12 levels, the largest in the thousands, where the
               // straightforward search is too slow
  };

  // Large: Blocks.
  TStockProblem Make(bool Large = false) { return Make(Large ? TSize::Blocks : TSize::Small); }

  TStockProblem Make(TSize Size) {
    TStockProblem P{};
    const int Kind = Pick(0, 9);
    int Levels = 0, Top = 0;
    switch (Size) {
    case TSize::Small:
      Levels = Kind == 9 ? Pick(-2, 3) : (Pick(0, 9) == 0 ? Pick(90, 120) : Pick(2, 8));
      Top = 12;
      break;
    case TSize::Blocks:
      Levels = Pick(2, 4);
      Top = Pick(65, 90);
      break;
    case TSize::Middling:
      Levels = Pick(2, 5);
      Top = Pick(20, 70);
      break;
    case TSize::Thousands:
      Levels = Pick(2, 12);
      Top = Pick(1200, SanitizedBuild ? 1500 : 2500);
      break;
    }
    P.LevelCount = Levels;
    const int Used = std::clamp(Levels, 0, MaxLevelCount);
    const bool Odd = Kind >= 5;
    for (int k = 0; k < Used; ++k)
      P.Level[k] = Odd ? Pick(-4, Top) : (Pick(0, 3) == 0 ? 2 * (k % 7) : Pick(0, Top));
    if (Size != TSize::Small)
      P.Level[Pick(0, Used - 1)] = Top;
    for (int t = 0; t < TitleCount; ++t) {
      const bool Silent = Pick(0, 7) == 0; // a title nobody asks for
      for (int k = 0; k < Used; ++k)
        P.Frequency[t][k] = Silent ? 0 : (Odd && Pick(0, 4) == 0 ? Pick(-5, 3) : Pick(0, 40));
      for (int u = 0; u < TitleCount; ++u)
        if (u != t)
          P.SwitchShare[t][u] = Share(Odd);
      P.PurchasePrice[t] = Price(Odd);
      P.SalePrice[t] = P.PurchasePrice[t] + Price(Odd);
      P.ReturnPrice[t] = Odd && Pick(0, 3) == 0 ? Price(Odd) : P.PurchasePrice[t] * Pick(0, 4) * 0.2;
    }
    if (Kind == 4) // identical titles: exact ties between plans
      for (int t = 1; t < TitleCount; ++t) {
        P.PurchasePrice[t] = P.PurchasePrice[0];
        P.SalePrice[t] = P.SalePrice[0];
        P.ReturnPrice[t] = P.ReturnPrice[0];
        for (int k = 0; k < MaxLevelCount; ++k)
          P.Frequency[t][k] = P.Frequency[0][k];
        for (int u = 0; u < TitleCount; ++u)
          P.SwitchShare[t][u] = P.SwitchShare[0][1];
      }
    if (Pick(0, 1))
      NormaliseFrequencies(P);
    if (Kind == 3) { // extreme magnitudes, some beyond what a plan can store
      const double Scale[] = {1e-300, 1e-160, 1e150, 1e300, 1e305, 1e307};
      const int t = Pick(0, 2);
      double &Field = Pick(0, 1) ? P.SalePrice[t] : P.Frequency[t][0];
      Field *= Scale[Pick(0, 5)];
    }
    return P;
  }

  int Pick(int Low, int High) { return std::uniform_int_distribution<int>(Low, High)(Random); }

private:
  // Tenths and halves make many exact ties; thirds make roundings.
  double Price(bool Odd) {
    switch (Pick(0, 3)) {
    case 0: return Pick(Odd ? -10 : 0, 20) * 0.1;
    case 1: return Pick(Odd ? -4 : 0, 6) * 0.5;
    case 2: return Pick(1, 30) / 3.0;
    default: return std::uniform_real_distribution<double>(Odd ? -1 : 0, 3)(Random);
    }
  }
  double Share(bool Odd) {
    switch (Pick(0, 3)) {
    case 0: return 0;
    case 1: return Pick(0, 10) * 0.1;
    default: return std::uniform_real_distribution<double>(Odd ? -0.5 : 0, Odd ? 2.5 : 1)(Random);
    }
  }
  std::mt19937_64 Random;
};
