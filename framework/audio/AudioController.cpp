/*
 * Plays clips by id and scales them by per-group volumes. GetClip loads a clip once and caches it;
 * sounds then go out through the common track, through tracks created on the controller's object,
 * through short-lived 3D objects, or through a source the caller owns. Tracks belong to
 * _trackLists and are handed out as raw pointers that die in RemoveTrack. A group change is stored
 * and announced with ChangeSoundSettingsEvent, on which a started AudioControllerSubscriber
 * recomputes its source. OnInstall has to run before the common track exists.
 */
#include "framework/audio/AudioController.h"

#include <algorithm>
#include <filesystem>
#include <span>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/platform/Guid.h"
#include "engine/scene/World.h"
#include "framework/common/Utils.h"

namespace Vexmor {

// The pointer refers into _clipsData, so it is good only while that list is unchanged; tracks keep
// it in Data. With duplicate ids the first entry wins.
const AudioClipData* AudioData::GetClipData(const std::string& id) const {
    for (const AudioClipData& d : _clipsData)
        if (d.ClipId() == id) return &d;
    return nullptr;
}

// Returns null for a rejected path, a missing file or a failed decode. A missing .wav leads on to
// .ogg, but a .wav that exists and cannot be decoded ends the search.
std::shared_ptr<const engine::AudioClip> LoadClip(engine::World& world, const std::string& path) {
    if (!engine::Resources::IsSafePath(path)) return nullptr;
    for (const char* ending : {".wav", ".ogg"}) {
        auto bytes = world.Resources().ReadBytes(path + ending);
        if (!bytes) continue;
        // "music/theme" gives "theme"; with no slash, npos + 1 wraps to 0 and the whole path is
        // the name.
        std::string name = path.substr(path.find_last_of('/') + 1);
        try {
            return engine::AudioClip::Decode(std::as_bytes(std::span(bytes->data(), bytes->size())), path + ending,
                                             name);
        } catch (const std::exception& e) {
            engine::Log::Error("{}", e.what());
            return nullptr;
        }
    }
    return nullptr;
}

void AudioController::AudioControllerSettings::Describe(engine::Fields<AudioControllerSettings>& f) {
    f.Add("_volumeByGroup", &AudioControllerSettings::_volumeByGroup);
    f.Add("_data", &AudioControllerSettings::_data);
    f.Add("_preLoad", &AudioControllerSettings::_preLoad);
    f.Add("_volumeMultiply", &AudioControllerSettings::_volumeMultiply);
    f.Add("_addAudioListener", &AudioControllerSettings::_addAudioListener);
}

// Looks in _volumeMap first, whose pair says which list holds the group (true for the configured
// one) and at what index. An unknown group gets a new entry at volume 1: with _created empty,
// group 5 is stored as {1, 5} and mapped to {false, 0}. Indexes stay right when _created grows,
// while a reference returned earlier may not.
AudioController::AudioControllerSettings::AudioVolume& AudioController::AudioControllerSettings::GetVolumeByGroup(
    int group) {
    if (auto it = _volumeMap.find(group); it != _volumeMap.end())
        return it->second.first ? _volumeByGroup[it->second.second] : _created[it->second.second];
    for (size_t i = 0; i < _volumeByGroup.size(); ++i)
        if (_volumeByGroup[i].Group == group) {
            _volumeMap[group] = {true, i};
            return _volumeByGroup[i];
        }
    _created.push_back({1, group});
    _volumeMap[group] = {false, _created.size() - 1};
    return _created.back();
}

void AudioController::AudioControllerSettings::SetVolumeByGroup(int group, float volume) {
    if (auto it = _volumeMap.find(group); it != _volumeMap.end()) {
        (it->second.first ? _volumeByGroup[it->second.second] : _created[it->second.second]).Volume = volume;
        return;
    }
    for (auto& v : _volumeByGroup)
        if (v.Group == group) {
            v.Volume = volume;
            return;
        }
    _created.push_back({volume, group});
    _volumeMap[group] = {false, _created.size() - 1};
}

void AudioController::OnInstall() {
    // A repeated install keeps the record it already has and does not load it again.
    if (!_settings._data.empty() && !_settings._loaded)
        _settings._loaded = GetWorld().Resources().LoadRecord<AudioData>(_settings._data);
    if (_settings.AddAudioListener()) AddListener();
    _trackLists.clear();
    _catch.clear();
    engine::World& w = GetWorld();
    std::string guid = engine::Guid::New([&w] { return static_cast<uint32_t>(w.Random().Next()); }).ToString();
    _commonAudioTrack = CreateTrack("AudioSource_" + guid, -1, true, false);
    if (Manager()) {
        _eventSubscriberLocal = std::make_unique<EventSubscriberLocal<GameEvent>>(Manager()->GameEvents());
        // The handler holds this, so OnOnDestroy has to end the subscription.
        _eventSubscriberLocal->Subscribe(
            EventHandler<ChangeSoundSettingsEvent>(this, &AudioController::OnChangeAudioSettings));
    }
    StartRoutine(PreLoadRoutine());
    UpdateSettings();
}

void AudioController::OnOnDestroy() {
    if (_eventSubscriberLocal) _eventSubscriberLocal->Destroy();
}

// The first wait lets OnInstall finish before any loading. There is no further wait after it, so
// the whole folder is loaded in one go.
engine::Routine AudioController::PreLoadRoutine() {
    co_await engine::WaitFrame();
    if (!_settings.PreLoad()) co_return;
    std::string folder = _settings.Data() ? _settings.Data()->ClipFolder() : "";
    // "audio/" becomes "audio" for the listing, while folder keeps its slash because it is joined
    // to the clip name as it stands: "audio/" + "click".
    std::string dir = folder.empty() ? "" : folder.substr(0, folder.size() - (folder.back() == '/' ? 1 : 0));
    std::vector<std::string> names;
    if (dir.empty() || engine::Resources::IsSafePath(dir)) {
        // With an error code, a folder that cannot be opened gives an empty listing, not an
        // exception.
        std::error_code ec;
        for (const auto& e :
             std::filesystem::directory_iterator(std::filesystem::path(GetWorld().Resources().Root()) / dir, ec))
            if (e.is_regular_file(ec) && (e.path().extension() == ".wav" || e.path().extension() == ".ogg"))
                names.push_back(e.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    for (const std::string& n : names)
        if (!_catch.count(n))
            if (auto clip = LoadClip(GetWorld(), folder + n)) _catch[n] = clip;
}

std::shared_ptr<const engine::AudioClip> AudioController::GetClip(const std::string& id) {
    if (id.empty()) return nullptr;
    if (auto it = _catch.find(id); it != _catch.end()) return it->second;
    ++_clipLoads;
    std::string folder = _settings.Data() ? _settings.Data()->ClipFolder() : "";
    auto clip = LoadClip(GetWorld(), folder + id);
    // Null is cached as well, so a missing clip is looked for in the resources once and not on
    // every request.
    _catch[id] = clip;
    return clip;
}

std::shared_ptr<const engine::AudioClip> AudioController::GetClip(std::shared_ptr<const engine::AudioClip> clip) {
    if (!clip) return nullptr;
    if (!_catch.count(clip->Name())) _catch[clip->Name()] = clip;
    return clip;
}

const AudioClipData* AudioController::GetAudioData(const std::string& id) const {
    return _settings.Data() ? _settings.Data()->GetClipData(id) : nullptr;
}

// Tracks are not touched here; subscribers react to the event. Without a game manager the value is
// stored and nobody is told.
void AudioController::SetVolumeByGroup(int group, float volume) {
    _settings.SetVolumeByGroup(group, volume);
    if (GameManager* m = GameManager::Of(GetWorld())) m->GameEvents().Publish(ChangeSoundSettingsEvent{});
}

void AudioController::SetVolumeMultiply(float a) {
    _settings.SetVolumeMultiply(a);
    UpdateSettings();
}

void AudioController::UpdateSettings() {
    for (auto& t : _trackLists) t->RefreshVolume(GetVolumeByGroup(t->Group) * _settings.VolumeMultiply());
}

void AudioController::PlayOneShot(const std::string& id, float multiply) {
    auto clip = GetClip(id);
    if (!clip || !_commonAudioTrack) return;
    // Looked up by the clip's name, the last part of its path, so the id "ui/click" uses the
    // record "click".
    const AudioClipData* record = GetAudioData(clip->Name());
    _commonAudioTrack->PlayOneShot(clip, (record ? record->Volume() : 1.0f) * multiply);
}

void AudioController::PlayOneShot(const std::vector<std::string>& ids, float multiply) {
    if (ids.empty()) return;
    PlayOneShot(Utils::RandomElement(ids, GetWorld().Random()), multiply);
}

void AudioController::PlayOneShotDelay(const std::string& id, float delay, float multiply, bool unscaled) {
    // Loads the clip before the wait, so the delay is not lengthened by a load, and an id without
    // a clip starts no routine.
    if (!GetClip(id)) return;
    StartRoutine(DelayRoutine(id, delay, multiply, unscaled));
}

void AudioController::PlayOneShotDelay(const std::vector<std::string>& ids, float delay, float multiply,
                                       bool unscaled) {
    if (ids.empty()) return;
    PlayOneShotDelay(Utils::RandomElement(ids, GetWorld().Random()), delay, multiply, unscaled);
}

// The id is taken by value because the routine resumes when the caller's string may be gone.
engine::Routine AudioController::DelayRoutine(std::string id, float delay, float multiply, bool unscaled) {
    if (unscaled)
        co_await engine::WaitRealSeconds(delay);
    else
        co_await engine::WaitSeconds(delay);
    if (GetClip(id)) PlayOneShot(id, multiply);
}

void AudioController::PlayOneShotInOnTime(const std::string& id, float multiply, float, float) {
    PlayOneShot(id, multiply);
}

// Builds an object for one clip and schedules its destruction after the clip's length. The clip
// must not be null, and the caller starts playback once it has finished the setup.
engine::Object& AudioController::Make3D(const std::string& id, engine::Vec3 pos,
                                        const std::shared_ptr<const engine::AudioClip>& clip, float volume,
                                        float maxDistance) {
    engine::Object& o = GetWorld().CreateObject("AudioClip" + id);
    o.SetPosition(pos);
    auto& s = o.AddComponent<AudioSource>();
    s.SetClip(clip);
    s.SetSpatialBlend(1);
    s.SetMaxDistance(maxDistance);
    s.SetVolume(volume);
    GetWorld().Destroy(o, clip->Length());
    return o;
}

engine::Object* AudioController::PlayOneShotInPlace3D(const std::string& id, engine::Vec3 pos, float multiplier) {
    auto clip = GetClip(id);
    if (!clip) return nullptr;
    const AudioClipData* record = GetAudioData(id);
    // A range of -1 counts as not set: it and a missing record both give 1.1, while a record with
    // 20 gives 20.
    float range = record && record->Range() != -1 ? record->Range() : 1.1f;
    engine::Object& o =
        Make3D(id, pos, clip, GetVolumeByGroup(-1) * (record ? record->Volume() : 1.0f) * multiplier, range);
    o.GetComponent<AudioSource>()->Play();
    return &o;
}

engine::Object* AudioController::PlayOneShot3D(const std::string& id, engine::Object& follow) {
    auto clip = GetClip(id);
    if (!clip) return nullptr;
    const AudioClipData* record = GetAudioData(id);
    float range = record && record->Range() != -1 ? record->Range() : 1.1f;
    engine::Object& o =
        Make3D(id, engine::Vec3(0), clip, GetVolumeByGroup(-1) * (record ? record->Volume() : 1.0f), range);
    // The object is created at the origin; AudioFallower moves it to the followed object on each
    // update and destroys it when that object is gone.
    o.AddComponent<AudioFallower>().Obj = engine::Ref<engine::Object>(follow);
    auto* s = o.GetComponent<AudioSource>();
    // Doppler would bend the pitch as the object is moved about.
    s->SetDopplerLevel(0);
    s->SetRolloffMode(engine::AudioRolloff::Linear);
    s->Play();
    return &o;
}

engine::Object* AudioController::PlayOneShot3D(const std::string& id, engine::Vec3 pos, float areaSize) {
    auto clip = GetClip(id);
    if (!clip) return nullptr;
    const AudioClipData* record = GetAudioData(id);
    engine::Object& o = Make3D(id, pos, clip, GetVolumeByGroup(-1) * (record ? record->Volume() : 1.0f),
                               areaSize > 1 ? areaSize : 1.1f);
    auto* s = o.GetComponent<AudioSource>();
    s->SetDopplerLevel(0);
    s->SetRolloffMode(engine::AudioRolloff::Linear);
    s->PlayDelayed(1.0f / static_cast<float>(clip->SampleRate()));
    return &o;
}

// Nothing here adds the caller's source to _trackLists, so its volume is worked out once, at this
// call, and UpdateSettings does not refresh it.
void AudioController::PlayOneShotExternalSource(AudioSource& s, const std::string& id, int group, float multiply) {
    auto clip = GetClip(id);
    if (!clip) return;
    const AudioClipData* record = GetAudioData(id);
    s.SetVolume(GetVolumeByGroup(group) * (record ? record->Volume() : 1.0f) * multiply);
    s.SetClip(clip);
    s.Play();
}

void AudioController::PlayOneShotExternalSource(AudioSource& s, const AudioClipData* data, const std::string& id,
                                                int group) {
    auto clip = GetClip(id);
    if (!clip) return;
    s.SetVolume(GetVolumeByGroup(group) * (data ? data->Volume() : 1.0f));
    s.SetClip(clip);
    s.Play();
}

// Puts a new AudioSource on the controller's own object and does not start it. The unique_ptr
// keeps the track's address fixed while _trackLists grows, which the returned pointer relies on.
AudioController::AudioTrack* AudioController::CreateTrack(const std::string& id, int group, bool loop,
                                                          bool doNotDestroy) {
    auto& source = GetObject().AddComponent<AudioSource>();
    const AudioClipData* record = GetAudioData(id);
    source.SetClip(GetClip(id));
    source.SetVolume(GetVolumeByGroup(group) * _settings.VolumeMultiply() * (record ? record->Volume() : 1.0f));
    source.SetLoop(loop);
    auto track = std::make_unique<AudioTrack>();
    track->Controller = this;
    track->Source = engine::Ref<AudioSource>(source);
    track->Id = id;
    track->Group = group;
    track->DoNotDestroy = doNotDestroy;
    track->Data = record;
    _trackLists.push_back(std::move(track));
    return _trackLists.back().get();
}

void AudioController::PlayTrack(AudioTrack* a, bool rebuild) {
    if (a && (rebuild || !a->IsPlaying())) a->Play();
}

// More than a pause: the track is removed and freed, so the pointer must not be used afterwards.
void AudioController::StopTrack(AudioTrack* a) {
    if (a) a->Destroy();
}

void AudioController::RemoveTrack(AudioTrack* track) {
    if (!track) return;
    // The source has to go first, since erase_if below frees the track that refers to it. Clearing
    // _commonAudioTrack lets PlayOneShot return early instead of using a freed track.
    track->DestroyInternal();
    if (track == _commonAudioTrack) _commonAudioTrack = nullptr;
    std::erase_if(_trackLists, [&](auto& t) { return t.get() == track; });
}

void AudioController::OnSceneChange(const std::string&, const std::string&) {
    std::erase_if(_trackLists, [&](auto& t) { return t.get() != _commonAudioTrack && t->IsDestroyed(); });
}

void AudioController::AddAndPlayTrackSequence(std::vector<std::string> random, int group, bool loop, std::string start,
                                              std::string final) {
    if (random.empty()) throw std::invalid_argument("a track sequence needs at least one clip");
    StopRoutine(_sequenceCoroutine);
    _sequenceCoroutine =
        StartRoutine(SequenceRoutine(std::move(random), group, loop, std::move(start), std::move(final)));
}

engine::Routine AudioController::SequenceRoutine(std::vector<std::string> random, int group, bool loop,
                                                 std::string start, std::string final) {
    AudioTrack* track = CreateTrack(Utils::RandomElement(random, GetWorld().Random()), group, false, false);
    co_await engine::WaitFrame();
    std::vector<std::string> list;
    std::vector<std::string> rest = random;
    // Draws without putting back, so each entry of random is listed exactly once, in shuffled
    // order.
    while (!rest.empty()) {
        size_t k = static_cast<size_t>(GetWorld().Random().Range(0, static_cast<int>(rest.size())));
        list.push_back(rest[k]);
        rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(k));
    }
    if (!final.empty()) list.push_back(final);
    if (!start.empty()) list.insert(list.begin(), start);
    for (size_t i = 0; i < list.size();) {
        if (auto clip = GetClip(list[i])) {
            track->PlayOneShot(clip, 1);
            co_await engine::WaitSeconds(clip->Length());
        }
        // Looping jumps back to index 1, so a start clip is heard once: intro, b, a, end, then b,
        // a, end again.
        if (loop && i + 1 >= list.size()) {
            if (list.size() < 2) co_return;
            // If no clip in the list can be loaded, this is the only wait the loop reaches;
            // without it the routine would spin forever inside one frame.
            co_await engine::WaitFrame();
            i = 1;
        } else {
            ++i;
        }
    }
}

// Plays from _from until the source stops or its time reaches _to, where -1 means no end point.
// The time is checked once a frame, so with _to at 5 playback can run slightly past 5.
engine::Routine AudioController::ControlledPlay(AudioTrack* track) {
    AudioSource* s = track->Source.Get();
    if (!s) co_return;
    s->SetTime(track->_from);
    s->Play();
    while (true) {
        // Fetched again after each wait, as the source may have been destroyed meanwhile.
        s = track->Source.Get();
        if (!s || !s->IsPlaying() || (track->_to != -1 && s->Time() >= track->_to)) {
            // Cleared first so that Stop does not try to stop the routine it is being called from.
            // Stop may also free the track, so nothing may touch it afterwards.
            track->_playCoroutine = {};
            track->Stop();
            co_return;
        }
        co_await engine::WaitFrame();
    }
}

void AudioController::AudioTrack::PlayOneShot(std::shared_ptr<const engine::AudioClip> clip, float volumeMultiply) {
    if (IsDestroyed()) return;
    Source->PlayOneShot(std::move(clip), Controller->GetVolumeByGroup(Group) * volumeMultiply);
}

void AudioController::AudioTrack::Play() {
    if (IsDestroyed()) return;
    if (!_controlPlay) return Source->Play();
    Controller->StopRoutine(_playCoroutine);
    _playCoroutine = Controller->StartRoutine(Controller->ControlledPlay(this));
}

void AudioController::AudioTrack::Stop() {
    if (IsDestroyed()) return;
    Controller->StopRoutine(_playCoroutine);
    Source->Stop();
    // Must stay last: Destroy goes through RemoveTrack, which frees this object.
    if (_destroyAfterPlay) Destroy();
}

void AudioController::AudioTrack::Destroy() {
    if (!IsDestroyed()) Controller->RemoveTrack(this);
}

// Destroys the source but not the track itself, which RemoveTrack erases afterwards. _isDestroyed
// turns a second call into a no-op.
void AudioController::AudioTrack::DestroyInternal() {
    if (_isDestroyed) return;
    if (AudioSource* s = Source.Get()) Controller->GetWorld().DestroyImmediate(*s);
    _isDestroyed = true;
}

void AudioController::AudioTrack::RefreshVolume(float groupVolume) {
    if (IsDestroyed()) return;
    // With Multiply at 1, a group volume of 0.4 and a record at 0.5, the source is set to 0.2.
    Source->SetVolume(Multiply * groupVolume * (Data ? Data->Volume() : 1.0f));
}

void AudioFallower::Update() {
    if (engine::Object* o = Obj.Get())
        GetObject().SetPosition(o->Position());
    else
        GetWorld().Destroy(GetObject());
}

void AudioControllerSubscriber::Awake() {
    AudioSource* s = GetObject().GetComponent<AudioSource>();
    if (!s) {
        s = &GetObject().AddComponent<AudioSource>();
        s->SetPlayOnAwake(false);
        s->SetSpatialBlend(1);
    }
    _audioSource = engine::Ref<AudioSource>(s);
    if (_clip) s->SetClip(_clip);
    // Read before Recompute first writes the volume, so it keeps the configured level. Each
    // Recompute scales from it: 0.8 with a group at 0.5 and no record gives 0.4 however often it
    // runs.
    _maxVolume = s->Volume();
}

void AudioControllerSubscriber::StartStep() {
    _started = true;
    GameManager* m = GameManager::Of(GetWorld());
    _audioController = m ? m->GetController<AudioController>() : nullptr;
    if (m) {
        _eventSubscriberLocal = std::make_unique<EventSubscriberMonoLocal<GameEvent>>(*this, m->GameEvents());
        _eventSubscriberLocal->Subscribe(
            EventHandler<ChangeSoundSettingsEvent>([this](ChangeSoundSettingsEvent&) { Recompute(); }));
    }
    // The volume is set before playback, so a source that plays on awake does not begin at its
    // unscaled level.
    Recompute();
    if (AudioSource* s = _audioSource.Get(); s && s->PlayOnAwake()) s->Play();
}

void AudioControllerSubscriber::Recompute() {
    AudioSource* s = _audioSource.Get();
    if (!s || !_audioController) return;
    const AudioClipData* record = _audioController->GetAudioData(_id);
    s->SetVolume(_audioController->GetVolumeByGroup(_group) * (record ? record->Volume() : 1.0f) * _maxVolume);
}

void AudioControllerSubscriber::Init(const std::string& id, int group) {
    // The controller is looked up in StartStep and the clip lookup below needs it, so an early
    // Init runs that step itself.
    if (!_started) StartStep();
    _id = id;
    if (!_clip && _audioController) _clip = _audioController->GetClip(id);
    if (AudioSource* s = _audioSource.Get()) s->SetClip(_clip);
    _group = group;
}

void AudioControllerSubscriber::OnDestroy() {
    if (_eventSubscriberLocal) _eventSubscriberLocal->Destroy();
}

void AudioController::AddListener() {
    if (!GetObject().GetComponent<engine::AudioListener>()) GetObject().AddComponent<engine::AudioListener>();
}

void AudioController::RemoveListener() {
    if (auto* listener = GetObject().GetComponent<engine::AudioListener>()) GetWorld().Destroy(*listener);
}

void PlayOneShot(engine::World& world, const std::string& id, float multiply) {
    if (auto* audio = GameManager::FindController<AudioController>(world)) audio->PlayOneShot(id, multiply);
}

}  // namespace Vexmor
