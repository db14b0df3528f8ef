#pragma once

#include "platform/core/Component.h"
#include "platform/math/Color.h"

// The colour of the material a world object is drawn with. The renderer multiplies it into
// what it draws; colour tweens on world objects write it.
class MaterialColour : public Component {
public:
    Color color = Color::White();
};
