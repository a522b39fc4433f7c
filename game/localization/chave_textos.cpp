/*
 * Translates between a text key and its name through one table indexed by the key's integer value,
 * so the two lookups are inverses for every valid key.
 */
#include "game/localization/chave_textos.h"

#include <array>

namespace game {
namespace {

// Order must match ChaveTextos, since position is the key: "JOGAR" is entry 11. An extra name
// fails to compile, but a forgotten one still compiles, shifting those after it and leaving the
// last entry empty.
constexpr std::array<std::string_view, static_cast<size_t>(ChaveTextos::_ultimaChave)> kNomes = {
    "SIM",
    "NAO",
    "CONFIRMA",
    "CANCELA",
    "AUDIO",
    "VIBRAR",
    "NOTIFICACOES",
    "JOGAR_DE_NOVO",
    "CONTINUAR",
    "PAUSAR",
    "PERSONAGENS",
    "JOGAR",
    "OPCOES",
    "CREDITOS",
    "LOJA",
    "VOLTAR",
    "SELECIONAR",
    "DESBLOQUEAR",
    "ADQUIRIR_MAIS",
    "DISTANCIA",
    "VOLTAR_P_MENU",
    "RECOMECAR",
    "JOGO_EM_PAUSA",
    "MOEDAS",
    "MELHOR_DISTANCIA",
    "MOEDAS_COLETADAS",
    "MOEDAS_GANHAS",
    "VER_ANUNCIO",
    "NOVO",
    "MOEDAS_TOTAIS",
    "CAES",
    "GATOS",
    "DESBLOQUEAR_ESPECIE",
    "ENTRAR_GOOGLE",
    "MSG_DESBLOQUEAR",
    "CONTINUAR_CORRENDO",
    "PULAR",
    "DESCONECTAR",
    "OSSOS",
    "NOVELOS",
    "PF_AGUARDE",
    "TXT_COMPARTILHAR_JOGO",
    "MOVIMENTAR",
    "NIVEIS",
    "NOVO_RECORDE",
    "MAIS_JOGOS",
    "ITENS_GRATIS",
    "TXT_SEM_ADS",
    "TXT_NOMEAR_ANIMAIS",
    "SEM_NOME",
    "FECHAR",
    "UVAS",
    "RAPOSAS",
    "ACESSIBILIDADE",
    "MOVIMENTO_REDUZIDO",
    "ALTO_CONTRASTE",
    "TEXTO_AMPLIADO",
    "TECLAS",
    "VIRAR_ESQUERDA",
    "VIRAR_DIREITA",
    "PRESSIONE_TECLA",
    "RESTAURAR_PADROES",
    "TECLA_TROCADA",
    "TECLA_EM_USO",
};

}  // namespace

std::string_view NomeDaChave(ChaveTextos chave) {
  // The cast turns a negative value into a huge one, so the single comparison below rejects both
  // ends.
  const auto i = static_cast<size_t>(chave);
  return i < kNomes.size() ? kNomes[i] : std::string_view();
}

bool ChavePorNome(std::string_view nome, ChaveTextos& chave) {
  for (size_t i = 0; i < kNomes.size(); ++i)
    if (kNomes[i] == nome) {
      chave = static_cast<ChaveTextos>(i);
      return true;
    }
  // `chave` still holds the caller's value here.
  return false;
}

}  // namespace game
