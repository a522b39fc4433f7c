#pragma once
// Upper case for interface texts in every language the game shows: é→É, ç→Ç, ñ→Ñ, ü→Ü; letters
// without a capital (ß, CJK) stay as they are. The C library's Unicode case table under the
// "C.UTF-8" locale does the mapping; where that locale is missing, only ASCII letters change and
// one log line says so.

#include <locale.h>

#include <string>
#include <string_view>

namespace game {

std::string ParaCaixaAlta(std::string_view texto);
// The same under a given locale; a null one changes ASCII letters only.
std::string ParaCaixaAlta(std::string_view texto, locale_t locale);

}  // namespace game
