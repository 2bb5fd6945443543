#include "core/Texts.h"

#include <atomic>
#include <vector>

namespace {

std::atomic<TTextTranslator> Translator{nullptr};

} // namespace

std::string TranslatedText(const char *Context, const char *Source) {
  if (const TTextTranslator Translate = Translator.load(std::memory_order_acquire)) {
    std::string Text = Translate(Context, Source);
    if (!Text.empty())
      return Text;
  }
  return Source;
}

void SetTextTranslator(TTextTranslator Translate) { Translator.store(Translate, std::memory_order_release); }

std::string FillText(std::string_view Pattern, std::initializer_list<std::string_view> Args) {
  const std::vector<std::string_view> Texts(Args);
  std::string Out;
  Out.reserve(Pattern.size());
  for (size_t i = 0; i < Pattern.size(); ++i) {
    if (Pattern[i] == '%' && i + 1 < Pattern.size() && Pattern[i + 1] >= '1' && Pattern[i + 1] <= '9') {
      const size_t Arg = size_t(Pattern[i + 1] - '1');
      if (Arg < Texts.size()) {
        Out += Texts[Arg];
        ++i;
        continue;
      }
    }
    Out += Pattern[i];
  }
  return Out;
}

std::string ByteSizeText(int64_t Bytes) {
  constexpr int64_t Kilo = 1024, Mega = Kilo * 1024, Giga = Mega * 1024;
  if (Bytes != 0 && Bytes % Giga == 0)
    return FillText(ZAPAS_TEXT("ByteSize", "%1 ГБ"), {std::to_string(Bytes / Giga)});
  if (Bytes != 0 && Bytes % Mega == 0)
    return FillText(ZAPAS_TEXT("ByteSize", "%1 МБ"), {std::to_string(Bytes / Mega)});
  if (Bytes != 0 && Bytes % Kilo == 0)
    return FillText(ZAPAS_TEXT("ByteSize", "%1 КБ"), {std::to_string(Bytes / Kilo)});
  return FillText(ZAPAS_TEXT("ByteSize", "%1 Б"), {std::to_string(Bytes)});
}
