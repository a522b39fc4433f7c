/*
 * Changes the case of UTF-8 text one code point at a time: each is decoded, mapped through the C
 * library or an ASCII rule, and encoded again onto the end of the output. Upper and lower case
 * share one loop, and the process-wide locale is created on first use, a null one selecting the
 * ASCII rule.
 */
#include "game/localization/caixa_alta.h"

#include <wctype.h>

#include "engine/core/log.h"
#include "engine/render/text_utf8.h"

namespace game {
namespace {

// Made once for the whole process and never freed, like the C library's own locales.
locale_t LocaleUtf8() {
  // A failed creation is kept as null too, so the log line appears only once.
  static const locale_t locale = [] {
    locale_t l = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (!l) engine::Log::Line("locale C.UTF-8 indisponivel: caixa alta so para letras ASCII");
    return l;
  }();
  return locale;
}

void EscreverUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // É (U+00C9) becomes 0xC3 0x89: its upper bits, 3, go in the lead byte and its low six, 9, in
    // the second.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Appends `texto` with every character mapped to the other case; bytes that are no character pass
// unchanged.
void AcrescentarNaCaixa(std::string_view texto, locale_t locale, bool alta, std::string& out) {
  size_t pos = 0;
  while (pos < texto.size()) {
    const size_t inicio = pos;
    const char32_t c = engine::DecodeUtf8(texto, pos);
    // A genuine U+FFFD in the text also lands here; copying the source bytes preserves it as well
    // as malformed input.
    if (c == engine::kReplacementChar) {
      out.append(texto.substr(inicio, pos - inicio));
    } else if (locale) {
      const wint_t w = static_cast<wint_t>(c);
      EscreverUtf8(static_cast<char32_t>(alta ? towupper_l(w, locale) : towlower_l(w, locale)), out);
    } else if (alta) {
      EscreverUtf8(c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c, out);
    } else {
      EscreverUtf8(c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c, out);
    }
  }
}

}  // namespace

std::string ParaCaixaAlta(std::string_view texto) { return ParaCaixaAlta(texto, LocaleUtf8()); }

std::string ParaCaixaAlta(std::string_view texto, locale_t locale) {
  std::string out;
  out.reserve(texto.size());
  AcrescentarNaCaixa(texto, locale, true, out);
  return out;
}

void AcrescentarCaixaBaixa(std::string_view texto, std::string& out) {
  AcrescentarNaCaixa(texto, LocaleUtf8(), false, out);
}

}  // namespace game
