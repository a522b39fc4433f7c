/*
 * Supplies the French wording of scenery, breeds, interface labels and the sentence about a run.
 * One override fills the Textos base with three keyed lists and one separate string. Text is then
 * read back by key, either by a label on a screen or by the automation command "get text", which
 * returns the stored wording before any capitals are applied. That command is a quick way to check
 * a changed row.
 */
#include "game/localization/textos_frances.h"

namespace game {

// The function takes no input and has no branches, so each call supplies the same French texts.
void TextosFrances::PreencherTextos() {
  using C = ChaveTextos;
  using N = NomeCenarios;
  using A = CodigoAnimais;

  // The four scenery keys are the same in each language; only the words on the right belong to
  // French.
  PreencherCenarios({
      {N::BAIRRO, "Quartier"},
      {N::PARQUE, "Parc"},
      {N::HALLOWEEN, "Halloween"},
      {N::NATAL, "Pôle Nord"},
  });

  // Some names are only the adjective, such as "Roux" and "Polaire" for the foxes AN015 and AN016,
  // so they rely on the species being clear from where they are shown.
  PreencherRacas({
      {A::AN001, "Husky"},
      {A::AN002, "Beagle"},
      {A::AN003, "Corgi"},
      {A::AN004, "Akita"},
      {A::AN005, "Berger Allemand"},
      {A::AN006, "Terrier Brésilien"},
      {A::AN007, "Persan"},
      {A::AN008, "Siamois"},
      {A::AN009, "Sphynx"},
      {A::AN011, "Pixie-bob"},
      {A::AN012, "Savannah"},
      {A::AN013, "Bleu Russe"},
      {A::AN014, "Fennec"},
      {A::AN015, "Roux"},
      {A::AN016, "Polaire"},
      {A::AN024, "Saint-Bernard"},
      {A::AN025, "Carlin"},
      {A::AN027, "Angora"},
      {A::AN028, "Chien couleur caramel"},
  });

  // With French active, "get text JOGAR" answers "Jouer". The text of PRESSIONE_TECLA names the
  // cancelling key as "Échap", the French name for Esc, so it has to be changed by hand if another
  // key is to cancel. TXT_COMPARTILHAR_JOGO ends in a colon and a space, which sets off whatever
  // is added after it.
  PreencherChaves({
      {C::SIM, "Oui"},
      {C::NAO, "Non"},
      {C::CONFIRMA, "Confirmer"},
      {C::CANCELA, "Annuler"},
      {C::AUDIO, "Audio"},
      {C::VIBRAR, "Vibrer"},
      {C::NOTIFICACOES, "Notifications"},
      {C::JOGAR_DE_NOVO, "Jouer de nouveau"},
      {C::CONTINUAR, "Continuer"},
      {C::PAUSAR, "Mettre en pause"},
      {C::PERSONAGENS, "Personnages"},
      {C::JOGAR, "Jouer"},
      {C::OPCOES, "Options"},
      {C::CREDITOS, "Générique"},
      {C::LOJA, "Magasin"},
      {C::VOLTAR, "Retour"},
      {C::SELECIONAR, "Sélectionner"},
      {C::DESBLOQUEAR, "Débloquer"},
      {C::ADQUIRIR_MAIS, "Acquérir plus"},
      {C::DISTANCIA, "Distance"},
      {C::VOLTAR_P_MENU, "Retour au menu"},
      {C::RECOMECAR, "Recommencer"},
      {C::JOGO_EM_PAUSA, "Jeu en pause"},
      {C::MOEDAS, "Pièces"},
      {C::MELHOR_DISTANCIA, "Meilleure distance"},
      {C::MOEDAS_COLETADAS, "Pièces collectées"},
      {C::MOEDAS_GANHAS, "Pièces reçues"},
      {C::VER_ANUNCIO, "Regarder la vidéo"},
      {C::NOVO, "Nouveau"},
      {C::MOEDAS_TOTAIS, "Pièces au total"},
      {C::CAES, "Chiens"},
      {C::GATOS, "Chats"},
      {C::DESBLOQUEAR_ESPECIE, "Débloquer une espèce"},
      {C::ENTRAR_GOOGLE, "Entrer avec Google"},
      {C::MSG_DESBLOQUEAR, "Confirmer?"},
      {C::CONTINUAR_CORRENDO, "Continuer?"},
      {C::PULAR, "Sauter"},
      {C::DESCONECTAR, "Déconnecter"},
      {C::OSSOS, "Os"},
      {C::NOVELOS, "Pelotes"},
      {C::PF_AGUARDE, "S´il vous plaît, patientez..."},
      {C::TXT_COMPARTILHAR_JOGO,
       "Regardez comme ce jeu avec des petits animaux est amusant. Paw Bolt, téléchargez gratuitement: "},
      {C::MOVIMENTAR, "Déplacer"},
      {C::NIVEIS, "Niveaux"},
      {C::NOVO_RECORDE, "Nouveau record"},
      {C::MAIS_JOGOS, "Plus de jeux"},
      {C::ITENS_GRATIS, "Articles gratuits"},
      {C::TXT_SEM_ADS, "Viens plus tard"},
      {C::TXT_NOMEAR_ANIMAIS, "Donnez-moi un nom?"},
      {C::SEM_NOME, "Sans nom"},
      {C::FECHAR, "Quitter"},
      {C::UVAS, "Grappe"},
      {C::RAPOSAS, "Renards"},
      {C::ACESSIBILIDADE, "Accessibilité"},
      {C::MOVIMENTO_REDUZIDO, "Mouvements réduits"},
      {C::ALTO_CONTRASTE, "HUD très contrasté"},
      {C::TEXTO_AMPLIADO, "Texte agrandi"},
      {C::TECLAS, "Touches"},
      {C::VIRAR_ESQUERDA, "Tourner à gauche"},
      {C::VIRAR_DIREITA, "Tourner à droite"},
      {C::PRESSIONE_TECLA, "Appuyez sur une touche… (Échap annule)"},
      {C::RESTAURAR_PADROES, "Par défaut"},
      {C::TECLA_TROCADA, "Échangée avec [acao]"},
      {C::TECLA_EM_USO, "Déjà utilisée par [acao]"},
  });

  // This sentence is a member of its own and has no ChaveTextos key, so it is not among the texts
  // that a key lookup by name can ask for.
  fraseTwitter = "Je viens de fuir à [distancia] des enfants dans #PawBolt que j´ai téléchargé de [loja]";
}

}  // namespace game
