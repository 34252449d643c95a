/*
 * Plays the game from JSON requests and answers each one, with the game's time moving on only
 * while a request steps it. HandleLine parses a line for Handle, which finds the request's verb in
 * a table and runs a function of Requests. These functions push input events or work on the World
 * directly, and step the game through Frame at a fixed 1/fps of a second. What cannot be done is
 * thrown as Refused and becomes an answer with ok false. Requests give places in pixels from the
 * top left while input counts Y upwards, so ToInput stands between the two. Errors logged in the
 * meantime leave with the next answer.
 */
#include "tools/playtest/PlayDriver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Types.h"
#include "engine/input/Input.h"
#include "engine/input/InputEvent.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "framework/managers/GameManager.h"
#include "game/Game.h"
#include "game/ai/police/PoliceController.h"
#include "game/firstperson/LevelItemPlayer.h"
#include "game/level/LevelMessages.h"
#include "game/level/data/GameData.h"
#include "game/level/items/LevelItem.h"
#include "game/level/master/LevelMasterWrapper.h"
#include "game/managers/GameControllers.h"
#include "game/vehicles/LevelItemCar.h"

namespace playtest {
using engine::InputEvent;
using engine::Json;
using engine::Vec2;
using engine::Vec3;

namespace {

// A request that cannot be done: the answer says why and the run goes on.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Gives a reference into the request itself, so it holds only as long as the request does. A
// missing key is thrown as Refused, which lets the callers read required fields without a check of
// their own.
const Json& Need(const Json& request, const char* key) {
    auto it = request.find(key);
    if (it == request.end()) throw Refused(fmt::format("\"{}\" is missing", key));
    return *it;
}

Vec2 ReadPair(const Json& value, const char* key) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
        throw Refused(fmt::format("\"{}\" must be [x, y]", key));
    return {value[0].get<float>(), value[1].get<float>()};
}

Vec3 ReadTriple(const Json& value, const char* key) {
    if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
        !value[2].is_number())
        throw Refused(fmt::format("\"{}\" must be [x, y, z]", key));
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

Json ToJson(Vec3 v) { return Json::array({v.x, v.y, v.z}); }

// Takes its samples by value because it sorts them, which leaves the caller's list in the order of
// the frames. No samples give an empty object, since there is nothing to divide by or to pick
// from.
Json Percentiles(std::vector<double> ms) {
    Json out = Json::object();
    if (ms.empty()) return out;
    double sum = 0;
    for (double m : ms) sum += m;
    std::sort(ms.begin(), ms.end());
    // With an even count this is the upper of the two middle values: of 4 samples it takes index
    // 2.
    out["median"] = ms[ms.size() / 2];
    // Of 200 samples this is index 198, the second slowest. Up to 100 samples it is the slowest
    // one, as with 50, where 4950 / 100 gives index 49.
    out["p99"] = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    out["mean"] = sum / static_cast<double>(ms.size());
    return out;
}

// The reference is to the registry's own entry, so it may be kept beyond the request. Only
// registered types are found, which is why the constructor registers the game's types before any
// request can come.
const engine::TypeInfo& TypeFrom(const Json& request) {
    const Json& name = Need(request, "type");
    if (!name.is_string()) throw Refused("\"type\" must be a type name");
    const engine::TypeInfo* type = engine::Types::Global().Find(name.get<std::string>());
    if (!type) throw Refused(fmt::format("there is no type named '{}'", name.get<std::string>()));
    return *type;
}

// A component of the object that is the type or derives from it.
engine::Component* ComponentOfType(engine::Object& object, const engine::TypeInfo& type) {
    for (int i = 0; i < object.ComponentCount(); ++i) {
        engine::Component& c = object.ComponentAt(i);
        // Components without type information are passed over. Where several fit, the first in the
        // object's own order is taken, so a request cannot reach the second of two components of
        // one type.
        if (c.Type() && c.Type()->IsA(type)) return &c;
    }
    return nullptr;
}

}  // namespace

// One function for each verb, all with the same signature so that one table can hold them. As a
// nested type it may use the driver's private members, and the functions also call one another, as
// Monkey does by way of TakeACar.
struct PlayDriver::Requests {
    using Fn = std::function<Json(PlayDriver&, const Json&)>;
    static const std::map<std::string, Fn, std::less<>>& Table();

    // Turns the "id" of a request back into the object. An id outlives its object, so each request
    // looks it up afresh and is refused once the object is gone or being destroyed. Negative
    // numbers, fractions and strings are refused before the lookup.
    static engine::Object& ObjectFrom(PlayDriver& d, const Json& request) {
        const Json& id = Need(request, "id");
        if (!id.is_number_unsigned()) throw Refused("\"id\" must be an object's id");
        engine::Object* o = d.ObjectOf(id.get<uint64_t>());
        if (!o) throw Refused(fmt::format("object {} is gone", id.get<uint64_t>()));
        return *o;
    }

    // Steps the game and tells how long its frames took. "frames" is looked at first and "seconds"
    // only without it; at 60 fps 0.5 seconds become 30 frames. The loop stops early when the game
    // ends, and zero frames answer with empty timings.
    static Json Wait(PlayDriver& d, const Json& r) {
        int frames = 0;
        if (auto it = r.find("frames"); it != r.end()) {
            if (!it->is_number_integer() || it->get<int>() < 0) throw Refused("\"frames\" must be a count");
            frames = it->get<int>();
        } else {
            const Json& s = Need(r, "seconds");
            if (!s.is_number() || s.get<double>() < 0) throw Refused("\"seconds\" must be a length of time");
            frames = static_cast<int>(std::lround(s.get<double>() * d._options.fps));
        }
        // Frame adds a time for every step, whichever request made it. Without this the answer
        // would mix in frames from earlier taps, looks and clicks.
        d._frameMs.clear();
        for (int i = 0; i < frames && !d._runtime->Ended(); ++i) d.Frame();
        return {{"frameMs", Percentiles(d._frameMs)}};
    }

