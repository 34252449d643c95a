#pragma once
// Something on the other side of an empty car's detect trigger that can be told the car is in reach (offered) and
// out of reach again (withdrawn).

class LevelItemCar;

class ISuggestCarControl {
public:
    virtual ~ISuggestCarControl() = default;
    virtual void SuggestControl(LevelItemCar& car) = 0;
    virtual void RevokeControl(LevelItemCar& car) = 0;
};
