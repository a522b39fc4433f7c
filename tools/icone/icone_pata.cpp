// Draws the game's desktop icon, the paw print of its house advertisement (an orange pad and four
// toes in a warm glow on the night-blue tile), and writes it as a PNG of the size asked:
//
//   icone_pata SIZE FILE.png
//
// Every pixel is sampled 4x4 times, so the edges are smooth at 16 px too. The PNG encoder is our
// own: filtered rows, then deflate with runs of equal bytes only, which is all a flat picture needs.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Cor {
  float r, g, b, a;
};

constexpr Cor kFundo = {0x0F / 255.0f, 0x1A / 255.0f, 0x2C / 255.0f, 1.0f};
constexpr Cor kPata = {0xFF / 255.0f, 0x9F / 255.0f, 0x43 / 255.0f, 1.0f};
constexpr Cor kBrilho = {0xFF / 255.0f, 0x9F / 255.0f, 0x43 / 255.0f, 0.28f};

struct Elipse {
  float cx, cy, rx, ry;  // in units of the icon's side, y up, centre at (0, 0)
};

// The advertisement's paw (a 520-unit box): the pad 270x230 at (0, -85), the toes 104x128. Scaled
// into the tile with a margin, lifted so the print sits in the middle.
constexpr float kEscala = 0.78f / 520.0f;
constexpr float kSubida = 0.02f;
constexpr Elipse Parte(float x, float y, float w, float h) {
  return {x * kEscala, y * kEscala + kSubida, w * 0.5f * kEscala, h * 0.5f * kEscala};
}
constexpr std::array<Elipse, 5> kPartes = {Parte(0, -85, 270, 230), Parte(-158, 62, 104, 128),
                                           Parte(-60, 150, 104, 128), Parte(60, 150, 104, 128),
                                           Parte(158, 62, 104, 128)};

bool DentroElipse(const Elipse& e, float x, float y) {
  const float dx = (x - e.cx) / e.rx, dy = (y - e.cy) / e.ry;
  return dx * dx + dy * dy <= 1.0f;
}

// The tile: a rounded square filling the icon, corners of a fifth of its side.
bool DentroTile(float x, float y) {
  constexpr float kMeio = 0.5f, kRaio = 0.2f;
  const float qx = std::max(std::fabs(x) - (kMeio - kRaio), 0.0f);
  const float qy = std::max(std::fabs(y) - (kMeio - kRaio), 0.0f);
  return qx * qx + qy * qy <= kRaio * kRaio;
}

Cor Sobre(Cor de, Cor em) {  // `de` over `em`
  const float a = de.a + em.a * (1.0f - de.a);
  if (a <= 0.0f) return {0, 0, 0, 0};
  auto mix = [&](float cd, float ce) { return (cd * de.a + ce * em.a * (1.0f - de.a)) / a; };
  return {mix(de.r, em.r), mix(de.g, em.g), mix(de.b, em.b), a};
}

Cor Amostra(float x, float y) {
  if (!DentroTile(x, y)) return {0, 0, 0, 0};
  Cor c = kFundo;
  // The glow fades from the print's middle out to the tile's edge.
  const float d = std::sqrt(x * x + (y - kSubida) * (y - kSubida)) / 0.5f;
  Cor brilho = kBrilho;
  brilho.a *= std::clamp(1.0f - d, 0.0f, 1.0f);
  c = Sobre(brilho, c);
  for (const Elipse& e : kPartes)
    if (DentroElipse(e, x, y)) return Sobre(kPata, c);
  return c;
}

// RGBA, rows top to bottom.
std::vector<uint8_t> Desenhar(int lado) {
  constexpr int kSub = 4;
  std::vector<uint8_t> rgba(static_cast<size_t>(lado) * lado * 4);
  for (int py = 0; py < lado; ++py) {
    for (int px = 0; px < lado; ++px) {
      float soma[4] = {0, 0, 0, 0};
      for (int sy = 0; sy < kSub; ++sy) {
        for (int sx = 0; sx < kSub; ++sx) {
          const float x = (px + (sx + 0.5f) / kSub) / lado - 0.5f;
          const float y = 0.5f - (py + (sy + 0.5f) / kSub) / lado;
          const Cor c = Amostra(x, y);
          // Premultiplied, so the edge of the tile does not darken.
          soma[0] += c.r * c.a;
          soma[1] += c.g * c.a;
          soma[2] += c.b * c.a;
          soma[3] += c.a;
        }
      }
      uint8_t* p = &rgba[(static_cast<size_t>(py) * lado + px) * 4];
      const float a = soma[3] / (kSub * kSub);
      for (int k = 0; k < 3; ++k)
        p[k] = static_cast<uint8_t>(std::lround(a > 0 ? std::clamp(soma[k] / soma[3], 0.0f, 1.0f) * 255 : 0));
      p[3] = static_cast<uint8_t>(std::lround(a * 255));
    }
  }
  return rgba;
}

// --- PNG ---

uint32_t Crc32(const uint8_t* dados, size_t n, uint32_t crc = 0) {
  static const std::array<uint32_t, 256> tabela = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t i = 0; i < 256; ++i) {
      uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (size_t i = 0; i < n; ++i) crc = tabela[(crc ^ dados[i]) & 0xff] ^ (crc >> 8);
  return ~crc;
}

