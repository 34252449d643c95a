#pragma once
// One picture of a face and the mood it shows, as a face's list holds them.

#include <string>

#include "engine/scene/Component.h"

template <class Kind>
struct FacePicture {
    static void Describe(engine::Fields<FacePicture>& f) {
        f.Add("Texture", &FacePicture::Texture).Add("Type", &FacePicture::Type);
    }
    // An image path ("images/faces/idle_smile.png").
    std::string Texture;
    Kind Type = Kind::Idle;
};
