#pragma once

#include <filesystem>
#include <memory>

#include "app/scene/StoreSettings.h"

class Engine;
class EventLog;
class Purchaser;
class SandboxStore;
class SceneObject;

namespace scene {

struct StoreParts {
    // Made inactive; the scene wakes it with the session.
    SceneObject* object = nullptr;
    Purchaser* purchaser = nullptr;
    SandboxStore* store = nullptr;
};

// The store object: the desktop's sandbox store and the purchaser linked to it, selling the
// packs of `settings`; the sandbox records its calls in `eventLog` and keeps the purchases
// not yet consumed in `dataDir` (empty: in memory only).
StoreParts BuildStore(Engine& engine, const StoreSettings& settings,
                      std::shared_ptr<EventLog> eventLog, const std::filesystem::path& dataDir);

}  // namespace scene
