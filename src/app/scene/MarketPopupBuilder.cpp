/*
 * Turns the store's packs into the market popup's template: the setup function stacks one row per
 * pack in a fixed band, promotions first, and sets the rewarded-video row below it. AddPackRow
 * fills a row and ties its buy button to a MarketButton that carries the pack's data. The
 * MarketPopup component has to be added before the rows, because they store pointers to their
 * parts in it.
 */
#include "app/scene/MarketPopupBuilder.h"

#include <algorithm>
#include <string>

#include "app/scene/PopupParts.h"
#include "app/scene/SceneKit.h"
#include "localization/LanguageController.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "popups/RewardPopup.h"
#include "services/MarketButton.h"
#include "services/MarketPopup.h"

namespace scene {

namespace {

// Rows are laid out in this band of the panel.
constexpr float RowsTop = 450;
constexpr float RowsBottom = 1330;
constexpr float PromotionHeight = 230;
constexpr float PackHeight = 140;
constexpr float RowWidth = 840;

// A point `offset` from the centre of a row (or any object) centred on the design's centre.
Vector2 At(float dx, float dy) {
    // Node subtracts the design's centre again and anchors to the parent's centre, so At(-320, 0)
    // ends up 320 left of the row's middle. A positive dy points down.
    return {DesignWidth / 2 + dx, DesignHeight / 2 + dy};
}

// One product's row: its package (picture, gold, buy button with the MarketButton).
void AddPackRow(Engine& engine, SceneObject& root, MarketPopup& popup,
                const StoreSettings::Pack& pack, float centreY, float height) {
    SceneObject& row =
        Node(engine, "Package_" + pack.id, root.transform(), {540, centreY}, {RowWidth, height});
    AddImage(row, "plate", pack.promotion ? Color::Hex(0xffe2b8) : Color::White());
    Transform& rowT = row.transform();
    // The row's left edge seen from its centre, -420. The contents keep their sizes when rows are
    // squeezed; the scale reaches the row's height alone.
    const float left = -RowWidth / 2;
    SceneObject& picture =
        Node(engine, pack.promotion ? "OneTime" : "Picture", rowT, At(left + 100, 0),
             pack.promotion ? Vector2{170, 170} : Vector2{100, 100});
    AddImage(picture, pack.promotion ? "gold_pack" : "coin");
    SceneObject& goldBox =
        Node(engine, "Gold", rowT, At(left + 340, pack.promotion ? 45 : 0), {320, 90});
    AddLocalizedLabel(engine, goldBox, "Text", "marketGold", 56, Ink)
        .gameObject()
        .GetComponent<LanguageController>()
        ->values = {std::to_string(pack.gold)};
    if (pack.promotion) {
        // Beside the offer's picture; without it (on tall screens) the text tells the whole
        // offer in its place.
        popup.oneTime = &picture;
        SceneObject& offer = Node(engine, "Campaign", rowT, At(left + 330, -55), {360, 90});
        ui::Text& text = AddLocalizedLabel(engine, offer, "Text", "campaign", 38, Accent);
        text.SetWrap(true);
        text.SetBestFit(true, 24);
        popup.oneTimeText = text.gameObject().GetComponent<LanguageController>();
    }
    // The blank caption makes AddButton create the "Caption" child; with an empty string there
    // would be none and CaptionOf would throw. No handler is passed yet, because the MarketButton
    // it calls can be added only once the button's object exists.
    ui::Button& buy = AddButton(engine, rowT, pack.id, At(-left - 180, 0), {300, 110},
                                pack.promotion ? "button_green" : "button_orange", " ", {});
    ui::Text& price = CaptionOf(buy);
    LocalizeCaption(price, "marketBuy");
    auto& market = buy.gameObject().AddComponent<MarketButton>();
    market.id = pack.id;
    market.gold = pack.gold;
    market.isPromotion = pack.promotion;
    market.package = &row;
    market.text = &price;
    // The Ref is tested at each click, so a click does nothing once the component is gone.
    buy.onClick.AddListener([ref = Ref<MarketButton>(market)] {
        if (MarketButton* button = ref.get()) {
            button->OnClick();
        }
    });
}

}  // namespace

// The list is copied into the setup function, which may run after the caller's vector is gone.
Prefab BuildMarketPopupPrefab(const std::vector<StoreSettings::Pack>& packs) {
    return Prefab{
        "MarketPopup", true, true, [packs](SceneObject& root) {
            Engine& engine = root.engine();
            PopupPanel(root, {940, 1420});
            auto& popup = root.AddComponent<MarketPopup>();
            Transform& t = root.transform();
            SceneObject& title = Node(engine, "Title", t, {540, 355}, {680, 120});
            AddLocalizedLabel(engine, title, "Text", "marketTitle", 76, Accent)
                .SetBestFit(true, 40);
            AddCloseButton(engine, root, popup);

            // The promotions first, each taller; the packs share what is left.
            std::vector<StoreSettings::Pack> ordered;
            // Two passes over the list keep the given order within either group.
            std::copy_if(packs.begin(), packs.end(), std::back_inserter(ordered),
                         [](const auto& p) { return p.promotion; });
            std::copy_if(packs.begin(), packs.end(), std::back_inserter(ordered),
                         [](const auto& p) { return !p.promotion; });
            const auto promotions = static_cast<float>(std::count_if(
                packs.begin(), packs.end(), [](const auto& p) { return p.promotion; }));
            const float plain = static_cast<float>(packs.size()) - promotions;
            const float room = RowsBottom - RowsTop;
            // A gap of 20 is counted for each row, the last included. One promotion and five packs
            // want 250 + 5 * 160 = 1050 of the 880 there are, so heights and gaps shrink by 0.838
            // and the last row ends about 17 above RowsBottom. With three packs the 730 fit and
            // the scale stays 1.
            const float wanted = promotions * (PromotionHeight + 20) + plain * (PackHeight + 20);
            const float scale = wanted > room ? room / wanted : 1.0f;
            float y = RowsTop;
            for (const StoreSettings::Pack& pack : ordered) {
                const float height = (pack.promotion ? PromotionHeight : PackHeight) * scale;
                AddPackRow(engine, root, popup, pack, y + height / 2, height);
                y += height + 20 * scale;
            }

            // Spans y 1410 to 1550, outside the band, so the number of packs neither moves nor
            // shrinks it.
            SceneObject& video = Node(engine, "Video", t, {540, 1480}, {RowWidth, PackHeight});
            AddImage(video, "plate", Color::Hex(0xdff3e4));
            SceneObject& icon = Node(engine, "Picture", video.transform(), At(-320, 0), {100, 100});
            AddImage(icon, "message_video");
            SceneObject& videoText =
                Node(engine, "Text", video.transform(), At(-55, 0), {390, 110});
            ui::Text& videoLabel =
                AddLocalizedLabel(engine, videoText, "Text", "marketVideo", 44, Ink);
            videoLabel.SetWrap(true);
            videoLabel.SetBestFit(true, 24);
            videoLabel.gameObject().GetComponent<LanguageController>()->values = {
                std::to_string(RewardPopup::RewardGolds)};
            // The caption is empty here because AddCaption below makes the "Caption" child itself;
            // a blank one would give the button two.
            ui::Button& watch =
                AddButton(engine, video.transform(), "video", At(270, 0), {240, 110},
                          "button_green", "", [ref = Ref<MarketPopup>(popup)] {
                              if (MarketPopup* p = ref.get()) {
                                  p->OnClick("video");
                              }
                          });
            AddCaption(engine, watch, "marketFree");
            popup.videoRow = &video;
        }};
}

}  // namespace scene
