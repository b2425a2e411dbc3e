#include "content/scene/RoadLook.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/scene/SceneryShapes.h"
#include "engine/render/MeshFactory.h"

namespace content {
namespace {

using engine::Mesh;
using engine::RibbonFrame;
using engine::RoadSample;
using engine::Vector3;

constexpr float kRibbonStep = 1.0f;  // metres between the road mesh's cross-sections
constexpr float kRoadSlab = 0.3f;    // drawn thickness of the road
constexpr float kEdgeLine = 0.2f;    // width of the lines along the edges

Vector3 RightOf(const RoadSample& s) { return glm::normalize(glm::cross(s.up, s.tangent)); }

// The spline's samples every kRibbonStep and at the end, with their distances.
struct Section {
  RoadSample sample;
  float distance = 0;
};

std::vector<Section> Sections(const engine::RoadSpline& spline) {
  std::vector<Section> sections;
  const float length = spline.Length();
  const int count = std::max(1, static_cast<int>(std::ceil(length / kRibbonStep)));
  for (int i = 0; i <= count; ++i) {
    const float d = length * static_cast<float>(i) / static_cast<float>(count);
    sections.push_back({spline.Sample(d), d});
  }
  return sections;
}

RibbonFrame FrameAt(const RoadSample& s, float offset, float width, float lift) {
  return {s.position + RightOf(s) * offset + s.up * lift, RightOf(s), width};
}

Mesh Strip(const std::vector<Section>& sections, float offset, float width, float lift, float thickness) {
  std::vector<RibbonFrame> frames;
  for (const Section& s : sections) frames.push_back(FrameAt(s.sample, offset, width, lift));
  return engine::MeshFactory::Ribbon(frames, thickness);
}

// Blocks of kerb along one side, each its own piece so that its colour stays flat.
void AddKerbs(Mesh& mesh, const std::vector<Section>& sections, float width, float side, float start,
              const ThemeLook& look) {
  const float offset = side * (width + kKerbWidth) * 0.5f;
  for (std::size_t i = 0; i + 1 < sections.size(); ++i) {
    const float middle = start + (sections[i].distance + sections[i + 1].distance) * 0.5f;
    const int turn = static_cast<int>(std::floor(middle / kKerbBlock)) & 1;  // behind the start too
    const std::vector<RibbonFrame> frames = {FrameAt(sections[i].sample, offset, kKerbWidth, kKerbHeight),
                                             FrameAt(sections[i + 1].sample, offset, kKerbWidth, kKerbHeight)};
    mesh.Append(Coloured(engine::MeshFactory::Ribbon(frames, kKerbHeight + kRoadSlab), look.kerbs[turn]));
  }
}

// The bank from the kerb's outer top edge down and out to the ground.
void AddBank(Mesh& mesh, const std::vector<Section>& sections, float width, float side, const ThemeLook& look) {
  const auto first = static_cast<std::uint32_t>(mesh.positions.size());
  for (const Section& s : sections) {
    const Vector3 right = RightOf(s.sample);
    const Vector3 outward = Vector3(right.x, 0.0f, right.z) * side;
    const Vector3 top = s.sample.position + right * (side * (width * 0.5f + kKerbWidth)) + Vector3(0, kKerbHeight, 0);
    const float drop = std::max(0.0f, top.y - kGroundLevel);
    const Vector3 foot(top.x + outward.x * drop * kBankRun, kGroundLevel, top.z + outward.z * drop * kBankRun);
    const Vector3 normal = glm::normalize(outward * 1.0f + Vector3(0.0f, kBankRun, 0.0f));
    for (const Vector3& p : {top, foot}) {
      mesh.positions.push_back(p);
      mesh.normals.push_back(normal);
      mesh.uvs.emplace_back(0.0f, 0.0f);
      mesh.colors.push_back(look.bank);
    }
  }
  // Each triangle turned to face the way the bank does (the winding rule of Mesh.h).
  auto add = [&mesh](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Vector3 face = glm::cross(mesh.positions[b] - mesh.positions[a], mesh.positions[c] - mesh.positions[a]);
    if (glm::dot(face, mesh.normals[a]) < 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
  };
  for (std::size_t i = 0; i + 1 < sections.size(); ++i) {
    const std::uint32_t a = first + static_cast<std::uint32_t>(2 * i);
    add(a, a + 2, a + 1);
    add(a + 1, a + 2, a + 3);
  }
}

}  // namespace

float RoadReach(float roadWidth, float roadHeight) {
  const float drop = std::max(0.0f, roadHeight + kKerbHeight - kGroundLevel);
  return roadWidth * 0.5f + kKerbWidth + drop * kBankRun;
}

Mesh RoadMesh(const engine::RoadSpline& spline, float width, float start, const ThemeLook& look) {
  const std::vector<Section> sections = Sections(spline);
  Mesh mesh = Coloured(Strip(sections, 0.0f, width, 0.0f, kRoadSlab), look.asphalt);
  for (float side : {-1.0f, 1.0f}) {
    const float offset = side * (width * 0.5f - kEdgeLine * 0.5f - 0.1f);
    mesh.Append(Coloured(Strip(sections, offset, kEdgeLine, 0.01f, 0.0f), look.edgeLine));
    AddKerbs(mesh, sections, width, side, start, look);
    AddBank(mesh, sections, width, side, look);
  }
  mesh.uvs.clear();  // nothing samples a texture on the road
  return mesh;
}

}  // namespace content
