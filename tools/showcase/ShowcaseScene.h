#pragma once
// The engine showcase: one scene that uses every facility the game will,
// built by code like any scene of ours. The host runs it until the game
// exists; the golden-image test and the drawing benchmark draw it.
//
// What it holds: a camera and a sun; a road ribbon along a road spline with
// its edge lines and dashes; a chain of capsule links bending under
// animators, with a tube skin bent along a line shape by the path deformer;
// boxes and cylinders (one bobbing, one spinning); a transparent sphere that
// fades in and out; confetti, coin and sparkle particles; a 3D "+5" label on
// a gong; the splash cover whose hole opens by tween; and a canvas with a
// panel, a text, a progress bar filled by tween, a radial timer, a button, a
// slider and the on-screen joystick, with an event system.
#include <cstddef>

namespace showcase {

inline constexpr int kTargetFrameRate = 120;
// The splash starts closed, waits, then opens linearly.
inline constexpr float kSplashDelay = 0.2f;
inline constexpr float kSplashOpenSeconds = 1.0f;
// The mask's sprite-layer diameter at scale 1; the open scale makes it cover
// the screen's corners for any portrait aspect down to 9:19.5.
inline constexpr float kMaskDiameter = 0.015f;
inline constexpr int kChainLinks = 7;

// Builds the scene into the current (empty) scene. Register it as a scene
// builder (Engine::SetSceneBuilder) and load it, or call it inside a build.
void BuildShowcaseScene();

// The showcase plus `count` extra inactive objects at the root, each
// with a MeshRenderer: drawing must not notice them.
void BuildShowcaseSceneWithInactiveObjects(std::size_t count);

// The splash mask's open scale for the current screen: width / height × 16/9
// × 1000, truncated, as the game computes it.
int SplashOpenScale();

}  // namespace showcase
