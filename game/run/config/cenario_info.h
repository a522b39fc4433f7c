#pragma once
// One level of the catalogue, as the configuration file describes it. Template, picture and music
// references are names: the segment template is "Cenarios/" + caminhoPrefab, blocoInicial is a
// full template name, imgCapa a sprite name and trilhaSonora a clip name.

#include <string>

#include "engine/core/math.h"
#include "engine/render/render_settings.h"

namespace game {

struct CenarioInfo {
  std::string nome;  // an editing label; the shown name comes from the texts
  int id = 0;        // 1 and up; also the level's NomeCenarios key
  int custo = 0;
  std::string caminhoPrefab;
  std::string blocoInicial;
  int qtdEstrelas = 0;
  std::string imgCapa;
  float yOffroad = 0.2f;
  float xBordaRua = 5;
  std::string trilhaSonora;
  engine::SkyMaterial skyboxMat;
  engine::Color corFog{0.78f, 0.88f, 0.97f, 1};
  int fogStart = 20;
  int fogEnd = 50;
  int cenariosBuffer = 3;  // segments in the street's buffer; at least 2
};

}  // namespace game
