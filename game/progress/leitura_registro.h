#pragma once
// What reading one stored record found besides its values: why it was refused, and which values
// were brought into range. Filled by RegistroJson (game/progress/registro_json.h) as it walks the
// record, with the path of the value at hand ("animaisCollection.animais[3].nome").

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class LeituraRegistro {
 public:
  static constexpr size_t kAjustesListados = 8;  // a damaged record could hold thousands

  const std::string& Erro() const { return erro_; }
  size_t QtdAjustes() const { return qtdAjustes_; }
  // "moedas: -5 → 0; cenariosCollection.cenarios[0].estrelas: 9 → 5", the first few, and how many
  // more there were.
  std::string Ajustes() const;

  // ---- used while reading ----
  bool Falhar(std::string_view motivo);
  void Ajustar(std::string_view antes, int64_t depois);
  // Descends into a key or an element for the length of a scope; the path names faults and notes.
  class Trecho {
   public:
    Trecho(LeituraRegistro& l, std::string_view chave);
    Trecho(LeituraRegistro& l, size_t indice);
    ~Trecho() { l_.caminho_.resize(tamanho_); }
    Trecho(const Trecho&) = delete;
    Trecho& operator=(const Trecho&) = delete;

   private:
    LeituraRegistro& l_;
    size_t tamanho_;
  };

 private:
  std::string caminho_;
  std::string erro_;
  std::string ajustes_;
  size_t qtdAjustes_ = 0;
};

}  // namespace game