    // "down" and "up" only queue the event, which the game meets in the next frame that some
    // request runs. So several keys can be put down for one and the same frame, and a key stays
    // down over later requests until its "up".
    static Json Key(PlayDriver& d, const Json& r) {
        const Json& key = Need(r, "key");
        const Json& state = Need(r, "state");
        if (!key.is_string() || key.get<std::string>().empty()) throw Refused("\"key\" must be a key's name");
        std::string s = state.is_string() ? state.get<std::string>() : "";
        auto& input = d.World().Input();
        if (s == "down" || s == "up") {
            input.Push(InputEvent::Key(key.get<std::string>(), s == "down"));
        } else if (s == "tap") {
            // A tap is spread over two frames, so that the game has one frame with the key down
            // before the release arrives.
            input.Push(InputEvent::Key(key.get<std::string>(), true));
            d.Frame();
            input.Push(InputEvent::Key(key.get<std::string>(), false));
            d.Frame();
        } else {
            throw Refused("\"state\" must be down, up or tap");
        }
        return Json::object();
    }

    // Text as the system hands it over once the keys are composed: it reaches the focused field in the next frame.
    static Json Type(PlayDriver& d, const Json& r) {
        const Json& text = Need(r, "text");
        if (!text.is_string()) throw Refused("\"text\" must be a string");
        d.World().Input().Push(InputEvent::Text(text.get<std::string>()));
        d.Frame();
        return Json::object();
    }

    // Moves, presses and turns the wheel in that order, so one request can go to a place and press
    // there. "at" wins over "by" when both are given. Apart from a tap, nothing here runs a frame.
    static Json Mouse(PlayDriver& d, const Json& r) {
        auto& input = d.World().Input();
        bool any = false;
        if (auto it = r.find("at"); it != r.end()) {
            Vec2 at = ReadPair(*it, "at");
            // The motion is the way from the last known pointer place: from (100, 100) to (130,
            // 90) it is (30, -10) from the top left, and is pushed as (30, 10) because input has Y
            // upwards. Every function that moves the pointer must keep _mouse up to date, or the
            // next motion is wrong.
            Vec2 motion = at - d._mouse;
            d._mouse = at;
            input.Push(InputEvent::MouseMoved(d.ToInput(at), {motion.x, -motion.y}));
            any = true;
        } else if (auto by = r.find("by"); by != r.end()) {
            Vec2 delta = ReadPair(*by, "by");
            d._mouse += delta;
            input.Push(InputEvent::MouseMoved(d.ToInput(d._mouse), {delta.x, -delta.y}));
            any = true;
        }
        if (auto it = r.find("button"); it != r.end()) {
            if (!it->is_number_integer() || it->get<int>() < 0 || it->get<int>() >= engine::Input::MouseButtonCount)
                throw Refused("\"button\" must be 0 to 4");
            int button = it->get<int>();
            const Json& state = Need(r, "state");
            std::string s = state.is_string() ? state.get<std::string>() : "";
            Vec2 at = d.ToInput(d._mouse);
            if (s == "down" || s == "up") {
                input.Push(InputEvent::MouseButton(button, s == "down", at));
            } else if (s == "tap") {
                input.Push(InputEvent::MouseButton(button, true, at));
                d.Frame();
                input.Push(InputEvent::MouseButton(button, false, at));
                d.Frame();
            } else {
                throw Refused("\"state\" must be down, up or tap");
            }
            any = true;
        }
        if (auto it = r.find("wheel"); it != r.end()) {
            // A plain number is the usual vertical wheel; a pair also gives the sideways notches.
            Vec2 notches = it->is_number() ? Vec2{0, it->get<float>()} : ReadPair(*it, "wheel");
            input.Push(InputEvent::Wheel(notches));
            any = true;
        }
        if (!any) throw Refused("a mouse request needs \"at\", \"by\", \"button\" or \"wheel\"");
        return Json::object();
    }

    // Queues one event of a finger and runs no frame, so several fingers can change within one
    // frame. Whoever sends "down" must send "up" or "cancel" with the same finger number later.
    static Json Touch(PlayDriver& d, const Json& r) {
        const Json& finger = Need(r, "finger");
        if (!finger.is_number_integer()) throw Refused("\"finger\" must be a number");
        const Json& state = Need(r, "state");
        static const std::map<std::string, InputEvent::Type, std::less<>> States = {
            {"down", InputEvent::Type::FingerDown},
            {"move", InputEvent::Type::FingerMove},
            {"up", InputEvent::Type::FingerUp},
            {"cancel", InputEvent::Type::FingerCancel}};
        auto type = state.is_string() ? States.find(state.get<std::string>()) : States.end();
        if (type == States.end()) throw Refused("\"state\" must be down, move, up or cancel");
        Vec2 at = ReadPair(Need(r, "at"), "at");
        d.World().Input().Push(InputEvent::Finger(type->second, finger.get<int64_t>(), d.ToInput(at)));
        return Json::object();
    }

    // Where the main camera looks, as yaw (right positive) and pitch (down positive) in degrees.
    static Vec2 ViewAngles(PlayDriver& d) {
        engine::Camera* camera = engine::Camera::Main(d.World());
        if (!camera) throw Refused("there is no main camera");
        // Yaw is 0 along +Z and 90 along +X. The clamp is there because rounding can leave a unit
        // vector's y a little beyond 1, where asin is not a number.
        const Vec3 f = camera->GetObject().Forward();
        return {glm::degrees(std::atan2(f.x, f.z)), glm::degrees(-std::asin(glm::clamp(f.y, -1.0f, 1.0f)))};
    }

    // Brings an angle into -180 up to but not including 180, so a difference of yaws is the short
    // way round. From 170 to -170 the plain difference is -340; floor(-160 / 360) is -1, which
    // gives 20.
    static float WrapDegrees(float a) { return a - 360.0f * std::floor((a + 180.0f) / 360.0f); }

