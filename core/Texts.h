#pragma once

// The texts a person reads that the layers without Qt write (core, the
// model, cases/): the Russian source, in the language a Qt layer put into
// effect. The Qt layer that owns the translations (document/Translations.h)
// sets the translator; until it does, each text is its source.
//
//   ZAPAS_TEXT("NumericCase", "нужен объект JSON")
//       -> "нужен объект JSON"; in English "a JSON object is needed"
//   TranslatedText("DemandHistory", SalesDayErrorPattern)
//       -> the same for a text marked elsewhere (ZAPAS_MODEL_TEXT)
//   FillText("%1: нужно %2 числа, а не %3", {"purchase", "3", "2"})
//       -> "purchase: нужно 3 числа, а не 2"
//   FillText("%2 из %1", {"a%2", "b"})     -> "b из a%2" (what fills a mark is not read again)
//   FillText("%1 и %3", {"a"})             -> "a и %3"   (a mark without its text stays)

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

// A text marked for Qt's lupdate under Context and translated at once.
#define ZAPAS_TEXT(Context, Source) TranslatedText(Context, Source)
// A text marked for Qt's lupdate under Context, kept as its source (for a
// constant), and translated where it is shown (TranslatedText).
#define ZAPAS_MODEL_TEXT(Context, Source) Source

// Source, a text of Context, in the language in effect: the translator's
// text, or Source where there is none (or no translation of it). Safe from
// any thread.
std::string TranslatedText(const char *Context, const char *Source);

// The translation of Source under Context, empty where there is none.
using TTextTranslator = std::string (*)(const char *Context, const char *Source);
// Sets the translator (nullptr: the sources again). Before the threads
// that write texts start, or while none writes one.
void SetTextTranslator(TTextTranslator Translator);

// Pattern with %1 .. %9 replaced by Args in their order, in one pass.
std::string FillText(std::string_view Pattern, std::initializer_list<std::string_view> Args);

// A size in bytes as the messages give it: in the largest unit of 1024
// bytes that holds it whole (binary units, with the words of the language
// in effect), in bytes when none does.
//   4 * 1024 * 1024  -> "4 МБ"       (English: "4 MB")
//   64 * 1024 * 1024 -> "64 МБ"
//   3 * 1024 * 1024  -> "3 МБ"
//   1024 * 1024 * 1024 -> "1 ГБ"     (English: "1 GB")
//   65536            -> "64 КБ"      (English: "64 KB")
//   1536 * 1024      -> "1536 КБ"    (not whole in МБ)
//   1000             -> "1000 Б"     (English: "1000 B")
//   0                -> "0 Б"
std::string ByteSizeText(int64_t Bytes);
