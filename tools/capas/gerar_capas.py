#!/usr/bin/env python3
"""Takes the level covers of the level carousel with the game itself.

For every level of assets/ConfiguracoesGlobais.json, the game starts a run on that level drawn
offscreen (--headless-gl), with the interface shrunk out of sight, and takes a picture of its
first frame: the chosen dog standing on the level's first block, as the menu shows it. The
picture is taken at three times the cover's size; the cover is the middle two thirds of it across
and the band from the top given by --topo down (closer in on the dog and the scenery, less road),
halved with a box filter (the renderer has no multisampling), and written to
assets/Sprites/<imgCapa>.png, the sprite the carousel shows.

    python3 tools/capas/gerar_capas.py [--pawbolt build/pawbolt] [--largura 512] [--altura 288]

from the repository root, after building the game. The same build gives the same pictures (a
fixed seed and frame time).
"""

import argparse
import json
import os
import struct
import subprocess
import sys
import tempfile
import zlib

RAIZ = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# The canvas scales its layout to the screen; a huge reference size leaves every widget a speck
# far below a pixel, so the picture holds the world alone.
ROTEIRO = """set Canvas Canvas.referenceResolution [10000000, 10000000]
frames 2
screenshot {arquivo}
quit
"""


def ler_png(caminho):
    """The pixels of an 8-bit RGB or RGBA PNG as (width, height, channels, rows of bytes)."""
    with open(caminho, "rb") as f:
        dados = f.read()
    if dados[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(caminho + ": not a PNG")
    pos, idat, largura, altura, canais = 8, [], 0, 0, 0
    while pos < len(dados):
        (tam,) = struct.unpack(">I", dados[pos:pos + 4])
        tipo = dados[pos + 4:pos + 8]
        corpo = dados[pos + 8:pos + 8 + tam]
        pos += 12 + tam
        if tipo == b"IHDR":
            largura, altura, bits, cor, _, _, entrelacado = struct.unpack(">IIBBBBB", corpo)
            if bits != 8 or cor not in (2, 6) or entrelacado:
                raise ValueError(caminho + ": only 8-bit RGB or RGBA without interlacing")
            canais = 3 if cor == 2 else 4
        elif tipo == b"IDAT":
            idat.append(corpo)
        elif tipo == b"IEND":
            break
    cru = zlib.decompress(b"".join(idat))
    passo = largura * canais
    linhas, anterior = [], bytearray(passo)
    for y in range(altura):
        filtro = cru[y * (passo + 1)]
        linha = bytearray(cru[y * (passo + 1) + 1:(y + 1) * (passo + 1)])
        for i in range(passo):
            a = linha[i - canais] if i >= canais else 0
            b = anterior[i]
            c = anterior[i - canais] if i >= canais else 0
            if filtro == 1:
                linha[i] = (linha[i] + a) & 255
            elif filtro == 2:
                linha[i] = (linha[i] + b) & 255
            elif filtro == 3:
                linha[i] = (linha[i] + (a + b) // 2) & 255
            elif filtro == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                linha[i] = (linha[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        linhas.append(linha)
        anterior = linha
    return largura, altura, canais, linhas


def recortar_e_reduzir(canais, linhas, x0, y0, largura, altura):
    """The window of largura x altura at (x0, y0), halved: each pixel the mean of a 2x2 block, in RGB."""
    saida = []
    for y in range(altura // 2):
        l0, l1 = linhas[y0 + 2 * y], linhas[y0 + 2 * y + 1]
        linha = bytearray((largura // 2) * 3)
        for x in range(largura // 2):
            i, j = (x0 + 2 * x) * canais, (x0 + 2 * x + 1) * canais
            for k in range(3):
                linha[3 * x + k] = (l0[i + k] + l0[j + k] + l1[i + k] + l1[j + k] + 2) // 4
        saida.append(linha)
    return largura // 2, altura // 2, saida


def escrever_png(caminho, largura, altura, linhas):
    """An RGB PNG; each row takes the filter that leaves the smallest sum, as encoders commonly do."""
    cru = bytearray()
    anterior = bytearray(largura * 3)
    for linha in linhas:
        candidatos = []
        for filtro in range(5):
            f = bytearray(len(linha))
            for i, v in enumerate(linha):
                a = linha[i - 3] if i >= 3 else 0
                b = anterior[i]
                c = anterior[i - 3] if i >= 3 else 0
                if filtro == 0:
                    p = 0
                elif filtro == 1:
                    p = a
                elif filtro == 2:
                    p = b
                elif filtro == 3:
                    p = (a + b) // 2
                else:
                    q = a + b - c
                    pa, pb, pc = abs(q - a), abs(q - b), abs(q - c)
                    p = a if pa <= pb and pa <= pc else b if pb <= pc else c
                f[i] = (v - p) & 255
            candidatos.append((sum(x if x < 128 else 256 - x for x in f), filtro, f))
        _, filtro, f = min(candidatos, key=lambda t: t[0])
        cru.append(filtro)
        cru += f
        anterior = linha

    def bloco(tipo, corpo):
        return struct.pack(">I", len(corpo)) + tipo + corpo + struct.pack(">I", zlib.crc32(tipo + corpo))

    with open(caminho, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(bloco(b"IHDR", struct.pack(">IIBBBBB", largura, altura, 8, 2, 0, 0, 0)))
        f.write(bloco(b"IDAT", zlib.compress(bytes(cru), 9)))
        f.write(bloco(b"IEND", b""))


def main():
    args = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    args.add_argument("--pawbolt", default=os.path.join(RAIZ, "build", "pawbolt"))
    args.add_argument("--largura", type=int, default=512)
    args.add_argument("--altura", type=int, default=288)
    args.add_argument("--topo", type=float, default=0.1, help="top of the cover's band, a fraction of the picture")
    opcoes = args.parse_args()

    with open(os.path.join(RAIZ, "assets", "ConfiguracoesGlobais.json"), encoding="utf-8") as f:
        niveis = json.load(f)["listaCenarios"]
    with tempfile.TemporaryDirectory(prefix="capas-") as pasta:
        for nivel in niveis:
            nome = nivel.get("imgCapa", "")
            if not nome:
                print("nivel %d: sem imgCapa, pulado" % nivel["id"])
                continue
            foto = os.path.join(pasta, nome + ".png")
            comando = [opcoes.pawbolt, "--headless-gl", "--play", "--level", str(nivel["id"]),
                       "--window", "%dx%d" % (3 * opcoes.largura, 3 * opcoes.altura),
                       "--data-dir", os.path.join(pasta, "dados%d" % nivel["id"]), "--assets",
                       os.path.join(RAIZ, "assets"), "--script", "-"]
            saida = subprocess.run(comando, input=ROTEIRO.format(arquivo=foto), capture_output=True,
                                   text=True, check=False)
            if saida.returncode != 0 or not os.path.exists(foto):
                sys.exit("nivel %d: the game took no picture (exit %d)\n%s" %
                         (nivel["id"], saida.returncode, saida.stderr[-2000:]))
            largura_foto, altura_foto, canais, pixels = ler_png(foto)
            topo = min(max(int(opcoes.topo * altura_foto), 0), altura_foto - 2 * opcoes.altura)
            largura, altura, linhas = recortar_e_reduzir(canais, pixels, (largura_foto - 2 * opcoes.largura) // 2,
                                                         topo, 2 * opcoes.largura, 2 * opcoes.altura)
            destino = os.path.join(RAIZ, "assets", "Sprites", nome + ".png")
            escrever_png(destino, largura, altura, linhas)
            print("%s: %dx%d, %d bytes" % (os.path.relpath(destino, RAIZ), largura, altura,
                                           os.path.getsize(destino)))


if __name__ == "__main__":
    main()
