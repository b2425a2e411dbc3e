/*
 * Keeps the interface's colours in function-local statics, built on the first call and then shared
 * by constant reference. ToonPalettes copies its four colours from GamePalette, so a change there
 * reaches both.
 */
#include "content/scene/Palette.h"

namespace content {

const Palette& GamePalette() {
  // The initialisers are matched by name but must follow the order in which Palette declares its
  // fields.
  static const Palette palette{
      .ink = {0.27f, 0.15f, 0.30f, 1.0f},
      .paper = {1.00f, 0.97f, 0.90f, 1.0f},
      .paperEdge = {0.93f, 0.80f, 0.66f, 1.0f},
      .shadow = {0.20f, 0.08f, 0.20f, 0.35f},
      .text = {1.00f, 1.00f, 1.00f, 1.0f},
      .play = {1.00f, 0.56f, 0.18f, 1.0f},
      .playEdge = {0.80f, 0.34f, 0.10f, 1.0f},
      .go = {0.40f, 0.80f, 0.30f, 1.0f},
      .goEdge = {0.24f, 0.58f, 0.20f, 1.0f},
      .calm = {0.28f, 0.70f, 0.92f, 1.0f},
      .calmEdge = {0.16f, 0.48f, 0.72f, 1.0f},
      .danger = {0.95f, 0.36f, 0.40f, 1.0f},
      .dangerEdge = {0.72f, 0.20f, 0.26f, 1.0f},
      .off = {0.72f, 0.70f, 0.74f, 1.0f},
      .offEdge = {0.54f, 0.51f, 0.56f, 1.0f},
      .gold = {1.00f, 0.82f, 0.16f, 1.0f},
      .starBack = {0.36f, 0.24f, 0.38f, 0.55f},
      .hud = {0.27f, 0.15f, 0.30f, 0.55f},
      .barFill = {1.00f, 0.76f, 0.20f, 1.0f},
      .backdrop = {0.12f, 0.05f, 0.14f, 0.60f},
      .splash = {0.98f, 0.55f, 0.28f, 1.0f},
      .pressed = {0.82f, 0.80f, 0.84f, 1.0f},
  };
  return palette;
}

const std::vector<ToonPalette>& ToonPalettes() {
  const Palette& p = GamePalette();
  // The values are positional: paper is the default colour, calm the blue, danger the red and gold
  // the yellow.
  static const std::vector<ToonPalette> palettes{
      {"Toon", p.paper, p.calm, p.danger, p.gold},
  };
  return palettes;
}

}  // namespace content