    // One look movement as the player makes it: the mouse on a desktop, a finger drag on a phone. The finger
    // starts where the look area is free of buttons.
    static void Look(PlayDriver& d, Vec2 delta) {
        auto& input = d.World().Input();
        if (d._options.platform != engine::PlatformKind::Phone) {
            d._mouse += delta;
            input.Push(InputEvent::MouseMoved(d.ToInput(d._mouse), {delta.x, -delta.y}));
            d.Frame();
            return;
        }
        // A number apart from the 1 that Click uses and those from 20 up that Monkey uses, so a
        // look does not lift or move one of their fingers.
        constexpr int64_t LookFinger = 9;
        const Vec2 start{d._options.size.x * 0.55f, d._options.size.y * 0.3f};
        // Down, move and up each get their own frame, so the drag is seen as a drag. The finger is
        // lifted each time, and every look begins again from the same start with the whole way
        // ahead of it.
        input.Push(InputEvent::Finger(InputEvent::Type::FingerDown, LookFinger, d.ToInput(start)));
        d.Frame();
        input.Push(InputEvent::Finger(InputEvent::Type::FingerMove, LookFinger, d.ToInput(start + delta)));
        d.Frame();
        input.Push(InputEvent::Finger(InputEvent::Type::FingerUp, LookFinger, d.ToInput(start + delta)));
        d.Frame();
    }

    // Lets a turn that goes on over several frames come to rest before the view is measured. A
    // measurement taken too early would make the gain in Aim too small and its next steps too
    // long.
    static void Settle(PlayDriver& d) {
        constexpr int SettleFrames = 20;
        for (int i = 0; i < SettleFrames && !d._runtime->Ended(); ++i) d.Frame();
    }

    // Turns the view by look input until it points at the target: a probe move measures how far a pixel turns
    // the view, then a few corrections close the rest.
    static Json Aim(PlayDriver& d, const Json& r) {
        // The target's place is read once, here. An object that moves while the view turns is
        // aimed at where it stood when the request came.
        Vec3 target = r.contains("at") ? ReadTriple(r["at"], "at") : ObjectFrom(d, r).Position();
        engine::Camera* camera = engine::Camera::Main(d.World());
        if (!camera) throw Refused("there is no main camera");
        // Worked out anew for each correction, since the camera itself may move during the frames
        // that Look and Settle run.
        auto wanted = [&] {
            const Vec3 dir = glm::normalize(target - camera->GetObject().Position());
            return Vec2{glm::degrees(std::atan2(dir.x, dir.z)),
                        glm::degrees(-std::asin(glm::clamp(dir.y, -1.0f, 1.0f)))};
        };
        // The probe starts small, since a phone's look turns far per pixel, and grows until it turns the view.
        constexpr float MinTurn = 0.5f;
        constexpr float MaxProbe = 200;
        Vec2 gain{0};
        Vec2 turned{0};
        // Tries 1, 4, 16 and 64 pixels; the next, 256, is beyond MaxProbe. Both axes must turn by
        // MinTurn, since the gain of each is used as a divisor below, and a turn too small to
        // measure well would make it useless.
        for (float probe = 1; probe <= MaxProbe && std::min(std::abs(turned.x), std::abs(turned.y)) < MinTurn;
             probe *= 4) {
            const Vec2 before = ViewAngles(d);
            Look(d, {probe, probe});
            Settle(d);
            const Vec2 after = ViewAngles(d);
            turned = {WrapDegrees(after.x - before.x), after.y - before.y};
            // Degrees of view for each pixel of look, by axis and with its sign. A probe of 4
            // pixels that turns the view by 2 degrees gives 0.5.
            gain = turned / probe;
        }
        if (std::min(std::abs(turned.x), std::abs(turned.y)) < MinTurn)
            throw Refused("look input does not turn the view");
        constexpr int Corrections = 16;
        constexpr float Close = 0.3f;
        Vec2 error{0};
        for (int i = 0; i < Corrections; ++i) {
            const Vec2 now = ViewAngles(d);
            const Vec2 want = wanted();
            error = {WrapDegrees(want.x - now.x), want.y - now.y};
            if (std::abs(error.x) < Close && std::abs(error.y) < Close) break;
            // Steps of at most 30 degrees, so that the pitch never runs into its stop on the way.
            constexpr float MaxStep = 30;
            const Vec2 step = glm::clamp(error, Vec2{-MaxStep}, Vec2{MaxStep});
            // Dividing by the gain turns degrees into pixels: 30 degrees at 0.5 degrees a pixel
            // are 60 pixels. A negative gain turns the movement round, so an inverted axis is
            // handled as well.
            Look(d, {step.x / gain.x, step.y / gain.y});
            Settle(d);
        }
        return {{"error", Json::array({error.x, error.y})}};
    }

    static Json Find(PlayDriver& d, const Json& r) {
        const engine::TypeInfo& type = TypeFrom(r);
        Json objects = Json::array();
        d.World().ForEachObject([&](engine::Object& o) {
            if (o.IsDestroying() || !ComponentOfType(o, type)) return;
            Json screen = Json(nullptr);
            Vec2 s = d.Screen(o.Position());
            // Screen marks a point without a place on screen by a value that is not a number, and
            // only such a value differs from itself. The answer then keeps null, because JSON has
            // no way to write it.
            if (s.x == s.x) screen = Json::array({s.x, s.y});
            objects.push_back({{"id", IdOf(o)},
                               {"name", o.Name()},
                               {"path", o.Path()},
                               {"active", o.ActiveInHierarchy()},
                               {"position", ToJson(o.Position())},
                               {"screen", screen}});
        });
        return {{"objects", objects}};
    }

    static Json Get(PlayDriver& d, const Json& r) {
        engine::Object& o = ObjectFrom(d, r);
        const engine::TypeInfo& type = TypeFrom(r);
        engine::Component* c = ComponentOfType(o, type);
        if (!c) throw Refused(fmt::format("'{}' has no {}", o.Path(), type.name));
        Json fields = Json::object();
        engine::SaveContext context;
        // The component's own type, not the one asked for: a request for a base type is answered
        // with the fields of the derived one.
        const engine::TypeInfo& actual = *c->Type();
        // Field writers and actions take an untyped pointer. Where the type has a conversion, it
        // must be used, since the component's address need not be the one they expect.
        void* self = actual.fromComponent ? actual.fromComponent(c) : c;
        for (const engine::FieldInfo& field : actual.fields) {
            if (!field.write) continue;
            Json value;
            field.write(self, value, context);
            fields[field.name] = value;
        }
        fields["enabled"] = c->Enabled();
        return {{"fields", fields}};
    }

