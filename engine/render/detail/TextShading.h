#pragma once
// Internal to engine/render: the GLSL that turns the font atlas's distance
// field into coverage, shared by the 2D pass and the 3D labels so both draw
// text alike. Pasted at the top of a fragment shader (after the API header).

namespace engine {

inline constexpr const char* kDistanceFieldTextGlsl = R"(
const float kGlyphEdge = 128.0 / 255.0;
// Fill colour inside the glyph, outline colour in the band down to
// outlineEdge (no band when it equals the glyph edge), anti-aliased by the
// field's own rate of change on screen.
vec4 DistanceFieldText(sampler2D atlas, vec2 uv, vec4 fillColor, vec4 outlineColor, float outlineEdge) {
  float d = texture(atlas, uv).a;
  float w = max(fwidth(d) * 0.75, 0.004);
  float fill = smoothstep(kGlyphEdge - w, kGlyphEdge + w, d);
  float outer = smoothstep(outlineEdge - w, outlineEdge + w, d);
  vec4 color = mix(outlineColor, fillColor, fill);
  color.a *= (outlineEdge < kGlyphEdge - 0.001) ? outer : fill;
  return color;
}
)";

}  // namespace engine
