#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine {
namespace {

void CollectRootCanvases(const Transform& t, std::vector<Canvas*>& out) {
  if (!t.gameObject().activeInHierarchy()) return;
  if (Canvas* c = t.gameObject().GetComponent<Canvas>(); c && c->enabled() && c->isRootCanvas()) out.push_back(c);
  for (const Transform* child : t.children()) CollectRootCanvases(*child, out);
}

// A root canvas nested under a plain object inside another canvas belongs to
// itself: the walk of the outer canvas stops there.
void CollectGraphics(const Transform& t, const Canvas& owner, std::vector<Graphic*>& out) {
  const GameObject& go = t.gameObject();
  if (!go.activeInHierarchy()) return;
  if (const Canvas* c = go.GetComponent<Canvas>(); c && c != &owner && c->isRootCanvas()) return;
  for (std::size_t i = 0; i < go.componentCount(); ++i)
    if (auto* g = dynamic_cast<Graphic*>(go.GetComponentAt(i)); g && g->enabled()) out.push_back(g);
  for (const Transform* child : t.children()) CollectGraphics(*child, owner, out);
}

}  // namespace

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
  for (const Transform* root : Scene::Current().roots()) CollectRootCanvases(*root, out);
  // An insertion sort: stable like std::stable_sort, and without its
  // temporary buffer (there are only ever a few root canvases).
  for (std::size_t i = 1; i < out.size(); ++i) {
    Canvas* canvas = out[i];
    std::size_t j = i;
    for (; j > 0 && canvas->sortOrder() < out[j - 1]->sortOrder(); --j) out[j] = out[j - 1];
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
