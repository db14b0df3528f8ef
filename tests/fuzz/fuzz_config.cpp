// libFuzzer target: any game.json or services.json in the data folder, read over the shipped
// ones by ConfigFile and the game's readers of it (the editor values, the social and rating
// addresses, the weekly endpoint), gives values the game can use: numbers in range, http or
// https addresses only, the endpoint https or loopback http. A file it cannot use sets
// nothing. Nothing else.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "app/scene/ServiceAddresses.h"
#include "app/scene/StoreSettings.h"
#include "platform/storage/ConfigFile.h"
#include "platform/text/Url.h"

namespace {

struct Setup {
    fuzz::ScratchFolder folder;
    GameScene::Values shippedValues;
    scene::ServiceAddresses shippedAddresses;

    Setup() {
        Resources::ResetRoot();
        shippedValues =
            GameScene::ReadValues(ConfigFile::Load("config/game", folder.path() / "none"));
        shippedAddresses = scene::ServiceAddresses::Read(
            ConfigFile::Load("config/services", folder.path() / "none"));
    }
};

void CheckLayers(const ConfigFile& config) {
    fuzz::Check(config.layers().size() == 2);
    fuzz::Check(config.layers()[0].present && config.layers()[1].present);
    for (const ConfigFile::Layer& layer : config.layers()) {
        fuzz::Check(layer.root.IsObject() || layer.root.IsNone());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    const std::filesystem::path& dir = setup.folder.path();
    fuzz::WriteText(dir / "game.json", fuzz::Text(data, size));
    fuzz::WriteText(dir / "services.json", fuzz::Text(data, size));

    const ConfigFile game = ConfigFile::Load("config/game", dir / "game.json");
    CheckLayers(game);
    const GameScene::Values values = GameScene::ReadValues(game);
    fuzz::Check(values.startingGolds >= 0);
    for (float value : {values.tileSpacing, values.tileTouchOffset, values.animationSpeed}) {
        fuzz::Check(std::isfinite(value) && value >= 0);
    }
    fuzz::Check(values.tileTouchOffset > 0 && values.animationSpeed > 0);
    if (!game.layers()[1].root.IsObject()) {
        // A file that is not a JSON object sets nothing.
        fuzz::Check(values.startingGolds == setup.shippedValues.startingGolds &&
                    values.tileSpacing == setup.shippedValues.tileSpacing &&
                    values.tileTouchOffset == setup.shippedValues.tileTouchOffset &&
                    values.animationSpeed == setup.shippedValues.animationSpeed);
    }

    const ConfigFile services = ConfigFile::Load("config/services", dir / "services.json");
    CheckLayers(services);
    const scene::ServiceAddresses addresses = scene::ServiceAddresses::Read(services);
    for (const std::string* address : {&addresses.socialProfileUrl, &addresses.ratingUrl}) {
        fuzz::Check(Url::IsAllowed(*address));
    }
    if (!services.layers()[1].root.IsObject()) {
        fuzz::Check(addresses.socialProfileUrl == setup.shippedAddresses.socialProfileUrl &&
                    addresses.ratingUrl == setup.shippedAddresses.ratingUrl);
    }

    // The market shows a bounded list of distinct, sellable products, each with its price.
    const scene::StoreSettings store = scene::StoreSettings::Read(services);
    fuzz::Check(store.packs.size() <= scene::StoreSettings::MaxProducts);
    fuzz::Check(store.packs.size() == store.sandbox.catalog.size());
    for (std::size_t i = 0; i < store.packs.size(); ++i) {
        const scene::StoreSettings::Pack& pack = store.packs[i];
        fuzz::Check(!pack.id.empty() && pack.id == store.sandbox.catalog[i].id);
        fuzz::Check(pack.gold >= 1 && pack.gold <= 1000000);
        fuzz::Check(std::isfinite(store.sandbox.catalog[i].price) &&
                    store.sandbox.catalog[i].price >= 0);
        for (std::size_t j = 0; j < i; ++j) {
            fuzz::Check(store.packs[j].id != pack.id);
        }
    }
    for (float delay : {store.sandbox.initializeDelay, store.sandbox.purchaseDelay}) {
        fuzz::Check(std::isfinite(delay) && delay >= 0 && delay <= 60);
    }

    const std::string endpoint = GameManager::ReadEndpointBaseUrl(dir);
    if (!endpoint.empty()) {
        fuzz::Check(endpoint.back() != '/');
        for (const char c : endpoint) {
            fuzz::Check(static_cast<unsigned char>(c) > 0x20 && c != 0x7F);
        }
        fuzz::Check(endpoint.rfind("https://", 0) == 0 ||
                    endpoint.rfind("http://127.0.0.1", 0) == 0 ||
                    endpoint.rfind("http://localhost", 0) == 0);
    }
    return 0;
}