    static Json Call(PlayDriver& d, const Json& r) {
        engine::Object& o = ObjectFrom(d, r);
        const engine::TypeInfo& type = TypeFrom(r);
        engine::Component* c = ComponentOfType(o, type);
        if (!c) throw Refused(fmt::format("'{}' has no {}", o.Path(), type.name));
        const Json& name = Need(r, "action");
        // The action too is looked up on the component's own type, so one that a derived type adds
        // can be called through its base's name. A name that is missing from it, or is no string,
        // ends in the same refusal.
        const engine::ActionInfo* action = name.is_string() ? c->Type()->FindAction(name.get<std::string>()) : nullptr;
        if (!action) throw Refused(fmt::format("{} has no action '{}'", c->Type()->name, name.dump()));
        Json args = r.contains("args") ? r["args"] : Json::array();
        // Lets a single argument stand without its brackets: 5 becomes [5].
        if (!args.is_array()) args = Json::array({args});
        engine::LoadContext context("request", &o);
        try {
            action->call(c->Type()->fromComponent ? c->Type()->fromComponent(c) : c, args, context);
        } catch (const engine::ContentError& e) {
            // Arguments the action cannot read are the request's mistake, so they turn into an
            // answer. Other exceptions pass through here and through Handle to the caller.
            throw Refused(e.what());
        }
        return Json::object();
    }

    // A catalogue item put down where asked, as a confirmed placement leaves it, without spending tickets.
    static Json Spawn(PlayDriver& d, const Json& r) {
        const Json& id = Need(r, "item");
        if (!id.is_string()) throw Refused("\"item\" must be a catalogue id");
        const Vec3 at = ReadTriple(Need(r, "at"), "at");
        auto* manager = Vexmor::GameManager::Of(d.World());
        auto* data = manager ? manager->GetController<DataBaseControllerWrapper>() : nullptr;
        ::GameData* game = data ? data->GetGameData() : nullptr;
        if (!game) throw Refused("the game's data is not loaded");
        const Data::LevelItem* record = game->GetItemById(id.get<std::string>());
        if (!record) throw Refused(fmt::format("no catalogue item '{}'", id.get<std::string>()));
        auto* master = manager->GetFirstLevelMasterAs<LevelMasterWrapper>();
        if (!master) throw Refused("no map is running");
        ::LevelItem* item = record->GetItem(d.World(), master->LevelField());
        if (!item) throw Refused(fmt::format("'{}' could not be made", id.get<std::string>()));
        item->SetSpawnedFromUi();
        // Put in place before Spawned is called, so that whatever Spawned does, it does at the
        // asked position and not where the item was made.
        item->GetObject().SetPosition(at);
        item->Spawned();
        return {{"id", IdOf(item->GetObject())}};
    }

    // Only sets the position. No frame is run, so the effect on the rest of the game shows once a
    // later request steps it.
    static Json Place(PlayDriver& d, const Json& r) {
        engine::Object& o = ObjectFrom(d, r);
        o.SetPosition(ReadTriple(Need(r, "at"), "at"));
        return Json::object();
    }

    // A control a press would reach now: active, interactable, on an overlay canvas, and front-most at its centre;
    // none while the mouse is the pointer and its cursor is locked for looking.
    struct Control {
        engine::Selectable* selectable;
        engine::Vec4 rect;  // x, y from the top left, width, height, in pixels
        Vec2 centre;        // in input's pixels, Y up
    };

    static std::vector<Control> Controls(PlayDriver& d) {
        std::vector<Control> out;
        auto* ui = d.World().GetSystem<engine::UiSystem>();
        if (!ui) return out;
        if (d._options.platform != engine::PlatformKind::Phone && !d.World().Input().MousePoints()) return out;
        // Bounds are read and hits are tested just below, so the layout must first catch up with
        // what changed since the last one.
        ui->UpdateLayout();
        std::vector<engine::Selectable*> all;
        d.World().FindAll(all);
        for (engine::Selectable* s : all) {
            if (!s->IsActiveAndEnabled() || !s->IsInteractable()) continue;
            auto* rect = s->GetComponent<engine::RectTransform>();
            engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
            if (!canvas || canvas->Mode() != engine::CanvasMode::Overlay) continue;
            engine::UiRect r = rect->CanvasBounds();
            float scale = canvas->ScaleFactor();
            // Canvas bounds are in the canvas's own units; the scale factor makes them pixels. At
            // a scale of 1.5 an edge at 200 lies at pixel 300.
            Vec2 min = r.min * scale, max = r.max * scale;
            Vec2 centre = (min + max) * 0.5f;
            engine::Object* front = ui->FrontMost(centre);
            bool reached = false;
            // What lies front-most is often a child, such as the label on a button, so the walk
            // goes up the parents until it meets the control. A window or another control on top
            // leads up a different branch, and the control is left out.
            for (engine::Object* o = front; o && !reached; o = o->Parent()) reached = o == &s->GetObject();
            if (!reached) continue;
            float height = static_cast<float>(d._options.size.y);
            // The rect is turned to count from the top left: in a picture 720 high, a control
            // whose upper edge is at Y 700 begins at 20. The centre stays as input wants it, so it
            // must not go through ToInput again.
            out.push_back({s, {min.x, height - max.y, max.x - min.x, max.y - min.y}, centre});
        }
        return out;
    }

    // The first text found among the object and its children, as the game shows it at that moment;
    // empty for a control without any. TakeACar finds the phone's Drive button by it.
    static std::string LabelOf(engine::Selectable& s) {
        std::vector<engine::Text*> texts;
        s.GetObject().GetComponentsInChildren(texts);
        return texts.empty() ? std::string() : texts.front()->GetText();
    }

    static Json ListControls(PlayDriver& d, const Json&) {
        Json controls = Json::array();
        for (const Control& c : Controls(d))
            controls.push_back({{"id", IdOf(c.selectable->GetObject())},
                                {"path", c.selectable->GetObject().Path()},
                                {"label", LabelOf(*c.selectable)},
                                {"rect", Json::array({c.rect.x, c.rect.y, c.rect.z, c.rect.w})}});
        return {{"controls", controls}};
    }

