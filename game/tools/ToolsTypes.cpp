/*
 * Enters the edit tools' components, together with the rope and screenshot ones, into the global
 * type registry under text names. It only registers types and creates no objects.
 */
#include "game/tools/ToolsTypes.h"

#include "engine/core/Types.h"
#include "game/tools/LevelCamera.h"
#include "game/tools/LevelDraggerTool.h"
#include "game/tools/LevelInputControl.h"
#include "game/tools/LevelItemSelectionUi.h"
#include "game/tools/LevelItemSpawner.h"
#include "game/tools/LevelItemsUi.h"
#include "game/tools/LevelRotationController.h"
#include "game/tools/LevelSlowMoButton.h"
#include "game/tools/LevelToolsController.h"
#include "game/tools/LevelUiController.h"
#include "game/tools/LevelUiTools.h"
#include "game/tools/Rope3D.h"
#include "game/tools/Rope3DMeshRender.h"
#include "game/tools/Screenshots.h"

// Has to run before anything looks one of these names up in the registry.
void RegisterToolsTypes() {
    auto& types = engine::Types::Global();
    // The edit area is placed in level scenes; the framework does not list its touch areas yet.
    types.RegisterComponent<LevelCamera, Vexmor::LevelBehaviour>("LevelCamera");
    // The second template argument names the framework base that the component is registered with;
    // entries without it name no such base.
    types.RegisterComponent<LevelToolsController, Vexmor::LevelController>("LevelToolsController");
    types.RegisterComponent<LevelInputControl, Vexmor::LevelController>("LevelInputControl");
    types.RegisterComponent<LevelDraggerToolItem>("LevelDraggerToolItem");
    // The rope classes live in a nested namespace but are registered under their short names, so
    // those must not clash with other entries.
    types.RegisterComponent<Vexmor::Projects::Rope3D::Rope3D>("Rope3D");
    types.RegisterComponent<Vexmor::Projects::Rope3D::RopeSegment3D>("RopeSegment3D");
    types.RegisterComponent<LevelSlowMoButton, Vexmor::LevelBehaviour>("LevelSlowMoButton");
    types.RegisterComponent<LevelUiController, Vexmor::LevelController>("LevelUiController");
    types.RegisterComponent<LevelUiTools>("LevelUiTools");
    types.RegisterComponent<ScreenshotKeys>("ScreenshotKeys");
    types.RegisterComponent<LevelDraggerTool>("LevelDraggerTool");
    types.RegisterComponent<LevelRotationController, Vexmor::LevelController>("LevelRotationController");
    types.RegisterComponent<LevelRotationControllerKnob>("LevelRotationControllerKnob");
    types.RegisterComponent<LevelItemSelectionUi>("LevelItemSelectionUi");
    types.RegisterComponent<LevelItemActionFreeze>("LevelItemActionFreeze");
    types.RegisterComponent<LevelItemSpawner, Vexmor::LevelController>("LevelItemSpawner");
    types.RegisterComponent<LevelItemsUi, Vexmor::LevelController>("LevelItemsUi");
    types.RegisterComponent<LevelItemsUiItem>("LevelItemsUiItem");
    // Rope3D looks for this component on its own object and draws no tube without it, so a visible
    // rope needs both types registered.
    types.RegisterComponent<Vexmor::Projects::Rope3D::Rope3DMeshRender>("Rope3DMeshRender");
}
