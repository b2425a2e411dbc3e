#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/FastCast.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

// Every canvas that exists, so finding the root canvases never walks the
// whole scene (a level holds thousands of objects, and pointer moves ask).
std::vector<Canvas*>& AllCanvases() {
  static std::vector<Canvas*> all;
  return all;
}

// The place of `t` in the current scene's hierarchy, leaf first: its index
// among its siblings at each level, the root's among the scene's roots.
// False when its root is not one of the current scene's.
bool ScenePath(const Transform& t, std::vector<std::size_t>& path) {
  path.clear();
  const Transform* at = &t;
  for (; at->parent() != nullptr; at = at->parent()) path.push_back(at->GetSiblingIndex());
  const std::vector<Transform*>& roots = Scene::Current().roots();
  const auto root = std::find(roots.begin(), roots.end(), at);
  if (root == roots.end()) return false;
  path.push_back(static_cast<std::size_t>(root - roots.begin()));
  return true;
}

// Whether `a` comes before `b` in a depth-first walk of the scene.
bool BeforeInScene(const Canvas& a, const Canvas& b) {
  static std::vector<std::size_t> pathA, pathB;  // kept: no allocation once grown
  ScenePath(a.transform(), pathA);
  ScenePath(b.transform(), pathB);
  return std::lexicographical_compare(pathA.rbegin(), pathA.rend(), pathB.rbegin(), pathB.rend());
}

// A root canvas nested under a plain object inside another canvas belongs to
// itself: the walk of the outer canvas stops there.
void CollectGraphics(const Transform& t, const Canvas& owner, std::vector<Graphic*>& out) {
  const GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return;
  if (const Canvas* c = go.GetComponent<Canvas>(); c && c != &owner && c->isRootCanvas()) return;
  for (std::size_t i = 0; i < go.componentCount(); ++i)
    if (auto* g = FastCast<Graphic>(go.GetComponentAt(i)); g && g->enabled()) out.push_back(g);
  for (const Transform* child : t.children()) CollectGraphics(*child, owner, out);
}

}  // namespace

Canvas::Canvas() { AllCanvases().push_back(this); }

Canvas::~Canvas() {
  std::vector<Canvas*>& all = AllCanvases();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Canvas& Canvas::Create(std::string name) {
  RectTransform& rt = RectTransform::Create(std::move(name));
  return rt.gameObject().AddComponent<Canvas>();
}

void Canvas::SetReferenceResolution(const Vector2& resolution) {
  if (!(resolution.x > 0.0f) || !(resolution.y > 0.0f) || !std::isfinite(resolution.x) ||
      !std::isfinite(resolution.y)) {
    Log("Canvas: ignored reference resolution " + std::to_string(resolution.x) + " x " + std::to_string(resolution.y) +
        " on " + gameObject().name());
    return;
  }
  m_referenceResolution = resolution;
}

void Canvas::SetSortOrder(int order) {
  if (order == m_sortOrder) return;
  m_sortOrder = order;
  Scene::NoteStructureChange();  // the draw order changes
}

float Canvas::scaleFactor() const { return static_cast<float>(Screen::width()) / m_referenceResolution.x; }

Vector2 Canvas::rectSize() const {
  return Vector2(static_cast<float>(Screen::width()), static_cast<float>(Screen::height())) / scaleFactor();
}

Rect Canvas::safeAreaRect() const {
  const Rect safe = Screen::safeArea();
  const float factor = scaleFactor();
  return Rect(safe.min() / factor, safe.size() / factor);
}

RectTransform* Canvas::rectTransform() const { return GetComponent<RectTransform>(); }

bool Canvas::isRootCanvas() const {
  const RectTransform* rt = rectTransform();
  return rt == nullptr || rt->parentRect() == nullptr;
}

void Canvas::RootCanvasesInDrawOrder(std::vector<Canvas*>& out) {
  out.clear();
  static std::vector<std::size_t> path;
  for (Canvas* c : AllCanvases()) {
    if (c->enabled() && c->gameObject().activeInHierarchy() && c->isRootCanvas() && ScenePath(c->transform(), path)) {
      out.push_back(c);
    }
  }
  // By sort order, equal orders in the scene's order. An insertion sort,
  // without a temporary buffer: there are only ever a few root canvases.
  auto before = [](const Canvas* a, const Canvas* b) {
    return a->sortOrder() != b->sortOrder() ? a->sortOrder() < b->sortOrder() : BeforeInScene(*a, *b);
  };
  for (std::size_t i = 1; i < out.size(); ++i) {
    Canvas* canvas = out[i];
    std::size_t j = i;
    for (; j > 0 && before(canvas, out[j - 1]); --j) out[j] = out[j - 1];
    out[j] = canvas;
  }
}

void Canvas::GraphicsInDrawOrder(std::vector<Graphic*>& out, std::vector<Canvas*>& canvases) {
  RootCanvasesInDrawOrder(canvases);
  out.clear();
  for (const Canvas* canvas : canvases) CollectGraphics(canvas->transform(), *canvas, out);
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
  std::vector<Canvas*> canvases;
  RootCanvasesInDrawOrder(canvases);
  return canvases;
}

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() {
  std::vector<Graphic*> graphics;
  std::vector<Canvas*> canvases;
  GraphicsInDrawOrder(graphics, canvases);
  return graphics;
}

}  // namespace engine