    // Presses and releases at the control's centre, by finger on a phone and by mouse elsewhere.
    static Json Click(PlayDriver& d, const Json& r) {
        engine::Object& target = ObjectFrom(d, r);
        // Collected anew for each click, since a control listed by an earlier request may be
        // covered or switched off by now. The centre is kept as a value, so the release below
        // still has it when the press has done away with the control.
        std::vector<Control> controls = Controls(d);
        auto it = std::find_if(controls.begin(), controls.end(),
                               [&](const Control& c) { return &c.selectable->GetObject() == &target; });
        if (it == controls.end())
            throw Refused(fmt::format("'{}' is not a control a press would reach now", target.Path()));
        auto& input = d.World().Input();
        if (d._options.platform == engine::PlatformKind::Phone) {
            input.Push(InputEvent::Finger(InputEvent::Type::FingerDown, 1, it->centre));
            d.Frame();
            input.Push(InputEvent::Finger(InputEvent::Type::FingerUp, 1, it->centre));
            d.Frame();
        } else {
            // _mouse counts from the top left while the centre has Y upwards, so it is turned over
            // before the motion is taken. Move and press then share a frame, and the release has
            // the next one.
            Vec2 topLeft{it->centre.x, static_cast<float>(d._options.size.y) - it->centre.y};
            Vec2 motion = topLeft - d._mouse;
            d._mouse = topLeft;
            input.Push(InputEvent::MouseMoved(it->centre, {motion.x, -motion.y}));
            input.Push(InputEvent::MouseButton(0, true, it->centre));
            d.Frame();
            input.Push(InputEvent::MouseButton(0, false, it->centre));
            d.Frame();
        }
        return Json::object();
    }

    // The spawnable items of the game's catalogue, with the pictures their tiles show.
    static Json Catalogue(PlayDriver& d, const Json&) {
        auto* manager = Vexmor::GameManager::Of(d.World());
        auto* data = manager ? manager->GetController<DataBaseControllerWrapper>() : nullptr;
        ::GameData* game = data ? data->GetGameData() : nullptr;
        if (!game) throw Refused("the game's data is not loaded");
        Json items = Json::array();
        for (const auto& item : game->LevelItems)
            if (item)
                items.push_back({{"id", item->Id()},
                                 {"category", engine::EnumName(item->Category())},
                                 {"cost", item->TicketCost()},
                                 {"picture", item->Picture()}});
        return {{"items", items}};
    }

    // Draws one frame with the picture and writes it; the frame also advances the game like any other.
    static Json Shot(PlayDriver& d, const Json& r) {
        const Json& file = Need(r, "file");
        if (!file.is_string() || file.get<std::string>().empty()) throw Refused("\"file\" must be a file name");
        auto* render = d.World().GetSystem<engine::RenderSystem>();
        if (!render) throw Refused("nothing draws in this run");
        // The order matters: the capture is asked for and drawing switched on before the one frame
        // that is to be drawn. Drawing is switched off again afterwards, so that the frames of
        // other requests stay cheap.
        render->RequestCapture(file.get<std::string>());
        d.World().SetDrawing(true);
        auto start = std::chrono::steady_clock::now();
        d.Frame();
        // The frame as a player pays for it: without reading the picture back and writing it.
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() -
                    render->LastCaptureSeconds() * 1000;
        d.World().SetDrawing(false);
        if (!std::filesystem::exists(file.get<std::string>()))
            throw Refused(fmt::format("the picture could not be written to '{}'", file.get<std::string>()));
        return {{"drawCalls", render->Stats().drawCalls}, {"triangles", render->Stats().triangles}, {"drawMs", ms}};
    }

    static Json Status(PlayDriver& d, const Json&) {
        engine::World& w = d.World();
        size_t awake = 0;
        if (auto* physics = w.GetSystem<engine::PhysicsSystem>()) awake = physics->Simulation().MovedBodies().size();
        // Stays null where no map is running, so a menu can be told from both modes.
        Json mode = nullptr;
        if (auto* manager = Vexmor::GameManager::Of(d.World()))
            if (auto* master = manager->GetFirstLevelMasterAs<LevelMasterWrapper>())
                mode = master->GameMode == GameModeE::Play ? "Play" : "Edit";
        Json sounds = Json::array();
        if (auto* audio = w.GetSystem<engine::AudioSystem>())
            for (std::string& clip : audio->TakePlayedClips()) sounds.push_back(std::move(clip));
        // The hash is written as 16 hex digits in a string, because many JSON readers keep numbers
        // as doubles and would lose the low bits of a 64-bit one.
        return {{"scene", w.ActiveScene().Name()},
                {"mode", mode},
                {"frame", w.Time().FrameCount()},
                {"timeScale", w.Time().TimeScale()},
                {"objects", w.ObjectCount()},
                {"awakeBodies", awake},
                {"sounds", sounds},
                {"hash", fmt::format("{:016x}", w.StateHash())}};
    }

    static LevelItemPlayer* PlayerOf(PlayDriver& d) {
        std::vector<LevelItemPlayer*> players;
        d.World().FindAll(players, true);
        return players.empty() ? nullptr : players.front();
    }

    // Decides by the player's own link to a vehicle, so it is also false when there is no player.
    static bool Drives(PlayDriver& d) {
        LevelItemPlayer* player = PlayerOf(d);
        return player && player->Vehicle.Get();
    }

