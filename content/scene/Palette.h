#pragma once
// The colours of the game's interface, in one place: a warm, cheerful toon
// palette. Every screen takes its colours from here, so a new look is a new
// palette, not a hunt through the layout code.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace content {

struct Palette {
  engine::Color ink;          // dark text on light panels, outlines of light text
  engine::Color paper;        // the panels' face
  engine::Color paperEdge;    // the panels' lower rim, a shade darker
  engine::Color shadow;       // the soft shadow under panels and buttons
  engine::Color text;         // light text on buttons and over the scene
  engine::Color play;         // the main action: play, next
  engine::Color playEdge;
  engine::Color go;           // confirming: collect, retry, switches on
  engine::Color goEdge;
  engine::Color calm;         // secondary: settings, support
  engine::Color calmEdge;
  engine::Color danger;       // reset, failure
  engine::Color dangerEdge;
  engine::Color off;          // switches off, buttons that cannot be pressed
  engine::Color offEdge;
  engine::Color gold;         // stars lit, the money
  engine::Color starBack;     // a star not earned yet
  engine::Color hud;          // the translucent pills over the scene
  engine::Color barFill;      // the level bar's progress
  engine::Color backdrop;     // behind modal panels
  engine::Color splash;       // the cover between attempts
  engine::Color pressed;      // the tint of a button held down
};

const Palette& GamePalette();

// A named set of the colour manager's four colours, by its colour names
// (Default, Blue, Red, Yellow), for recolouring materials at run time.
struct ToonPalette {
  std::string name;
  engine::Color defaultColor;
  engine::Color blue;
  engine::Color red;
  engine::Color yellow;
};

// The colour manager's palettes: "Toon", the interface's own colours.
const std::vector<ToonPalette>& ToonPalettes();

}  // namespace content
