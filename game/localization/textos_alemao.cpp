/*
 * Supplies the German wording of the game: scenery names, breed names, interface texts and the
 * sentence about a finished run. The work is done in one override of Textos, which hands three
 * lists of key and text pairs to the filling functions and then assigns fraseTwitter. Readers such
 * as UITextsHelper and the shop display ask Textos for a key without naming this class. The other
 * five language tables carry the same keys, so a key added here belongs in them too.
 */
#include "game/localization/textos_alemao.h"

namespace game {

// The aliases only shorten the rows. Each row names an enum member beside its text, so a
// misspelled key stops the build and a reader can check a row without counting positions.
void TextosAlemao::PreencherTextos() {
  using C = ChaveTextos;
  using N = NomeCenarios;
  using A = CodigoAnimais;

  // The key does not always give the shown word: NATAL is labelled with the place, "Nordpol", as
  // it is in the other tables.
  PreencherCenarios({
      {N::BAIRRO, "Stadtviertel"},
      {N::PARQUE, "Park"},
      {N::HALLOWEEN, "Halloween"},
      {N::NATAL, "Nordpol"},
  });

  // The codes have gaps: AN010, AN017 to AN023 and AN026 get no name here, nor in the other
  // languages.
  PreencherRacas({
      {A::AN001, "Husky"},
      {A::AN002, "Beagle"},
      {A::AN003, "Corgi"},
      {A::AN004, "Akita"},
      {A::AN005, "Schäferhund"},
      {A::AN006, "Brazilian Terrier"},
      {A::AN007, "Perserkatze"},
      {A::AN008, "Siamkatze"},
      {A::AN009, "Sphynx-Katze"},
      {A::AN011, "Pixie-Bob Katze"},
      {A::AN012, "Savannah-Katze"},
      {A::AN013, "Russisch Blau"},
      {A::AN014, "Fennek"},
      {A::AN015, "Rotfuchs"},
      {A::AN016, "Polarfuchs"},
      {A::AN024, "Bernhardiner"},
      {A::AN025, "Mops"},
      {A::AN027, "Angora"},
      {A::AN028, "Karamellbrauner Straßenhund"},
  });

  // Texts are kept in normal case because UITextsHelper makes capitals for the labels that ask for
  // them. Marks such as [acao] are not words to translate; they are spelled alike in each table,
  // and only their place in the sentence may change.
  PreencherChaves({
      {C::SIM, "Ja"},
      {C::NAO, "Nein"},
      {C::CONFIRMA, "Bestätigen"},
      {C::CANCELA, "Abbrechen"},
      {C::AUDIO, "Audio"},
      {C::VIBRAR, "Vibrationen"},
      {C::NOTIFICACOES, "Mitteilungen"},
      {C::JOGAR_DE_NOVO, "Neues Spiel"},
      {C::CONTINUAR, "Weiter"},
      {C::PAUSAR, "Pausieren"},
      {C::PERSONAGENS, "Figuren"},
      {C::JOGAR, "Spielen"},
      {C::OPCOES, "Einstellungen"},
      {C::CREDITOS, "Credits"},
      {C::LOJA, "Geschäft"},
      {C::VOLTAR, "Zurück"},
      {C::SELECIONAR, "Auswählen"},
      {C::DESBLOQUEAR, "Freischalten"},
      {C::ADQUIRIR_MAIS, "Mehr bekommen"},
      {C::DISTANCIA, "Distanz"},
      {C::VOLTAR_P_MENU, "Zurück zum Menü"},
      {C::RECOMECAR, "Neu starten"},
      {C::JOGO_EM_PAUSA, "Pause"},
      {C::MOEDAS, "Münzen"},
      {C::MELHOR_DISTANCIA, "Beste Distanz"},
      {C::MOEDAS_COLETADAS, "Gesammelte Münzen"},
      {C::MOEDAS_GANHAS, "Erhaltene Münzen"},
      {C::VER_ANUNCIO, "Video ansehen"},
      {C::NOVO, "Neu"},
      {C::MOEDAS_TOTAIS, "Münzen insgesamt"},
      {C::CAES, "Hunde"},
      {C::GATOS, "Katzen"},
      {C::DESBLOQUEAR_ESPECIE, "Tierarten freischalten"},
      {C::ENTRAR_GOOGLE, "Mit Google anmelden"},
      {C::MSG_DESBLOQUEAR, "Bestätigen?"},
      {C::CONTINUAR_CORRENDO, "Weiter?"},
      {C::PULAR, "Überspringen"},
      {C::DESCONECTAR, "Verlassen"},
      {C::OSSOS, "Knochen"},
      {C::NOVELOS, "Wollknäuel"},
      {C::PF_AGUARDE, "Bitte warten..."},
      {C::TXT_COMPARTILHAR_JOGO,
       "Schau dir dieses Spiel mit Jungtieren an! Paw Bolt kostenlos herunterladen: "},
      {C::MOVIMENTAR, "Bewegen"},
      {C::NIVEIS, "Levels"},
      {C::NOVO_RECORDE, "Neuer Rekord"},
      {C::MAIS_JOGOS, "Mehr Spiele"},
      {C::ITENS_GRATIS, "Kostenlose Artikel"},
      {C::TXT_SEM_ADS, "Komm später"},
      {C::TXT_NOMEAR_ANIMAIS, "Gib-mir einen Namen?"},
      {C::SEM_NOME, "ohne Namen"},
      {C::FECHAR, "Verlassen"},
      {C::UVAS, "Traube"},
      {C::RAPOSAS, "Füchse"},
      {C::ACESSIBILIDADE, "Barrierefreiheit"},
      {C::MOVIMENTO_REDUZIDO, "Weniger Bewegung"},
      {C::ALTO_CONTRASTE, "Kontrastreiches HUD"},
      {C::TEXTO_AMPLIADO, "Größerer Text"},
      {C::TECLAS, "Tasten"},
      {C::VIRAR_ESQUERDA, "Nach links"},
      {C::VIRAR_DIREITA, "Nach rechts"},
      {C::PRESSIONE_TECLA, "Taste drücken … (Esc bricht ab)"},
      {C::RESTAURAR_PADROES, "Standard"},
      {C::TECLA_TROCADA, "Getauscht mit [acao]"},
      {C::TECLA_EM_USO, "Schon belegt: [acao]"},
  });

  // The two literals are joined into one string, so the space after "Seite" is what keeps that
  // word apart from [loja].
  fraseTwitter =
      "Ich bin gerade [distancia] Meter vor den Kindern im Spiel # PawBolt weggerannt, das ich auf der Seite "
      "[loja] heruntergeladen habe.";
}

}  // namespace game