    // The car the player is given: set down beside him, facing his way, and taken as a player takes one, with
    // the interact key or the phone's Drive button. A car of the monkey's that could not be taken makes way for a
    // new one, so that a wreck is not tried again and again.
    static bool TakeACar(PlayDriver& d, engine::Ref<LevelItemCar>& car) {
        LevelItemPlayer* player = PlayerOf(d);
        if (!player || player->IsDead() || !player->GetObject().ActiveInHierarchy()) return false;
        // Not in Edit mode or a window: those are the monkey's to leave.
        auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(d.World());
        if (!master || master->GameMode != GameModeE::Play || d.World().Time().TimeScale() == 0) return false;
        Vec3 ahead = player->GetObject().Forward();
        ahead.y = 0;
        // The forward direction was laid flat above. Looking straight up or down leaves almost
        // nothing of it, and normalizing that would divide by nearly zero, so +Z stands in.
        ahead = glm::length(ahead) > 0.01f ? glm::normalize(ahead) : Vec3{0, 0, 1};
        // A quarter turn to the right in the ground plane: facing +Z gives +X. A player at the
        // origin facing +Z thus gets the car at (2.8, 0.3, 0), a little above his own height.
        const Vec3 right(ahead.z, 0, -ahead.x);
        const Vec3 beside = player->GetObject().Position() + right * 2.8f + Vec3{0, 0.3f, 0};
        // A car with somebody at the wheel is only let go, not moved or destroyed; otherwise it
        // would be pulled away from under its driver. An empty one is used again.
        if (car.Get() && car->HasDriver()) car = {};
        if (!car.Get()) {
            const Json spawned = Spawn(d, {{"item", "Hatchback"}, {"at", ToJson(beside)}});
            engine::Object* o = d.ObjectOf(spawned["id"].get<uint64_t>());
            car = engine::Ref<LevelItemCar>(o ? o->GetComponent<LevelItemCar>() : nullptr);
            if (!car.Get()) return false;
        }
        car->GetObject().SetPosition(beside);
        car->GetObject().SetRotation(engine::math::LookRotation(ahead));
        // One second for the car to come to rest. It may be destroyed meanwhile, which is why the
        // reference is asked again after these frames and after the later ones.
        for (int i = 0; i < d._options.fps && !d._runtime->Ended(); ++i) d.Frame();
        engine::Object* body = car.Get() ? car->GetObject().Find("Body Collider") : nullptr;
        try {
            if (car.Get()) Aim(d, {{"id", IdOf(body ? *body : car->GetObject())}});
        } catch (const Refused&) {
            // A window or a blast has the view.
        }
        if (d._options.platform == engine::PlatformKind::Phone) {
            for (const Control& c : Controls(d))
                if (LabelOf(*c.selectable) == "Drive") {
                    // Stops at the first match: Click runs frames, after which the pointers in
                    // this list may no longer be good.
                    Click(d, {{"id", IdOf(c.selectable->GetObject())}});
                    break;
                }
        } else {
            Key(d, {{"key", "F"}, {"state", "tap"}});
        }
        for (int i = 0; i < d._options.fps / 2 && !d._runtime->Ended(); ++i) d.Frame();
        if (Drives(d)) return true;
        // Only a car without a driver is destroyed. The reference is cleared in either case, so
        // the next try begins with a new car.
        if (car.Get() && !car->HasDriver()) d.World().Destroy(car->GetObject());
        car = {};
        return false;
    }

    // Kills by the player, as the level's bus tells of them, until the wanted level is at its top.
    static void RaiseTheAlarm(PlayDriver& d) {
        auto* master = Vexmor::GameManager::FindLevelMaster<LevelMasterWrapper>(d.World());
        auto* police = master ? master->GetController<PoliceController>() : nullptr;
        LevelItemPlayer* player = PlayerOf(d);
        if (!police || !master || !player) throw Refused("this map has no police to chase the player");
        constexpr int MostKills = 100;
        // The outer loop goes on as long as the inner one has changed the stars; -2 lets it begin
        // at a level of 0. At the top, 100 more kills change nothing, the stars equal the
        // remembered value and it ends. Both bounds keep a level that never rises from looping for
        // ever.
        for (int kill = 0, stars = -2; kill < MostKills && police->Stars() != stars; ++kill) {
            stars = police->Stars();
            for (int again = 0; again < MostKills && police->Stars() == stars; ++again) {
                LevelCharacterDeadEvent e(master);
                e.From = engine::Ref<LevelEntity>(player);
                master->EventManager().Publish(e);
            }
        }
        d.Frame();
    }

