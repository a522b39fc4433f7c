#pragma once
// Upper and lower case for interface texts in every language the game shows: é→É, ç→Ç, ñ→Ñ, ü→Ü
// and back; letters without a case partner (ß's capital, CJK) stay as they are. The C library's Unicode case
// table under the "C.UTF-8" locale does the mapping; where that locale is missing, only ASCII letters change
// and one log line says so.

#include <locale.h>

#include <string>
#include <string_view>

namespace game {

std::string ParaCaixaAlta(std::string_view texto);
// The same under a given locale; a null one changes ASCII letters only.
std::string ParaCaixaAlta(std::string_view texto, locale_t locale);
// Appends the text in lower case to `out` (Bones → bones; an offer's caption is built in place).
void AcrescentarCaixaBaixa(std::string_view texto, std::string& out);

}  // namespace game
