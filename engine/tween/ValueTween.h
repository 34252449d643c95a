#pragma once
// A tween of one value read and written through two functions: positions, scales, rotations, colours,
// volumes, interface positions.

#include <functional>
#include <type_traits>

#include "engine/math/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

namespace detail {
template <class T>
T Mix(const T& a, const T& b, float p) {
    return a + (b - a) * p;
}
template <>
inline Quat Mix(const Quat& a, const Quat& b, float p) {
    return glm::slerp(a, b, p);
}
template <>
inline Color Mix(const Color& a, const Color& b, float p) {
    return {a.r + (b.r - a.r) * p, a.g + (b.g - a.g) * p, a.b + (b.b - a.b) * p, a.a + (b.a - a.a) * p};
}
template <class T>
T Offset(const T& from, const T& by) {
    if constexpr (std::is_same_v<T, Quat>) {
        return from * by;
    } else if constexpr (std::is_same_v<T, Color>) {
        return {from.r + by.r, from.g + by.g, from.b + by.b, from.a + by.a};
    } else {
        return from + by;
    }
}
}  // namespace detail

template <class T>
class ValueTween final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;

    ValueTween(TweenSystem& system, Handle target, Getter get, Setter set, T to, float duration)
        : Tween(system, target, duration), _get(std::move(get)), _set(std::move(set)), _to(to), _end(to) {}

    // Starts from this value in place of the one read when it begins.
    ValueTween& From(T from) {
        _from = from;
        _hasFrom = true;
        return *this;
    }
    // A new end value; with a duration of 0 or more it plays again from the current value over that time.
    void ChangeEndValue(T to, float duration = -1) {
        _to = to;
        _end = Relative() && Begun() ? detail::Offset(_from, to) : to;
        if (duration >= 0 && Begun()) {
            _from = _get();
            _end = Relative() ? detail::Offset(_from, to) : to;
            Replay(duration);
        }
    }
    const T& EndValue() const { return _end; }
    const T& StartValue() const { return _from; }

protected:
    void Begin() override {
        if (!_hasFrom) _from = _get();
        _end = Relative() ? detail::Offset(_from, _to) : _to;
    }
    void Apply(float p, int loop) override {
        if constexpr (std::is_same_v<T, Quat>) {
            _set(detail::Mix(_from, _end, p));
        } else {
            // Incremental loops carry on by one whole change each.
            float shift = Looping() == LoopType::Incremental ? static_cast<float>(loop) : 0.0f;
            _set(detail::Mix(_from, _end, p + shift));
        }
    }

private:
    Getter _get;
    Setter _set;
    T _to, _from{}, _end;
    bool _hasFrom = false;
};

}  // namespace engine