    // Seeded random play: keys, looks and presses, a few times a second. With "start" "car" the player drives
    // (and gets back into a car when the monkey has left it a while); with "chase" he drives with the police after
    // him at their top wanted level. At the wheel the keys are mostly the driving ones and the presses mostly on
    // controls. The answer counts the objects whose place is no longer a number.
    static Json Monkey(PlayDriver& d, const Json& r) {
        const Json& s = Need(r, "seconds");
        if (!s.is_number() || s.get<double>() < 0) throw Refused("\"seconds\" must be a length of time");
        // A "start" that is no string is read as empty, and the next check refuses it because the
        // key is there all the same.
        const std::string start = r.contains("start") && r["start"].is_string() ? r["start"].get<std::string>() : "";
        if (r.contains("start") && start != "car" && start != "chase") throw Refused("\"start\" must be car or chase");
        static const char* Keys[] = {"W", "A", "S", "D", "Space", "Left Shift", "Left Ctrl", "E",  "F",
                                     "R", "Q", "1", "2", "3",     "4",          "5",         "Tab"};
        static const char* DriveKeys[] = {"W", "A", "S", "D", "Space", "Left Shift"};
        engine::Ref<LevelItemCar> car;
        // A player who cannot take one now (dead, in a window) gets into one later.
        if (!start.empty() && !Drives(d)) TakeACar(d, car);
        if (start == "chase") RaiseTheAlarm(d);
        // Each monkey request takes the next seed: with an option of 7 the first plays with 7 and
        // the second with 8. Repeating the same requests in the same order therefore begins each
        // one with the same seed again.
        engine::Random random(d._monkeySeed++);
        auto& input = d.World().Input();
        const bool phone = d._options.platform == engine::PlatformKind::Phone;
        int frames = static_cast<int>(std::lround(s.get<double>() * d._options.fps));
        // The keys now down. It decides whether a picked key is pressed or released, and what must
        // be let go at the end.
        std::vector<std::string> held;
        // A phone's presses are fingers, held a while as on the pedals; each has its frame of release.
        struct Finger {
            int64_t id;
            Vec2 at;
            int until;
        };
        std::vector<Finger> fingers;
        constexpr int64_t FirstFinger = 20;
        int onFoot = 0, driven = 0;
        for (int i = 0; i < frames && !d._runtime->Ended(); ++i) {
            const bool driving = Drives(d);
            onFoot = driving ? 0 : onFoot + 1;
            driven += driving ? 1 : 0;
            // Two seconds out of the car in a driving run: back into one.
            if (!start.empty() && onFoot > 2 * d._options.fps) {
                // Starts the count again before the try, so after a failed one the player has
                // another two seconds before the next.
                onFoot = 0;
                TakeACar(d, car);
            }
            // Lifts the fingers whose time is up before new ones are put down, so a number is
            // released before it is given out again. Erasing moves the next finger to the same
            // index, hence f only advances when nothing was removed.
            for (size_t f = 0; f < fingers.size();)
                if (fingers[f].until <= i) {
                    input.Push(InputEvent::Finger(InputEvent::Type::FingerUp, fingers[f].id, d.ToInput(fingers[f].at)));
                    fingers.erase(fingers.begin() + static_cast<std::ptrdiff_t>(f));
                } else {
                    ++f;
                }
            if (random.Range(0, 6) == 0) {
                int pick = random.Range(0, 4);
                // A desktop drives by keys: at the wheel, presses are rarer.
                if (driving && !phone && pick >= 2 && random.Range(0, 5) != 0) pick = 0;
                if (pick == 0) {
                    std::string key = driving && random.Range(0, 10) != 0
                                          ? DriveKeys[random.Range(0, static_cast<int>(std::size(DriveKeys)))]
                                          : Keys[random.Range(0, static_cast<int>(std::size(Keys)))];
                    // Every pick of a key turns it over: the first presses it, the next releases
                    // it. Keys so stay down for differing times and overlap, as when steering with
                    // the throttle held.
                    bool down = std::find(held.begin(), held.end(), key) == held.end();
                    input.Push(InputEvent::Key(key, down));
                    if (down)
                        held.push_back(key);
                    else
                        held.erase(std::find(held.begin(), held.end(), key));
                } else if (pick == 1) {
                    Vec2 delta{random.Range(-40.0f, 40.0f), random.Range(-20.0f, 20.0f)};
                    // The pointer stops at the edge of the picture, but the motion is passed on
                    // whole, so the view can go on turning there.
                    d._mouse = glm::clamp(d._mouse + delta, Vec2{0}, Vec2(d._options.size));
                    input.Push(InputEvent::MouseMoved(d.ToInput(d._mouse), {delta.x, -delta.y}));
                } else {
                    // Mostly on the controls a press would reach, sometimes anywhere.
                    std::vector<Control> controls = Controls(d);
                    Vec2 at{random.Range(0.0f, float(d._options.size.x)), random.Range(0.0f, float(d._options.size.y))};
                    // A press lands just anywhere about one time in ten at the wheel and one in
                    // four on foot, or whenever there is no control to reach.
                    if (!controls.empty() && random.Range(0, driving ? 10 : 4) != 0) {
                        const Control& c = controls[random.Range(0, static_cast<int>(controls.size()))];
                        // Back to counting from the top left, since everything below sends the
                        // place through ToInput.
                        at = {c.centre.x, static_cast<float>(d._options.size.y) - c.centre.y};
                    }
                    if (phone) {
                        constexpr size_t MostFingers = 3;
                        if (fingers.size() < MostFingers) {
                            // The lowest free number from 20 up: with 20 and 22 down, the next
                            // finger is 21. Two fingers with one number could not be told apart at
                            // their release.
                            int64_t id = FirstFinger;
                            while (std::any_of(fingers.begin(), fingers.end(),
                                               [&](const Finger& f) { return f.id == id; }))
                                ++id;
                            // Held for at least one frame, so the release never comes in the same
                            // frame as the press, and for up to about three seconds.
                            fingers.push_back({id, at, i + random.Range(1, 3 * d._options.fps)});
                            input.Push(InputEvent::Finger(InputEvent::Type::FingerDown, id, d.ToInput(at)));
                        }
                    } else {
                        d._mouse = at;
                        // Zero motion: the pointer is set down on the target, and the jump there
                        // is not handed to the game as a look movement.
                        input.Push(InputEvent::MouseMoved(d.ToInput(at), {0, 0}));
                        input.Push(InputEvent::MouseButton(0, true, d.ToInput(at)));
                        // An extra frame between press and release. It is counted neither among
                        // the frames of the loop nor in the time driven.
                        d.Frame();
                        input.Push(InputEvent::MouseButton(0, false, d.ToInput(at)));
                    }
                }
            }
            d.Frame();
        }
        // Whatever is still down is let go, and one more frame lets the game take the releases in.
        // Otherwise held keys would go on steering through the requests that follow.
        for (const std::string& key : held) input.Push(InputEvent::Key(key, false));
        for (const Finger& f : fingers)
            input.Push(InputEvent::Finger(InputEvent::Type::FingerUp, f.id, d.ToInput(f.at)));
        d.Frame();
        int nonFinite = 0;
        d.World().ForEachObject([&](engine::Object& o) {
            const Vec3 p = o.Position();
            // Tells of positions that a broken calculation has turned into infinity or not a
            // number.
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) ++nonFinite;
        });
        // The driven time counts the loop's frames that began at the wheel: 90 of them at 60 fps
        // are 1.5 seconds.
        return {{"driving", Drives(d)},
                {"secondsDriven", static_cast<double>(driven) / d._options.fps},
                {"nonFinite", nonFinite}};
    }
};

const std::map<std::string, PlayDriver::Requests::Fn, std::less<>>& PlayDriver::Requests::Table() {
    // Built once, on first use. A new request needs its function above and its verb here; Handle
    // finds it with nothing else changed.
    static const std::map<std::string, Fn, std::less<>> table = {
        {"wait", Wait},           {"key", Key},       {"type", Type}, {"mouse", Mouse},           {"touch", Touch},
        {"find", Find},           {"get", Get},       {"call", Call}, {"place", Place},           {"spawn", Spawn},
        {"status", Status},       {"monkey", Monkey}, {"shot", Shot}, {"controls", ListControls}, {"click", Click},
        {"catalogue", Catalogue}, {"aim", Aim},
    };
    return table;
}

