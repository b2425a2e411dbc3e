#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {
namespace {
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
  auto div = [](float x, float y) { return y != 0.0f ? x / y : 0.0f; };
  return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}
}  // namespace

void Transform::MarkDirty() {
  // Children of a dirty transform are dirty too, so the walk can stop there.
  if (m_dirty) return;
  m_dirty = true;
  for (Transform* child : m_children) child->MarkDirty();
}

// Every moving link asks for this after every physics step.
void Transform::UpdateWorld() const {
  if (!m_dirty) return;
  const Matrix4 local = TrsMatrix(m_localPosition, m_localRotation, m_localScale);
  if (m_parent) {
    m_matrix = AffineProduct(m_parent->localToWorldMatrix(), local);
    m_worldRotation = glm::normalize(m_parent->rotation() * m_localRotation);
  } else {
    m_matrix = local;
    m_worldRotation = m_localRotation;
  }
  m_worldPosition = Vector3(m_matrix[3]);
  m_dirty = false;
}

namespace {
std::uint64_t g_poseStamp = 0;  // one clock for all transforms: later changes get larger stamps
}  // namespace

void Transform::Stamp() {
  m_stamp = ++g_poseStamp;
  MarkVersionDirty();
}

void Transform::MarkVersionDirty() {
  if (m_worldStampDirty) return;  // and so is everything below
  m_worldStampDirty = true;
  for (Transform* child : m_children) child->MarkVersionDirty();
}

// The newest change on the way to the root: it grows whenever this transform
// or any ancestor changes, whether or not the world pose has been read since.
// Kept between changes: the physics asks it of every collider every step.
std::uint64_t Transform::worldVersion() const {
  if (!m_worldStampDirty) return m_worldStamp;
  m_worldStamp = m_parent ? std::max(m_stamp, m_parent->worldVersion()) : m_stamp;
  m_worldStampDirty = false;
  return m_worldStamp;
}

Vector3 Transform::position() const {
  UpdateWorld();
  return m_worldPosition;
}

Quaternion Transform::rotation() const {
  UpdateWorld();
  return m_worldRotation;
}

const Matrix4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return m_matrix;
}

Vector3 Transform::lossyScale() const {
  return m_parent ? m_parent->lossyScale() * m_localScale : m_localScale;
}

void Transform::SetPosition(const Vector3& world) {
  SetLocalPosition(m_parent ? m_parent->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const Quaternion& world) {
  SetLocalRotation(m_parent ? glm::normalize(glm::inverse(m_parent->rotation()) * world) : world);
}

void Transform::SetPositionAndRotation(const Vector3& world, const Quaternion& worldRotation) {
  SetRotation(worldRotation);
  SetPosition(world);
}

void Transform::SetLocalPosition(const Vector3& local) {
  m_localPosition = local;
  m_dirty = false;  // force the walk: children must hear of it
  MarkDirty();
  Stamp();
}

void Transform::SetLocalRotation(const Quaternion& local) {
  m_localRotation = glm::normalize(local);
  m_dirty = false;
  MarkDirty();
  Stamp();
}

void Transform::SetLocalScale(const Vector3& scale) {
  m_localScale = scale;
  m_dirty = false;
  MarkDirty();
  Stamp();
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
  return Vector3(localToWorldMatrix() * Vector4(local, 1.0f));
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
  // Undo translation, rotation and scale without inverting a whole matrix.
  const Vector3 rel = glm::inverse(rotation()) * (world - position());
  return SafeDivide(rel, lossyScale());
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->m_parent) t = t->m_parent;
  return t;
}

void Transform::DetachFromParent() {
  if (!m_parent) return;
  std::erase(m_parent->m_children, this);
  m_parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorldPose) {
  if (parent == this || (parent && parent->IsChildOf(*this))) return;  // would make a cycle
  if (parent == m_parent) {
    SetAsLastSibling();
    return;
  }
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();
  Transform* old = m_parent;
  DetachFromParent();
  m_parent = parent;
  if (parent) parent->m_children.push_back(this);
  if (keepWorldPose) {
    if (parent) {
      m_localPosition = parent->InverseTransformPoint(worldPos);
      m_localRotation = glm::normalize(glm::inverse(parent->rotation()) * worldRot);
      m_localScale = SafeDivide(worldScale, parent->lossyScale());
    } else {
      m_localPosition = worldPos;
      m_localRotation = worldRot;
      m_localScale = worldScale;
    }
  }
  m_dirty = false;
  MarkDirty();
  Stamp();
  Scene::Current().OnParentChanged(*this, old);
}

std::size_t Transform::GetSiblingIndex() const {
  const auto& list = m_parent ? m_parent->m_children : Scene::Current().roots();
  return static_cast<std::size_t>(std::find(list.begin(), list.end(), this) - list.begin());
}

void Transform::SetSiblingIndex(std::size_t index) {
  if (!m_parent) return;  // roots keep their creation order
  auto& list = m_parent->m_children;
  std::erase(list, this);
  index = std::min(index, list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), this);
  Scene::NoteStructureChange();
}

void Transform::SetAsLastSibling() {
  if (m_parent) SetSiblingIndex(m_parent->m_children.size());
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->m_parent)
    if (t == &other) return true;
  return false;
}

Transform* Transform::Find(std::string_view name) const {
  for (Transform* child : m_children) {
    if (child->gameObject().name() == name) return child;
    if (Transform* deeper = child->Find(name)) return deeper;
  }
  return nullptr;
}

}  // namespace engine
