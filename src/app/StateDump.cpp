/*
 * Writes a snapshot of the scene as keys of a JSON object that the caller has opened and must
 * close. The session's entries come first, taken from SessionDump::Value; the screen, boards, gold
 * panel, top bar and ads are then read from the scene's own parts. A part that is not there leaves
 * its keys out, so readers must treat those sections as optional. Only "screen" is written in
 * every case.
 */
#include "app/StateDump.h"

#include <optional>
#include <stdexcept>
#include <variant>

#include "app/GameScene.h"
#include "app/SessionDump.h"
#include "board/GoldPanel.h"
#include "board/LetterBoard.h"
#include "board/LetterTile.h"
#include "board/WordGrid.h"
#include "board/WordLetterTile.h"
#include "data/JsonValue.h"
#include "data/Utilities.h"
#include "platform/core/SceneObject.h"
#include "platform/input/Input.h"
#include "platform/sdk/SandboxAds.h"
#include "platform/text/JsonWriter.h"
#include "platform/text/TextFields.h"
#include "platform/text/Utf.h"
#include "platform/ui/Text.h"
#include "screens/TopBarController.h"
#include "screens/UIScreenController.h"
#include "session/GameManager.h"
#include "session/UIScreen.h"

void StateDump::Write(const GameScene& scene, JsonWriter& json) {
    if (const GameManager* session = scene.gameManager.get()) {
        const JsonValue state = SessionDump::Value(*session);
        // The enclosing object is already open, so the session's object cannot be written whole:
        // its entries are taken apart and each value is inserted as finished JSON text.
        if (const auto* entries = std::get_if<JsonValue::Object>(&state.value())) {
            for (const auto& [key, value] : *entries) {
                // The session's "screen" is an empty placeholder; copying it would put the key
                // into the object twice, since the real value follows below.
                if (key != "screen") {
                    json.Key(key).Raw(Utilities::ConvertToStandardJsonString(value));
                }
            }
        }
    }
    const UIScreenController* controller = scene.screenController.get();
    // Without a controller or a current screen, the identifier is written as "".
    const UIScreen* current = controller != nullptr ? controller->CurrentUIScreen() : nullptr;
    json.Key("screen").String(current != nullptr ? current->id : "");

    if (const LetterBoard* board = scene.letterBoard.get()) {
        json.Key("letterBoard").BeginObject();
        json.Key("locked").Bool(board->locked());
        json.Key("selectedWord").String(Utf::ToUtf8(board->selectedWord()));
        json.Key("size").Int(board->currentBoardSize());
        json.Key("tiles").BeginArray();
        for (const Ref<LetterTile>& ref : board->letterTiles()) {
            const LetterTile* tile = ref.get();
            // Empty references are left out, so a tile's place in the array may differ from its
            // number; readers should go by "index".
            if (tile == nullptr) {
                continue;
            }
            // The position is converted to design pixels, the unit that ScriptTarget's pointer
            // calls take, so a script can tap or drag at the dumped x and y.
            const Vector3 world = tile->transform().position();
            const Vector2 design = Input::ScreenToDesign({world.x, world.y});
            json.BeginObject();
            json.Key("index").Int(tile->TileIndex());
            // A letter of 0 means none and becomes "", which keeps a NUL character out of the
            // text.
            json.Key("letter").String(tile->Letter() == 0
                                          ? std::string()
                                          : Utf::ToUtf8(std::u16string(1, tile->Letter())));
            json.Key("x").Double(design.x);
            json.Key("y").Double(design.y);
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    }

    if (const WordGrid* grid = scene.wordGrid.get()) {
        json.Key("wordGrid").BeginObject();
        json.Key("columns").Int(grid->columns());
        json.Key("rows").Int(grid->rows());
        json.Key("cells").BeginArray();
        const auto& cells = grid->cells();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // Empty cells are skipped but still counted: if cell 0 is empty, the first entry
            // written has index 1. The index therefore stays the cell's position in the grid's
            // list.
            const WordGrid::GridTile* cell = cells[i].get();
            if (cell == nullptr) {
                continue;
            }
            // The letter and the displayed flag come from the cell's data, but the egg is known
            // only to the component on its object. Without that object or component, "egg" is
            // false.
            const SceneObject* object = cell->gridTileObject.get();
            const WordLetterTile* letterCell =
                object != nullptr ? object->GetComponent<WordLetterTile>() : nullptr;
            json.BeginObject();
            json.Key("index").Int(static_cast<std::int64_t>(i));
            json.Key("letter").String(
                cell->letter == 0 ? std::string() : Utf::ToUtf8(std::u16string(1, cell->letter)));
            // The letter above is written whether or not it is displayed, so this flag is what
            // tells a reader if the cell is showing it.
            json.Key("displayed").Bool(cell->displayed);
            json.Key("egg").Bool(letterCell != nullptr && letterCell->HasEgg());
            json.EndObject();
        }
        json.EndArray();
        json.EndObject();
    }

    if (const GoldPanel* panel = scene.goldPanel.get()) {
        json.Key("goldPanelActive").Bool(panel->panelActive());
    }

    if (const TopBarController* bar = scene.topBar.get()) {
        json.Key("topBar").BeginObject();
        const ui::Text* title = bar->text.get();
        json.Key("title").String(title != nullptr ? title->text() : "");
        const ui::Text* gold = bar->goldText.get();
        const std::string shown = gold != nullptr ? gold->text() : "";
        // The gold is parsed from the label, not taken from the session, so it reflects what the
        // bar shows and can be compared with "currentGolds". Text that the parser rejects with
        // std::invalid_argument leaves the value empty.
        std::optional<int> value;
        try {
            value = TextFields::ParseInt(shown);
        } catch (const std::invalid_argument&) {
        }
        // Exactly one value must follow this key, so the unreadable case writes null instead of
        // nothing.
        json.Key("gold");
        if (value) {
            json.Int(*value);
        } else {
            json.Null();
        }
        json.EndObject();
    }
    if (const SandboxAds* ads = scene.adService.get()) {
        json.Key("ads").BeginObject();
        json.Key("banner").Bool(ads->bannerVisible());
        // The interstitial is tested first and wins if both are showing; "" means that no card is
        // up.
        json.Key("card").String(ads->interstitialShowing() ? "interstitial"
                                : ads->rewardedShowing()   ? "rewarded"
                                                           : "");
        json.Key("countdown").Int(ads->countdown());
        json.Key("closeOffered").Bool(ads->closeOffered());
        json.EndObject();
    }
}
