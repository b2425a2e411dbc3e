#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

// Position, rotation and scale in a parent-child hierarchy. Every GameObject
// has exactly one, as its first component. World values are cached and
// recomputed lazily after any change above them.
class Transform : public Component {
 public:
  Vector3 position() const;
  void SetPosition(const Vector3& world);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& world);
  Vector3 eulerAngles() const { return ToEuler(rotation()); }
  void SetEulerAngles(const Vector3& degrees) { SetRotation(Euler(degrees)); }
  void SetPositionAndRotation(const Vector3& world, const Quaternion& worldRotation);

  Vector3 localPosition() const { return m_localPosition; }
  void SetLocalPosition(const Vector3& local);
  Quaternion localRotation() const { return m_localRotation; }
  void SetLocalRotation(const Quaternion& local);
  Vector3 localEulerAngles() const { return ToEuler(m_localRotation); }
  void SetLocalEulerAngles(const Vector3& degrees) { SetLocalRotation(Euler(degrees)); }
  Vector3 localScale() const { return m_localScale; }
  void SetLocalScale(const Vector3& scale);
  // World scale, exact only without rotated non-uniform scale above.
  Vector3 lossyScale() const;

  Vector3 forward() const { return Forward(rotation()); }
  Vector3 up() const { return Up(rotation()); }
  Vector3 right() const { return Right(rotation()); }

  // Local-to-world matrix (translation, rotation, scale).
  const Matrix4& localToWorldMatrix() const;
  Vector3 TransformPoint(const Vector3& local) const;
  Vector3 InverseTransformPoint(const Vector3& world) const;
  Vector3 TransformDirection(const Vector3& local) const { return rotation() * local; }
  Vector3 InverseTransformDirection(const Vector3& world) const {
    return glm::inverse(rotation()) * world;
  }
  void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }

  Transform* parent() const { return m_parent; }
  Transform* root();
  // Re-parents as the new parent's last child. keepWorldPose keeps world
  // position, rotation and scale; otherwise the local values stay as they are.
  void SetParent(Transform* parent, bool keepWorldPose = true);
  std::size_t childCount() const { return m_children.size(); }
  Transform* GetChild(std::size_t i) const { return i < m_children.size() ? m_children[i] : nullptr; }
  const std::vector<Transform*>& children() const { return m_children; }
  std::size_t GetSiblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  bool IsChildOf(const Transform& other) const;
  // First child (depth first) with this exact name, or nullptr.
  Transform* Find(std::string_view name) const;

  // Increments whenever this transform's world pose may have changed.
  std::uint64_t worldVersion() const;

 private:
  friend class GameObject;
  friend class Scene;
  void MarkDirty();
  void Stamp();
  void MarkVersionDirty();
  void UpdateWorld() const;
  void DetachFromParent();

  Transform* m_parent = nullptr;
  std::vector<Transform*> m_children;
  Vector3 m_localPosition{0, 0, 0};
  Quaternion m_localRotation{1, 0, 0, 0};
  Vector3 m_localScale{1, 1, 1};

  mutable bool m_dirty = true;
  mutable Vector3 m_worldPosition{0, 0, 0};
  mutable Quaternion m_worldRotation{1, 0, 0, 0};
  mutable Matrix4 m_matrix{1.0f};
  std::uint64_t m_stamp = 0;  // when this transform's own pose or parent last changed
  // worldVersion as last worked out; good while the flag is clear (a stamp
  // here or above sets it, and a set flag means it is set all the way down).
  mutable std::uint64_t m_worldStamp = 0;
  mutable bool m_worldStampDirty = true;
};

}  // namespace engine
