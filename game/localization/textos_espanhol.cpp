/*
 * Supplies the Spanish wording of scenery, breeds, interface labels and the sentence about a run.
 * PreencherTextos sends each group to its own filling function of Textos, keyed by a separate
 * enum, and stores the sentence in fraseTwitter. Labels and shop displays hold only keys, so
 * changing the wording here needs no change in them. A key they use must still keep its meaning
 * across the language tables.
 */
#include "game/localization/textos_espanhol.h"

namespace game {

// This overrides the virtual function of Textos, so a call made through the base type reaches the
// Spanish rows when the object is of this class.
void TextosEspanhol::PreencherTextos() {
  using C = ChaveTextos;
  using N = NomeCenarios;
  using A = CodigoAnimais;

  // Scenery names have their own enum and list, so they cannot be mixed up with the interface keys
  // further down.
  PreencherCenarios({
      {N::BAIRRO, "Bairro"},
      {N::PARQUE, "Parque"},
      {N::HALLOWEEN, "Halloween"},
      {N::NATAL, "Polo Norte"},
  });

  // The codes are not continuous: the list goes from AN009 to AN011, from AN016 to AN024 and from
  // AN025 to AN027. A loop over the code numbers would therefore meet codes that have no name
  // here.
  PreencherRacas({
      {A::AN001, "Husky"},        {A::AN002, "Bigle"},         {A::AN003, "Perro galés"},
      {A::AN004, "Akita"},        {A::AN005, "Pastor alemán"}, {A::AN006, "Terrier brasileño"},
      {A::AN007, "Persa"},        {A::AN008, "Siamés"},        {A::AN009, "Gato esfinge"},
      {A::AN011, "Pixie bob"},    {A::AN012, "Sabana"},        {A::AN013, "Azul Ruso"},
      {A::AN014, "Fénec"},        {A::AN015, "Rojo"},          {A::AN016, "Ártico"},
      {A::AN024, "San Bernardo"}, {A::AN025, "Pug"},           {A::AN027, "Angora"},
      {A::AN028, "Chucho"},
  });

  // OSSOS, NOVELOS and UVAS also serve as the product names in the shop, where they follow a
  // number: an offer of 5 for a dog is built from "5", a space and the text "Huesos". They should
  // therefore stay plural nouns that read well after a quantity.
  PreencherChaves({
      {C::SIM, "Sí"},
      {C::NAO, "No"},
      {C::CONFIRMA, "Confirmar"},
      {C::CANCELA, "Cancelar"},
      {C::AUDIO, "Audio"},
      {C::VIBRAR, "Vibrar"},
      {C::NOTIFICACOES, "Notificaciones"},
      {C::JOGAR_DE_NOVO, "Jugar de nuevo"},
      {C::CONTINUAR, "Continuar"},
      {C::PAUSAR, "Pausar"},
      {C::PERSONAGENS, "Personajes"},
      {C::JOGAR, "Jugar"},
      {C::OPCOES, "Opciones"},
      {C::CREDITOS, "Créditos"},
      {C::LOJA, "Tienda"},
      {C::VOLTAR, "Volver"},
      {C::SELECIONAR, "Seleccionar"},
      {C::DESBLOQUEAR, "Desbloquear"},
      {C::ADQUIRIR_MAIS, "Adquirir Más"},
      {C::DISTANCIA, "Distancia"},
      {C::VOLTAR_P_MENU, "Volver al Menú"},
      {C::RECOMECAR, "Recomenzar"},
      {C::JOGO_EM_PAUSA, "Juego en Pausa"},
      {C::MOEDAS, "Monedas"},
      {C::MELHOR_DISTANCIA, "Mejor distancia"},
      {C::MOEDAS_COLETADAS, "Monedas colectadas"},
      {C::MOEDAS_GANHAS, "Monedas recibidas"},
      {C::VER_ANUNCIO, "Asistir vídeo"},
      {C::NOVO, "Nuevo"},
      {C::MOEDAS_TOTAIS, "Monedas totales"},
      {C::CAES, "Perros"},
      {C::GATOS, "Gatos"},
      {C::DESBLOQUEAR_ESPECIE, "Desbloquear Especie"},
      {C::ENTRAR_GOOGLE, "Entrar con el Google"},
      {C::MSG_DESBLOQUEAR, "¿Usted confirma?"},
      {C::CONTINUAR_CORRENDO, "¿Continuar?"},
      {C::PULAR, "Saltar"},
      {C::DESCONECTAR, "Desconectar"},
      {C::OSSOS, "Huesos"},
      {C::NOVELOS, "Ovillos"},
      {C::PF_AGUARDE, "Por favor, espere..."},
      {C::TXT_COMPARTILHAR_JOGO,
       "¡Mira qué divertido ese juego con animalitos! Paw Bolt, descargue gratis: "},
      {C::MOVIMENTAR, "Moverse"},
      {C::NIVEIS, "Niveles"},
      {C::NOVO_RECORDE, "Nuevo récord"},
      {C::MAIS_JOGOS, "Más juegos"},
      {C::ITENS_GRATIS, "Artículos gratis"},
      {C::TXT_SEM_ADS, "Intenta más tarde"},
      {C::TXT_NOMEAR_ANIMAIS, "¿Dame un nombre?"},
      {C::SEM_NOME, "Sin nombre"},
      {C::FECHAR, "Dejar"},
      {C::UVAS, "Uvas"},
      {C::RAPOSAS, "Zorros"},
      {C::ACESSIBILIDADE, "Accesibilidad"},
      {C::MOVIMENTO_REDUZIDO, "Menos movimiento"},
      {C::ALTO_CONTRASTE, "HUD de alto contraste"},
      {C::TEXTO_AMPLIADO, "Texto más grande"},
      {C::TECLAS, "Teclas"},
      {C::VIRAR_ESQUERDA, "Girar a la izquierda"},
      {C::VIRAR_DIREITA, "Girar a la derecha"},
      {C::PRESSIONE_TECLA, "Pulsa una tecla… (Esc cancela)"},
      {C::RESTAURAR_PADROES, "Predeterminadas"},
      {C::TECLA_TROCADA, "Intercambiada con [acao]"},
      {C::TECLA_EM_USO, "Ya la usa [acao]"},
  });

  // [distancia] and [loja] are placeholders and keep their Portuguese spelling in the Spanish
  // sentence; translating them would make them differ from the marks in the other tables.
  fraseTwitter = "Acabé de huir [distancia] metros de los niños en el  #PawBolt que descargué en la [loja]";
}

}  // namespace game
