#include "game/screens/dica_teclas.h"

#include <string>

#include "engine/core/component_type.h"
#include "engine/core/node.h"
#include "engine/ui/label.h"
#include "game/localization/textos.h"
#include "game/player/teclas_jogo.h"

namespace game {

void DicaTeclas::OnEnable() { AtualizarTexto(); }

void DicaTeclas::AtualizarTexto() {
  engine::Label* texto = GetComponent<engine::Label>();
  if (!texto) return;
  std::string valor = Textos::GetInstance().ObterTexto(chave);
  valor += ": ";
  if (direcao) {
    valor += TeclasJogo::NomeVisivel(TeclasJogo::Tecla(AcaoJogo::ESQUERDA));
    valor += ' ';
    valor += TeclasJogo::NomeVisivel(TeclasJogo::Tecla(AcaoJogo::DIREITA));
  } else {
    valor += TeclasJogo::NomeVisivel(TeclasJogo::Tecla(AcaoJogo::PULAR));
  }
  texto->SetText(valor);
}

ENGINE_REGISTER_COMPONENT(DicaTeclas, [](engine::FieldTable<DicaTeclas>& f) {
  f.Field("chave", &DicaTeclas::chave);
  f.Field("direcao", &DicaTeclas::direcao);
});

}  // namespace game
