#pragma once
// The keys of the interface texts. Screen layouts name them by value, so the values never change;
// `_ultimaChave` is the size of every text table.

#include <string_view>

namespace game {

enum class ChaveTextos : int {
  SIM = 0,
  NAO = 1,
  CONFIRMA = 2,
  CANCELA = 3,
  AUDIO = 4,
  VIBRAR = 5,
  NOTIFICACOES = 6,
  JOGAR_DE_NOVO = 7,
  CONTINUAR = 8,
  PAUSAR = 9,
  PERSONAGENS = 10,
  JOGAR = 11,
  OPCOES = 12,
  CREDITOS = 13,
  LOJA = 14,
  VOLTAR = 15,
  SELECIONAR = 16,
  DESBLOQUEAR = 17,
  ADQUIRIR_MAIS = 18,
  DISTANCIA = 19,
  VOLTAR_P_MENU = 20,
  RECOMECAR = 21,
  JOGO_EM_PAUSA = 22,
  MOEDAS = 23,
  MELHOR_DISTANCIA = 24,
  MOEDAS_COLETADAS = 25,
  MOEDAS_GANHAS = 26,
  VER_ANUNCIO = 27,
  NOVO = 28,
  MOEDAS_TOTAIS = 29,
  CAES = 30,
  GATOS = 31,
  DESBLOQUEAR_ESPECIE = 32,
  ENTRAR_GOOGLE = 33,
  MSG_DESBLOQUEAR = 34,
  CONTINUAR_CORRENDO = 35,
  PULAR = 36,
  DESCONECTAR = 37,
  OSSOS = 38,
  NOVELOS = 39,
  PF_AGUARDE = 40,
  TXT_COMPARTILHAR_JOGO = 41,
  MOVIMENTAR = 42,
  NIVEIS = 43,
  NOVO_RECORDE = 44,
  MAIS_JOGOS = 45,
  ITENS_GRATIS = 46,
  TXT_SEM_ADS = 47,
  TXT_NOMEAR_ANIMAIS = 48,
  SEM_NOME = 49,
  FECHAR = 50,
  UVAS = 51,
  RAPOSAS = 52,
  ACESSIBILIDADE = 53,
  MOVIMENTO_REDUZIDO = 54,
  ALTO_CONTRASTE = 55,
  TEXTO_AMPLIADO = 56,
  // the keys panel
  TECLAS = 57,
  VIRAR_ESQUERDA = 58,
  VIRAR_DIREITA = 59,
  PRESSIONE_TECLA = 60,
  RESTAURAR_PADROES = 61,
  TECLA_TROCADA = 62,
  TECLA_EM_USO = 63,
  _ultimaChave = 64
};

// The key's own name ("JOGAR"), for logs and the automation driver; "" for values outside the keys.
std::string_view NomeDaChave(ChaveTextos chave);
// The key with that exact name; false when none has it.
bool ChavePorNome(std::string_view nome, ChaveTextos& chave);

}  // namespace game
