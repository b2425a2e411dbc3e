/*
 * Builds the object trees that the chain tests instantiate, either a whole chain or one loose
 * link. Both public functions return a template holding a name and a builder, and no object is
 * created until that builder runs. The two builders share MakeLink, so a loose link has the same
 * components and child objects as one inside a chain, and differs only in having no parent.
 */
#include "tests/game/chain/ChainTemplate.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/chain/LineModifier.h"

namespace chain_test {

using namespace engine;

namespace {

GameObject& Child(GameObject& parent, const std::string& name, const Vector3& local) {
  GameObject& go = GameObject::Create(name);
  go.transform().SetParent(&parent.transform(), false);
  go.transform().SetLocalPosition(local);
  return go;
}

// A null root makes a free-standing link: `i` is then unused and no position is set. With a root,
// link 0 stands at local y 0.5 and link 29 at 15.0.
game::Link& MakeLink(GameObject* root, int i, const ChainTemplateSettings& s, const std::shared_ptr<Mesh>& mesh,
                     const std::shared_ptr<Material>& paint) {
  GameObject& go = root ? Child(*root, "Link", {0.0f, 0.5f + 0.5f * static_cast<float>(i), 0.0f})
                        : GameObject::Create("Link");
  Rigidbody& rb = go.AddComponent<Rigidbody>();
  rb.SetDrag(s.drag);
  rb.SetIsKinematic(s.kinematic);
  rb.SetCollisionDetectionMode(CollisionDetectionMode::ContinuousSpeculative);
  CapsuleCollider& capsule = go.AddComponent<CapsuleCollider>();
  capsule.SetRadius(s.radius);
  capsule.SetHeight(s.height);
  ConfigurableJoint& joint = go.AddComponent<ConfigurableJoint>();
  joint.SetXMotion(ConfigurableJointMotion::Locked);
  joint.SetYMotion(ConfigurableJointMotion::Locked);
  joint.SetZMotion(ConfigurableJointMotion::Locked);
  MeshRenderer& renderer = go.AddComponent<MeshRenderer>();
  renderer.SetMesh(mesh);
  renderer.SetSharedMaterial(paint);
  // The ends lie 0.25 from the centre, half the 0.5 spacing, so neighbours meet: link 0's CapUp is
  // at 0.75, and so is link 1's Bottom (1.0 - 0.25).
  GameObject& bottom = Child(go, "Bottom", {0.0f, -0.25f, 0.0f});
  GameObject& capDown = Child(go, "CapDown", {0.0f, -0.25f, 0.0f});
  GameObject& capUp = Child(go, "CapUp", {0.0f, 0.25f, 0.0f});
  GameObject& sparkle = Child(go, "Sparkle", {0.0f, 0.0f, 0.0f});
  ParticleSystem& effect = sparkle.AddComponent<ParticleSystem>();
  effect.SetSettings(ParticleSettings::Sparkle());
  game::Link& link = go.AddComponent<game::Link>();
  link.meshRenderer = &renderer;
  link.capsuleCollider = &capsule;
  link.rb = &rb;
  link.configurable = &joint;
  link.bottomTransform = &bottom.transform();
  link.capDown = &capDown;
  link.capUp = &capUp;
  link.onEnableParticle = &effect;
  return link;
}

}  // namespace

Template<game::LinkContainer> ChainTemplate(const ChainTemplateSettings& settings) {
  // The settings are captured by value because the builder can run after the caller's own copy is
  // gone.
  return {settings.name, [settings]() -> GameObject& {
            GameObject& root = GameObject::Create(settings.name);
            game::LinkContainer& chain = root.AddComponent<game::LinkContainer>();
            chain.size = settings.size;
            // One mesh and one material serve all links of this build. The mesh takes the same
            // radius and height as the colliders, so the drawn shape matches the physical one.
            auto mesh = std::make_shared<Mesh>(MeshFactory::Capsule(settings.radius, settings.height));
            auto paint = std::make_shared<Material>("Link");
            paint->SetMainColor({0.9f, 0.6f, 0.2f, 1.0f});
            // With `links` at 0 the root simply gets no link children. `size` is stored unchecked
            // and may exceed `links`.
            for (int i = 0; i < settings.links; ++i) MakeLink(&root, i, settings, mesh, paint);
            GameObject& line = Child(root, "Line", {0.0f, 0.0f, 0.0f});
            game::LineModifier& modifier = line.AddComponent<game::LineModifier>();
            // Container and modifier point at each other, so both must exist before either pointer
            // is set.
            modifier.linkContainer = &chain;
            chain.lineModifier = &modifier;
            return root;
          }};
}

Template<game::Link> LinkTemplate(const ChainTemplateSettings& settings) {
  return {settings.name + " link", [settings]() -> GameObject& {
            auto mesh = std::make_shared<Mesh>(MeshFactory::Capsule(settings.radius, settings.height));
            auto paint = std::make_shared<Material>("Link");
            paint->SetMainColor({0.9f, 0.6f, 0.2f, 1.0f});
            return MakeLink(nullptr, 0, settings, mesh, paint).gameObject();
          }};
}

}  // namespace chain_test