// Deflate's bits go out least significant first; Huffman codes most significant first.
struct Bits {
  std::vector<uint8_t> saida;
  uint32_t acumulado = 0;
  int quantos = 0;
  void Por(uint32_t valor, int n) {
    acumulado |= valor << quantos;
    quantos += n;
    while (quantos >= 8) {
      saida.push_back(static_cast<uint8_t>(acumulado & 0xff));
      acumulado >>= 8;
      quantos -= 8;
    }
  }
  void PorCodigo(uint32_t codigo, int n) {
    uint32_t invertido = 0;
    for (int i = 0; i < n; ++i) invertido |= ((codigo >> i) & 1u) << (n - 1 - i);
    Por(invertido, n);
  }
  void Fechar() {
    if (quantos > 0) Por(0, 8 - quantos);
  }
};

// The fixed Huffman code of a literal or length symbol.
void PorSimbolo(Bits& b, int s) {
  if (s < 144)
    b.PorCodigo(0x30 + s, 8);
  else if (s < 256)
    b.PorCodigo(0x190 + (s - 144), 9);
  else if (s < 280)
    b.PorCodigo(s - 256, 7);
  else
    b.PorCodigo(0xC0 + (s - 280), 8);
}

// A match of `len` (3..258) bytes at distance 1: the previous byte repeated.
void PorRepeticao(Bits& b, int len) {
  static constexpr int kBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static constexpr int kExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                   2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  int i = 28;
  while (kBase[i] > len) --i;
  PorSimbolo(b, 257 + i);
  b.Por(static_cast<uint32_t>(len - kBase[i]), kExtra[i]);
  b.PorCodigo(0, 5);  // distance code 0: distance 1
}

std::vector<uint8_t> Zlib(const std::vector<uint8_t>& dados) {
  Bits b;
  b.saida = {0x78, 0x01};
  b.Por(1, 1);  // the last block
  b.Por(1, 2);  // fixed codes
  for (size_t i = 0; i < dados.size();) {
    size_t run = 0;
    if (i > 0)
      while (run < 258 && i + run < dados.size() && dados[i + run] == dados[i - 1]) ++run;
    if (run >= 3) {
      PorRepeticao(b, static_cast<int>(run));
      i += run;
    } else {
      PorSimbolo(b, dados[i]);
      ++i;
    }
  }
  PorSimbolo(b, 256);
  b.Fechar();
  uint32_t s1 = 1, s2 = 0;
  for (uint8_t d : dados) {
    s1 = (s1 + d) % 65521;
    s2 = (s2 + s1) % 65521;
  }
  const uint32_t adler = (s2 << 16) | s1;
  for (int k = 3; k >= 0; --k) b.saida.push_back(static_cast<uint8_t>(adler >> (8 * k)));
  return b.saida;
}

void PorU32(std::vector<uint8_t>& v, uint32_t x) {
  for (int k = 3; k >= 0; --k) v.push_back(static_cast<uint8_t>(x >> (8 * k)));
}

void PorBloco(std::vector<uint8_t>& png, const char* tipo, const std::vector<uint8_t>& dados) {
  PorU32(png, static_cast<uint32_t>(dados.size()));
  const size_t inicio = png.size();
  png.insert(png.end(), tipo, tipo + 4);
  png.insert(png.end(), dados.begin(), dados.end());
  PorU32(png, Crc32(&png[inicio], png.size() - inicio));
}

std::vector<uint8_t> Png(const std::vector<uint8_t>& rgba, int lado) {
  // Each row "Sub"-filtered: a flat colour becomes a run of zeros.
  const size_t linha = static_cast<size_t>(lado) * 4;
  std::vector<uint8_t> filtrado;
  filtrado.reserve((linha + 1) * lado);
  for (int y = 0; y < lado; ++y) {
    const uint8_t* r = &rgba[y * linha];
    filtrado.push_back(1);
    for (size_t i = 0; i < linha; ++i)
      filtrado.push_back(static_cast<uint8_t>(r[i] - (i >= 4 ? r[i - 4] : 0)));
  }
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  PorU32(ihdr, static_cast<uint32_t>(lado));
  PorU32(ihdr, static_cast<uint32_t>(lado));
  ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, standard filters, no interlace
  PorBloco(png, "IHDR", ihdr);
  PorBloco(png, "IDAT", Zlib(filtrado));
  PorBloco(png, "IEND", {});
  return png;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: icone_pata SIZE FILE.png\n", stderr);
    return 2;
  }
  const int lado = std::atoi(argv[1]);
  if (lado < 8 || lado > 1024) {
    std::fprintf(stderr, "icone_pata: the size must be 8 to 1024 pixels, got \"%s\"\n", argv[1]);
    return 2;
  }
  const std::vector<uint8_t> png = Png(Desenhar(lado), lado);
  std::FILE* f = std::fopen(argv[2], "wb");
  bool escrito = f && std::fwrite(png.data(), 1, png.size(), f) == png.size();
  if (f && std::fclose(f) != 0) escrito = false;
  if (!escrito) {
    std::fprintf(stderr, "icone_pata: could not write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
