/*
 * Supplies the English wording of scenery, breeds, interface labels and the sentence about a run.
 * The override gives Textos three lists, each with its own kind of key, and then assigns
 * fraseTwitter. From there a text travels by key: ObterTexto returns it, and the reader decides
 * about capitals or about joining it to a number. The rows should therefore hold plain wording,
 * without formatting meant for one screen.
 */
#include "game/localization/textos_ingles.h"

namespace game {

// The aliases are local to this function, so their short names do not spread to other code.
void TextosIngles::PreencherTextos() {
  using C = ChaveTextos;
  using N = NomeCenarios;
  using A = CodigoAnimais;

  // These rows name the sceneries only; a new scenery needs a NomeCenarios member and a row in
  // each language table.
  PreencherCenarios({
      {N::BAIRRO, "Neighborhood"},
      {N::PARQUE, "Park"},
      {N::HALLOWEEN, "Halloween"},
      {N::NATAL, "North Pole"},
  });

  // Breed names are keyed by animal code, and the numbers skip AN010, AN017 to AN023 and AN026. Go
  // by the code and not by the row count: AN011 is the tenth row.
  PreencherRacas({
      {A::AN001, "Siberian Husky"},
      {A::AN002, "Beagle"},
      {A::AN003, "Corgi"},
      {A::AN004, "Akita"},
      {A::AN005, "German Shepherd"},
      {A::AN006, "Brazilian Terrier"},
      {A::AN007, "Persian"},
      {A::AN008, "Siamese"},
      {A::AN009, "Sphynx"},
      {A::AN011, "Pixie-bob"},
      {A::AN012, "Savannah"},
      {A::AN013, "Russian Blue"},
      {A::AN014, "Fennec"},
      {A::AN015, "Red"},
      {A::AN016, "Arctic"},
      {A::AN024, "St. Bernard"},
      {A::AN025, "Pug"},
      {A::AN027, "Turkish Angora"},
      {A::AN028, "Caramel Mutt Dog"},
  });

  // The key-binding messages carry [acao] where the name of an action belongs: with "Steer left"
  // put in its place, TECLA_TROCADA reads "Swapped with Steer left". The action names should
  // therefore fit inside a sentence as well as stand alone as labels.
  PreencherChaves({
      {C::SIM, "Yes"},
      {C::NAO, "No"},
      {C::CONFIRMA, "Confirm"},
      {C::CANCELA, "Cancel"},
      {C::AUDIO, "Audio"},
      {C::VIBRAR, "Vibrate"},
      {C::NOTIFICACOES, "Notifications"},
      {C::JOGAR_DE_NOVO, "Play Again"},
      {C::CONTINUAR, "Continue"},
      {C::PAUSAR, "Pause"},
      {C::PERSONAGENS, "Characters"},
      {C::JOGAR, "Play"},
      {C::OPCOES, "Options"},
      {C::CREDITOS, "Credits"},
      {C::LOJA, "Store"},
      {C::VOLTAR, "Back"},
      {C::SELECIONAR, "Select"},
      {C::DESBLOQUEAR, "Unlock"},
      {C::ADQUIRIR_MAIS, "Get More"},
      {C::DISTANCIA, "Distance"},
      {C::VOLTAR_P_MENU, "Back to Menu"},
      {C::RECOMECAR, "Restart"},
      {C::JOGO_EM_PAUSA, "Game Paused"},
      {C::MOEDAS, "Coins"},
      {C::MELHOR_DISTANCIA, "Best distance"},
      {C::MOEDAS_COLETADAS, "Coins collected"},
      {C::MOEDAS_GANHAS, "Coins received"},
      {C::VER_ANUNCIO, "Watch Ads"},
      {C::NOVO, "New"},
      {C::MOEDAS_TOTAIS, "Total coins"},
      {C::CAES, "Dogs"},
      {C::GATOS, "Cats"},
      {C::DESBLOQUEAR_ESPECIE, "Unlock Species"},
      {C::ENTRAR_GOOGLE, "Sign in with Google"},
      {C::MSG_DESBLOQUEAR, "Do you confirm?"},
      {C::CONTINUAR_CORRENDO, "Continue?"},
      {C::PULAR, "Jump"},
      {C::DESCONECTAR, "Logout"},
      {C::OSSOS, "Bones"},
      {C::NOVELOS, "Balls of wool"},
      {C::PF_AGUARDE, "Please, wait..."},
      {C::TXT_COMPARTILHAR_JOGO,
       "Check this game out! It has cute puppies and kittens. Paw Bolt, download free: "},
      {C::MOVIMENTAR, "Move"},
      {C::NIVEIS, "Levels"},
      {C::NOVO_RECORDE, "New record"},
      {C::MAIS_JOGOS, "More games"},
      {C::ITENS_GRATIS, "Free items"},
      {C::TXT_SEM_ADS, "Come later"},
      {C::TXT_NOMEAR_ANIMAIS, "Give me a name?"},
      {C::SEM_NOME, "Unnamed"},
      {C::FECHAR, "Quit"},
      {C::UVAS, "Grapes"},
      {C::RAPOSAS, "Foxes"},
      {C::ACESSIBILIDADE, "Accessibility"},
      {C::MOVIMENTO_REDUZIDO, "Reduced motion"},
      {C::ALTO_CONTRASTE, "High-contrast HUD"},
      {C::TEXTO_AMPLIADO, "Larger text"},
      {C::TECLAS, "Keys"},
      {C::VIRAR_ESQUERDA, "Steer left"},
      {C::VIRAR_DIREITA, "Steer right"},
      {C::PRESSIONE_TECLA, "Press a key… (Esc cancels)"},
      {C::RESTAURAR_PADROES, "Defaults"},
      {C::TECLA_TROCADA, "Swapped with [acao]"},
      {C::TECLA_EM_USO, "Already used by [acao]"},
  });

  // The unit is part of the sentence, so [distancia] has to receive the bare number: 350 gives
  // "escaped 350 meters", while "350 m" would name the unit twice.
  fraseTwitter = "I've just escaped [distancia] meters from the kids in #PawBolt I got on the [loja]";
}

}  // namespace game