PlayDriver::PlayDriver(const DriverOptions& options) : _options(options), _monkeySeed(options.seed) {
    // Added before the runtime is made, so errors from loading the scene are kept too. Only
    // messages of level Error count. _errors is emptied by each answer, while _errorCount goes on
    // counting over the whole run.
    _listener = engine::Log::AddListener([this](engine::LogLevel level, std::string_view message) {
        if (level != engine::LogLevel::Error) return;
        _errors.emplace_back(message);
        ++_errorCount;
    });
    game::RegisterGameTypes();
    engine::RuntimeOptions r;
    r.contentRoot = options.contentRoot;
    r.dataDir = options.dataDir;
    r.platform = options.platform;
    r.scene = options.scene.empty() ? game::StartScene() : options.scene;
    r.seed = options.seed;
    r.fullScreen = false;
    r.size = options.size;
    r.vsync = false;
    // Frames are not drawn unless Shot asks for it, which keeps long waits and monkey runs short.
    r.drawEveryFrame = false;
    r.sound = false;
    if (options.fullLook) r.startQuality = engine::Quality::High;
    // The pointer begins in the middle of the picture, so the first motion has a place to be
    // measured from.
    _mouse = Vec2(options.size) * 0.5f;
    // A constructor that throws runs no destructor: the log must not keep calling into a driver that never was.
    try {
        _runtime = std::make_unique<engine::Runtime>(r);
        if (!_runtime->Start()) throw std::runtime_error(fmt::format("the scene '{}' could not start", r.scene));
    } catch (...) {
        // The runtime goes while the listener is still in place, so what it logs on its way out
        // still finds a living driver. The exception then goes on to whoever made the driver.
        _runtime.reset();
        engine::Log::RemoveListener(_listener);
        throw;
    }
}

PlayDriver::~PlayDriver() {
    // The game ends first, then the runtime goes, and the listener last. It holds a pointer to
    // this driver, so it must be gone before the driver is.
    End();
    _runtime.reset();
    engine::Log::RemoveListener(_listener);
}

// Can be called ahead of destruction, and the destructor calls it once more. Afterwards Handle
// refuses requests as soon as the runtime reports that it has ended.
void PlayDriver::End() {
    if (_runtime) _runtime->End();
}

int PlayDriver::ErrorCount() const { return _errorCount; }

engine::World& PlayDriver::World() { return _runtime->World(); }

// Packs the handle into one number, the generation in the upper 32 bits and the slot in the lower:
// generation 2 and slot 5 give 8589934597. ObjectOf takes it apart the same way, so the two must
// change together.
uint64_t PlayDriver::IdOf(const engine::Object& object) {
    engine::Handle h = object.GetHandle();
    return (uint64_t{h.generation} << 32) | h.slot;
}

engine::Object* PlayDriver::ObjectOf(uint64_t id) const {
    engine::Handle h{static_cast<uint32_t>(id & 0xffffffffu), static_cast<uint32_t>(id >> 32)};
    // A handle can stand for other tracked things than objects, so the cast sorts those out and
    // gives null for them. An object that is being destroyed is treated as gone already.
    auto* o = dynamic_cast<engine::Object*>(engine::Tracked::Resolve(h));
    return o && !o->IsDestroying() ? o : nullptr;
}

// The game is told that 1/fps of a second has passed, however long the step really took. So play
// does not depend on the machine's speed, while the measured time goes to _frameMs for Wait to
// report.
void PlayDriver::Frame() {
    auto start = std::chrono::steady_clock::now();
    _runtime->Frame(1.0f / static_cast<float>(_options.fps), false);
    _frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
}

// Turns Y over: in a picture 720 high, 100 from the top becomes 620 from the bottom. The same sum
// also leads back.
Vec2 PlayDriver::ToInput(Vec2 topLeft) const { return {topLeft.x, static_cast<float>(_options.size.y) - topLeft.y}; }

// Until a camera draws the scene, no object has a place on screen.
// Where the main camera shows a world point, in top-left pixels; not a number behind the camera.
Vec2 PlayDriver::Screen(Vec3 world) const {
    auto* camera = engine::Camera::Main(_runtime->World());
    if (!camera) return Vec2{std::numeric_limits<float>::quiet_NaN()};
    Vec3 s = camera->WorldToScreenPoint(world);
    // A point behind the camera could still be given pixels, which would look like a place on
    // screen. Find relies on this value to answer null instead.
    if (s.z <= 0) return Vec2{std::numeric_limits<float>::quiet_NaN()};
    return {s.x, static_cast<float>(_options.size.y) - s.y};
}

// The one place where Refused becomes an answer, so the functions of Requests can throw it from
// any depth. The verb is checked before the end of the game, and an unknown one is named as such
// even after that.
Json PlayDriver::Handle(const Json& request) {
    Json answer;
    try {
        if (!request.is_object()) throw Refused("a request must be a JSON object");
        const Json& verb = Need(request, "do");
        const auto& table = Requests::Table();
        auto it = verb.is_string() ? table.find(verb.get<std::string>()) : table.end();
        if (it == table.end()) throw Refused(fmt::format("there is no request {}", verb.dump()));
        if (_runtime->Ended()) throw Refused("the game has ended");
        answer = it->second(*this, request);
        // Set only once the function has returned. Each of them must therefore answer with a JSON
        // object, even an empty one, to which "ok" and "errors" can be added.
        answer["ok"] = true;
    } catch (const Refused& e) {
        answer = {{"ok", false}, {"why", e.what()}};
    }
    // Refusals carry the logged errors as well. The list is copied and then emptied, so each error
    // is reported once, with the first answer after it was logged.
    answer["errors"] = _errors;
    _errors.clear();
    return answer;
}

std::string PlayDriver::HandleLine(const std::string& line) {
    Json request;
    try {
        request = *engine::json::Parse(line, "request");
    } catch (const std::exception& e) {
        // A line that is not JSON never reaches Handle, so this answer has to bring the logged
        // errors and empty the list itself.
        Json answer = {{"ok", false}, {"why", e.what()}, {"errors", _errors}};
        _errors.clear();
        return answer.dump();
    }
    // Outside the try block, so an exception from a request is not mistaken for a line that cannot
    // be parsed. dump without an indent puts no line breaks in, so an answer stays on one line.
    return Handle(request).dump();
}

}  // namespace playtest
