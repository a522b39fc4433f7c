/*
 * Supplies the Portuguese wording of scenery, breeds, interface labels and the sentence about a
 * run. The override fills the Textos base with keyed lists and then stores the sentence in
 * fraseTwitter. The keys and the bracketed marks are Portuguese words too, but they are
 * identifiers shared by the six language tables. Rewording a text here is a local change, while
 * renaming a key or a mark touches the other tables as well.
 */
#include "game/localization/textos_portugues.h"

namespace game {

// Scenery, breeds and interface texts go in through separate calls, so a row placed in the wrong
// list would use a key of the wrong enum.
void TextosPortugues::PreencherTextos() {
  using C = ChaveTextos;
  using N = NomeCenarios;
  using A = CodigoAnimais;

  // The wording may differ from the key, as with NATAL and "Polo Norte", so do not derive the
  // shown name from the enum member.
  PreencherCenarios({
      {N::BAIRRO, "Bairro"},
      {N::PARQUE, "Parque"},
      {N::HALLOWEEN, "Halloween"},
      {N::NATAL, "Polo Norte"},
  });

  // A breed may go by a local name: AN006 is "Fox Paulistinha" here and "Brazilian Terrier" in
  // English. The code, not the name, identifies the animal across languages.
  PreencherRacas({
      {A::AN001, "Husky Siberiano"},
      {A::AN002, "Beagle"},
      {A::AN003, "Corgi"},
      {A::AN004, "Akita"},
      {A::AN005, "Pastor Alemão"},
      {A::AN006, "Fox Paulistinha"},
      {A::AN007, "Persa"},
      {A::AN008, "Siamês"},
      {A::AN009, "Sphynx"},
      {A::AN011, "Pixie bob"},
      {A::AN012, "Savannah"},
      {A::AN013, "Azul Russo"},
      {A::AN014, "Feneco"},
      {A::AN015, "Vermelha"},
      {A::AN016, "Do Ártico"},
      {A::AN024, "São Bernardo"},
      {A::AN025, "Pug"},
      {A::AN027, "Angorá"},
      {A::AN028, "Vira-latas caramelo"},
  });

  // CAES, GATOS and RAPOSAS name the species, while OSSOS, NOVELOS and UVAS name the collectible
  // that the shop sells for each of them. The shop picks the second group by animal type, so the
  // two groups must not be swapped.
  PreencherChaves({
      {C::SIM, "Sim"},
      {C::NAO, "Não"},
      {C::CONFIRMA, "Confirmar"},
      {C::CANCELA, "Cancelar"},
      {C::AUDIO, "Áudio"},
      {C::VIBRAR, "Vibrar"},
      {C::NOTIFICACOES, "Notificações"},
      {C::JOGAR_DE_NOVO, "Jogar de novo"},
      {C::CONTINUAR, "Continuar"},
      {C::PAUSAR, "Pausar"},
      {C::PERSONAGENS, "Personagens"},
      {C::JOGAR, "Jogar"},
      {C::OPCOES, "Opções"},
      {C::CREDITOS, "Créditos"},
      {C::LOJA, "Loja"},
      {C::VOLTAR, "Voltar"},
      {C::SELECIONAR, "Selecionar"},
      {C::DESBLOQUEAR, "Desbloquear"},
      {C::ADQUIRIR_MAIS, "Adquirir Mais"},
      {C::DISTANCIA, "Distância"},
      {C::VOLTAR_P_MENU, "Voltar ao Menu"},
      {C::RECOMECAR, "Recomeçar"},
      {C::JOGO_EM_PAUSA, "Jogo em Pausa"},
      {C::MOEDAS, "Moedas"},
      {C::MELHOR_DISTANCIA, "Melhor distância"},
      {C::MOEDAS_COLETADAS, "Moedas coletadas"},
      {C::MOEDAS_GANHAS, "Moedas recebidas"},
      {C::VER_ANUNCIO, "Assistir vídeo"},
      {C::NOVO, "Novo"},
      {C::MOEDAS_TOTAIS, "Moedas totais"},
      {C::CAES, "Cães"},
      {C::GATOS, "Gatos"},
      {C::DESBLOQUEAR_ESPECIE, "Desbloquear Espécie"},
      {C::ENTRAR_GOOGLE, "Entrar com o Google"},
      {C::MSG_DESBLOQUEAR, "Você confirma?"},
      {C::CONTINUAR_CORRENDO, "Continuar?"},
      {C::PULAR, "Pular"},
      {C::DESCONECTAR, "Desconectar"},
      {C::OSSOS, "Ossos"},
      {C::NOVELOS, "Novelos"},
      {C::PF_AGUARDE, "Por favor, aguarde..."},
      {C::TXT_COMPARTILHAR_JOGO, "Olha que divertido esse jogo com filhotinhos. Paw Bolt, baixe grátis: "},
      {C::MOVIMENTAR, "Movimentar"},
      {C::NIVEIS, "Níveis"},
      {C::NOVO_RECORDE, "Novo recorde"},
      {C::MAIS_JOGOS, "Mais jogos"},
      {C::ITENS_GRATIS, "Itens grátis"},
      {C::TXT_SEM_ADS, "Tente mais tarde"},
      {C::TXT_NOMEAR_ANIMAIS, "Me dê um nome?"},
      {C::SEM_NOME, "Sem nome"},
      {C::FECHAR, "Sair"},
      {C::UVAS, "Uvas"},
      {C::RAPOSAS, "Raposas"},
      {C::ACESSIBILIDADE, "Acessibilidade"},
      {C::MOVIMENTO_REDUZIDO, "Menos movimento"},
      {C::ALTO_CONTRASTE, "HUD em alto contraste"},
      {C::TEXTO_AMPLIADO, "Texto maior"},
      {C::TECLAS, "Teclas"},
      {C::VIRAR_ESQUERDA, "Virar à esquerda"},
      {C::VIRAR_DIREITA, "Virar à direita"},
      {C::PRESSIONE_TECLA, "Pressione uma tecla… (Esc cancela)"},
      {C::RESTAURAR_PADROES, "Padrões"},
      {C::TECLA_TROCADA, "Trocada com [acao]"},
      {C::TECLA_EM_USO, "Já usada por [acao]"},
  });

  // This is a plain assignment, so filling the table again replaces the sentence and does not add
  // to it.
  fraseTwitter = "Acabei de fugir [distancia] metros das crianças no #PawBolt que baixei na [loja]";
}

}  // namespace game
