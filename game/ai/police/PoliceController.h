#pragma once
// The map's wanted level: a kill by the player raises the alarm and its stars; twice a second the police scare
// the people near the player, send every officer at him, bring more from out of sight, some in cars, and fill the
// arrest bar while one stands by him. Unseen long enough, dead or busted, the player is free of it again.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/scene/Routine.h"
#include "framework/level/LevelMaster.h"

class LevelCharacterDeadEvent;
class LevelEntity;
class LevelItemCar;
class LevelItemCharacter;
class LevelItemPlayer;
class LevelMasterWrapper;
class LevelPoliceHelicopter;

class PoliceController : public Vexmor::LevelController {
public:
    // One wanted level, as the map's editor sets it.
    struct StarInfo {
        static void Describe(engine::Fields<StarInfo>& f);
        // The HUD lights the star images 0 to Number.
        int Number = 0;
        // Templates: police cars (none: officers come on foot), officers (must not be empty), their weapons.
        std::vector<std::string> Vehicles;
        std::vector<std::string> Characters;
        std::vector<std::string> Equips;
        // Kills at this level before the next; the level rises on the kill after them.
        int CrimeRateForNext = 0;
        int MaxPolice = 0;
        int MaxCars = 0;
        // Game time before which no officer spawns; kept from one alarm to the next.
        double _spawnCoolDown = 0;
        float SpawnNpcCoolDownMin = 0;
        float SpawnNpcCoolDownMax = 0;

        bool IsSpawnCoolDown(double now) const { return _spawnCoolDown > now; }
        void SetSpawnCoolDown(double now, float seconds) { _spawnCoolDown = now + seconds; }
    };

    static void Describe(engine::Fields<PoliceController>& f);

    static constexpr float TickSeconds = 0.5f;
    static constexpr float FearRadius = 30;
    static constexpr float FarRadius = 150;
    static constexpr float CrewOutRadius = 40;
    static constexpr float ArrestRadius = 2;
    static constexpr float ArrestRate = 0.2f;
    static constexpr float FadeWarningSeconds = 10;
    static constexpr float BustedSeconds = 2;
    static constexpr float StationViewSeconds = 2;

    std::string HelicopterPrefab;
    engine::Event<> OnStarChangeEvent;
    engine::Event<> OnBustedEvent;
    engine::Event<> OnMovedToPoliceStationEvent;
    engine::Event<> OnShowPoliceStationEvent;
    float PoliceTimeOut = 50;
    bool IsDisabled = false;
    // The arrest progress, 0 to 1, that the HUD shows.
    float ArrestFill = 0;

    bool IsAlarm() const { return _star >= 0; }
    // The current wanted level; none without an alarm.
    const StarInfo* Star() const;
    // Star's Number, -1 without an alarm.
    int Stars() const;
    // The player's car while he drives, else the player; none without a player.
    LevelEntity* Player() const;
    LevelItemPlayer* PlayerOnFoot() const;
    engine::Object* StationPoint() const { return _policeStationPlayerResPoint.Get(); }
    // Officers and police cars this controller made and that still exist.
    int PoliceCount() const;
    const std::vector<engine::Ref<LevelItemCharacter>>& Officers() const { return _police; }
    const std::vector<engine::Ref<LevelItemCar>>& PoliceCars() const { return _policeCar; }
    const std::vector<engine::Ref<LevelPoliceHelicopter>>& Helicopters() const { return _helicopter; }
    int PoliceCarCount() const;
    int HelicopterCount() const;

    void DropStars();
    // Every police car goes, but the one the player drives.
    void DestroyPoliceCars();
    void MovePlayerToStation();
    // One pass of the alarm; the tick runs it every half second of game time.
    void UpdateState();

protected:
    void OnStart() override;

private:
    engine::Routine Tick();
    engine::Routine CreateHelicopter();
    engine::Routine SetCharacterToCar(engine::Ref<LevelItemCharacter> officer, std::string car, engine::Vec3 place);
    engine::Routine PlacePlayer(engine::Vec3 place);
    void OnLevelPlayerFire(LevelCharacterDeadEvent& data);
    void StartAlarm();
    void UpdateCars(LevelEntity& player);
    // The officers' pass; whether one stands close enough to arrest.
    bool UpdateOfficers(LevelEntity& player, const std::vector<LevelItemCharacter*>& officers);
    void SpawnOfficer(StarInfo& star, LevelEntity& player);
    bool SearchPlace(engine::Vec3 around, engine::Vec3& place) const;
    bool IsSeen(engine::Vec3 place) const;
    bool IsObstacle(engine::Vec3 from, engine::Vec3 to) const;
    void Arrest();
    void ActivatePlayerStation();
    void RestorePlayer();
    bool IsOwnOfficer(const LevelItemCharacter& c) const;

    engine::Ref<engine::Object> _policeStationPlayerResPoint;
    engine::Ref<LevelItemPlayer> _player;
    std::vector<StarInfo> _stars;
    // Index into _stars; -1 without an alarm.
    int _star = -1;
    std::vector<engine::Ref<LevelPoliceHelicopter>> _helicopter;
    int _crimeProgress = 0;
    double _lastTimeSee = 0;
    std::vector<engine::Ref<LevelItemCharacter>> _police;
    std::vector<engine::Ref<LevelItemCar>> _policeCar;
    bool _startsFading = false;
    engine::Ref<LevelMasterWrapper> _master;
    float _bustedTimer = 0;
    float _ressurectTimer = 0;
    bool _warnedNoStars = false;
    bool _warnedNoOfficers = false;
};
