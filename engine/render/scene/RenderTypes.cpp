/*
 * Fills the global type registry with the rendering module's enumerations, records and components,
 * each under a text name. One function does it in three passes: enumerations, then records, then
 * components, where a derived component also names its base. It keeps no state of its own;
 * everything goes into Types::Global().
 */
#include "engine/render/scene/RenderTypes.h"

#include "engine/core/Types.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/Decal.h"
#include "engine/render/scene/Light.h"
#include "engine/render/scene/LineRenderer.h"
#include "engine/render/scene/MaterialRecord.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/Outline.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/render/scene/SpriteRenderer.h"

namespace engine {

// Nothing here guards against a second call: the run-once guard is in RegisterEngineTypes, which
// calls this.
void RegisterRenderTypes() {
    Types& t = Types::Global();
    // Each pair ties a name to its enumerator explicitly, so reordering the enumerators does not
    // change which name goes with which value. A new enumerator has no name here until it is added
    // to its list.
    t.RegisterEnum<Shading>("Shading", {{"Lit", Shading::Lit},
                                        {"Unlit", Shading::Unlit},
                                        {"Glass", Shading::Glass},
                                        {"Additive", Shading::Additive},
                                        {"Liquid", Shading::Liquid},
                                        {"Decal", Shading::Decal},
                                        {"Fade", Shading::Fade},
                                        {"Blended", Shading::Blended}});
    t.RegisterEnum<ClearMode>("ClearMode", {{"Sky", ClearMode::Sky},
                                            {"Color", ClearMode::Color},
                                            {"DepthOnly", ClearMode::DepthOnly},
                                            {"Nothing", ClearMode::Nothing}});
    t.RegisterEnum<LightKind>("LightKind", {{"Sun", LightKind::Sun}, {"Point", LightKind::Point}});
    t.RegisterEnum<ParticleShape>("ParticleShape", {{"Point", ParticleShape::Point},
                                                    {"Sphere", ParticleShape::Sphere},
                                                    {"Hemisphere", ParticleShape::Hemisphere},
                                                    {"Cone", ParticleShape::Cone},
                                                    {"Box", ParticleShape::Box}});
    t.RegisterEnum<ParticleBlend>("ParticleBlend",
                                  {{"Additive", ParticleBlend::Additive}, {"Fade", ParticleBlend::Fade}});

    // The registered name can differ from the C++ type: MaterialRecord goes in as Material on the
    // next line.
    t.RegisterRecord<MaterialProperty>("MaterialProperty");
    t.RegisterRecord<MaterialRecord>("Material");
    t.RegisterRecord<SkyLight>("SkyLight");
    t.RegisterRecord<Sky>("Sky");
    t.RegisterRecord<Fog>("Fog");
    t.RegisterRecord<ParticleBurst>("ParticleBurst");

    // RenderComponent goes in before the components that give it as their base in the second
    // template argument. MeshFilter gives no base.
    t.RegisterComponent<RenderComponent>("RenderComponent");
    t.RegisterComponent<Camera, RenderComponent>("Camera");
    t.RegisterComponent<MeshFilter>("MeshFilter");
    t.RegisterComponent<MeshRenderer, RenderComponent>("MeshRenderer");
    // This base is MeshRenderer, itself based on RenderComponent, so the line stays below both.
    t.RegisterComponent<SkinnedMeshRenderer, MeshRenderer>("SkinnedMeshRenderer");
    t.RegisterComponent<Light, RenderComponent>("Light");
    t.RegisterComponent<RenderEnvironment, RenderComponent>("RenderEnvironment");
    t.RegisterComponent<ParticleSystem, RenderComponent>("ParticleSystem");
    t.RegisterComponent<LineRenderer, RenderComponent>("LineRenderer");
    t.RegisterComponent<SpriteRenderer, RenderComponent>("SpriteRenderer");
    t.RegisterComponent<DecalProjector, RenderComponent>("DecalProjector");
    t.RegisterComponent<BlobShadow, RenderComponent>("BlobShadow");
    t.RegisterComponent<Outline, RenderComponent>("Outline");
}

}  // namespace engine
