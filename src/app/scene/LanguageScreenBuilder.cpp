#include "app/scene/LanguageScreenBuilder.h"

#include <string>

#include "app/scene/SceneKit.h"
#include "localization/Language.h"
#include "localization/LanguageButton.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SceneObject.h"
#include "platform/text/Utf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "screens/UIScreenController.h"
#include "screens/UIScreenLanguage.h"

namespace scene {

namespace {

constexpr float LogoY = 460;
constexpr float LogoTile = 96;
constexpr float LogoGap = 10;
constexpr float TitleY = 720;
// The choices top to bottom, and the arrow's column on their left.
constexpr float ChoiceX = 590;
constexpr float FirstChoiceY = 960;
constexpr float ChoiceGap = 250;
constexpr Vector2 ChoiceSize{640, 190};
constexpr float ArrowX = 170;
constexpr float ConfirmY = 1580;
constexpr int CaptionSize = 80;

// The game's name spelled in letter tiles, as the board shows letters.
void BuildLogo(Engine& engine, Transform& parent) {
    // A name: capitals by the plain rule in every language (no dotted capital I in Turkish).
    const std::u16string letters = Utf::ToUpper(Utf::ToUtf16(Language::getText("appName")), "en");
    const float count = static_cast<float>(letters.size());
    const float step = LogoTile + LogoGap;
    SceneObject& logo =
        Node(engine, "Logo", parent, {DesignWidth / 2, LogoY}, {step * count, LogoTile * 1.5f});
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const float x = (static_cast<float>(i) - (count - 1) / 2) * step;
        // Every other tile sits a little lower, as if just dropped into place.
        const float y = i % 2 == 0 ? -10.0f : 10.0f;
        SceneObject& tile = Node(engine, "Tile", logo.transform(), {0, 0}, {LogoTile, LogoTile});
        tile.rectTransform()->SetAnchoredPosition({x, y});
        AddImage(tile, "tile");
        // "TILE" in the accent colour, "CROSS" in ink: the two words of the name.
        AddLabel(engine, tile, "Letter", Utf::ToUtf8(std::u16string(1, letters[i])), 62,
                 i < 4 ? Accent : Ink);
    }
}

}  // namespace

UIScreenLanguage& BuildLanguageScreen(Engine& engine, Transform& parent) {
    SceneObject& object = Stretched(engine, "LanguageScreen", parent, false);
    auto& screen = object.AddComponent<UIScreenLanguage>();
    screen.id = UIScreenController::LanguageScreenId;
    Transform& t = object.transform();

    BuildLogo(engine, t);

    SceneObject& title = Node(engine, "Title", t, {DesignWidth / 2, TitleY}, {960, 120});
    AddLocalizedLabel(engine, title, "Text", "languageTitle", 76, Ink).SetBestFit(true, 44);

    // Starts by the first choice; each button's first frame slides it to the selected one.
    SceneObject& arrow = Node(engine, "Arrow", t, {ArrowX, FirstChoiceY}, {130, 130});
    AddImage(arrow, "arrow");

    struct Choice {
        const char* code;
        const char* key;
    };
    float y = FirstChoiceY;
    for (const Choice& choice :
         {Choice{"tr", "languageTurkish"}, Choice{"en", "languageEnglish"}}) {
        ui::Button& button =
            AddButton(engine, t, choice.code, {ChoiceX, y}, ChoiceSize, "panel", "", nullptr);
        AddLocalizedLabel(engine, button.gameObject(), "Caption", choice.key, CaptionSize, Ink);
        auto& languageButton = button.gameObject().AddComponent<LanguageButton>();
        languageButton.title = Language::getText(choice.key);
        languageButton.tag = choice.code;
        languageButton.arrow = arrow.rectTransform();
        button.onClick.AddListener(
            Call(Ref<LanguageButton>(languageButton), &LanguageButton::OnClick));
        y += ChoiceGap;
    }

    ui::Button& confirm =
        AddButton(engine, t, "Confirm", {DesignWidth / 2, ConfirmY}, {560, 190}, "button_green", "",
                  Call(Ref<UIScreenLanguage>(screen), &UIScreenLanguage::SelectLanguage));
    AddLocalizedLabel(engine, confirm.gameObject(), "Caption", "languageConfirm", CaptionSize,
                      Color::White());

    // Back to the game without choosing, when the settings led here.
    ui::Button& back =
        AddButton(engine, t, "Back", {120, 130}, {130, 130}, "button_round", "\u2190",
                  Call(Ref<UIScreenLanguage>(screen), &UIScreenLanguage::OnBackClicked), false);
    screen.backButton = &back.gameObject();
    return screen;
}

}  // namespace scene
