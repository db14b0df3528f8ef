#pragma once

#include "platform/math/Vector2.h"

class Engine;
class ProgressRing;
class Transform;

namespace scene {

// A progress ring of `diameter` centred on `centre` (design pixels, see Node) under
// `parent`: the empty track, the ring filled clockwise from the top, and the upgrade icon
// in its middle, grey until the ring is full and blue then. With `curtain` it is the main
// screen's ring: a tap on it calls ProgressRing::OnClick, and it has the dark cover and
// the curtain whose animation calls Change and then Finish. Without, it only shows a share
// (the finish popup's ring). The ring's object is named "ProgressRing".
ProgressRing& BuildProgressRing(Engine& engine, Transform& parent, Vector2 centre, float diameter,
                                bool curtain);

}  // namespace scene
