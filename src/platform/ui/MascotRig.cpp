/*
 * Turns the text of a mascot file, or the lack of one, into a skeleton with its animations.
 * ForCategory loads the text and compares it with what it last saw for that category; only a
 * difference leads to FromText, which hands the text to Parse and falls back to BuiltIn when there
 * is none or Parse throws. Both ways begin with MakeFigure, then add crest bones, then animations
 * that refer to bones by index. The readers throw at the first problem, so a file is used whole or
 * not at all.
 */
#include "platform/ui/MascotRig.h"

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/core/Resources.h"
#include "platform/system/Log.h"
#include "platform/text/JsonNode.h"

namespace ui {

namespace {

using Bone = SkeletonData::Bone;
using Channel = SkeletonData::Channel;
using Key = AnimationClip::Key;

// BodyColor picks by the remainder of the category id, so both order and length matter: with eight
// entries, category 8 shares the first colour with 0. A ninth entry would give 8 the new colour
// and move 9 from the second to the first.
constexpr std::array<unsigned, 8> Palette = {0xffa62b, 0x58c25d, 0x4aa3f0, 0xa77be8,
                                             0xff7eb0, 0x2ec4b6, 0xffd23f, 0xff6b5b};

// A crest piece's picture and its size when it stands alone.
struct CrestShape {
    // Compared with a look's "shape" and appended to "mascot_crest_" to name the picture, so a new
    // entry needs a picture to match.
    const char* name;
    Vector2 size;
};
constexpr std::array<CrestShape, 7> CrestShapes = {{{"seed", {60, 80}},
                                                    {"leaf", {70, 100}},
                                                    {"bud", {64, 96}},
                                                    {"flower", {100, 116}},
                                                    {"crown", {110, 110}},
                                                    {"peak", {104, 92}},
                                                    {"star", {104, 100}}}};
// More pieces than this would hide the head under the crest.
constexpr int MaxCrestCount = 4;

// One checked entry of "looks": AddCrests makes bones from its shape and count, and Wear puts its
// three colours on an animation.
struct Look {
    int id = 0;
    Color body;
    Color belly;
    std::string crestShape;
    int crestCount = 1;
    Color crest;
};

// The bones of the figure that the mascot file and the looks refer to.
struct Figure {
    std::shared_ptr<SkeletonData> data = std::make_shared<SkeletonData>();
    // Indices into data->bones. They hold as long as bones are only appended; a later insertion or
    // reordering would send timelines and colours to the wrong bones.
    int root = 0, body = 0, footL = 0, footR = 0, armL = 0, armR = 0, bodyArt = 0, belly = 0,
        head = 0, eyeL = 0, eyeR = 0, crest = 0;

    // Children give the returned index as their parent, so a parent has to be added before them.
    int Add(Bone bone) {
        data->bones.push_back(std::move(bone));
        return static_cast<int>(data->bones.size()) - 1;
    }
    // The bones that wear the body colour.
    std::vector<int> Skin() const { return {bodyArt, armL, armR, footL, footR}; }
};

// The figure without its crest. Bones draw in list order: feet and arms first, so that the
// body covers their roots, then the body, the belly and the face.
Figure MakeFigure() {
    Figure f;
    const Color white = Color::White();
    f.root = f.Add({"root", -1, {0, -150}, 0, {1, 1}, "", {}, {0.5f, 0.5f}, white});
    // Has no picture of its own. The arms, the head and body_art hang from it side by side, so
    // that scaling body_art, as the built-in idle does, leaves the arms and the face alone.
    f.body = f.Add({"body", f.root, {0, 0}, 0, {1, 1}, "", {}, {0.5f, 0.5f}, white});
    f.footL = f.Add(
        {"foot_l", f.root, {-68, 8}, 0, {1, 1}, "mascot_foot", {96, 52}, {0.5f, 0.5f}, white});
    // The scale of -1 across mirrors the left foot's picture, so one picture serves both sides;
    // the arms do the same.
    f.footR = f.Add(
        {"foot_r", f.root, {68, 8}, 0, {-1, 1}, "mascot_foot", {96, 52}, {0.5f, 0.5f}, white});
    // Mascot files name bones by these strings, so their spelling is part of the format: armL
    // here, but foot_l above.
    f.armL = f.Add(
        {"armL", f.body, {-128, 140}, -35, {1, 1}, "mascot_arm", {64, 118}, {0.5f, 0.9f}, white});
    f.armR = f.Add(
        {"armR", f.body, {128, 140}, 35, {-1, 1}, "mascot_arm", {64, 118}, {0.5f, 0.9f}, white});
    f.bodyArt = f.Add(
        {"body_art", f.body, {0, 0}, 0, {1, 1}, "mascot_body", {300, 300}, {0.5f, 0.0f}, white});
    // Unseen until a look gives it a colour.
    f.belly = f.Add({"belly",
                     f.body,
                     {0, 16},
                     0,
                     {1, 1},
                     "mascot_belly",
                     {150, 84},
                     {0.5f, 0.0f},
                     Color::Clear()});
    f.head = f.Add({"head", f.body, {0, 150}, 0, {1, 1}, "", {}, {0.5f, 0.5f}, white});
    f.Add(
        {"cheek_l", f.head, {-92, -28}, 0, {1, 1}, "mascot_cheek", {52, 30}, {0.5f, 0.5f}, white});
    f.Add({"cheek_r", f.head, {92, -28}, 0, {1, 1}, "mascot_cheek", {52, 30}, {0.5f, 0.5f}, white});
    f.eyeL =
        f.Add({"eye_l", f.head, {-52, 22}, 0, {1, 1}, "mascot_eye", {52, 64}, {0.5f, 0.5f}, white});
    f.eyeR =
        f.Add({"eye_r", f.head, {52, 22}, 0, {1, 1}, "mascot_eye", {52, 64}, {0.5f, 0.5f}, white});
    f.Add({"mouth", f.head, {0, -34}, 0, {1, 1}, "mascot_mouth", {64, 34}, {0.5f, 0.5f}, white});
    // The common anchor of whatever is worn on top: AddCrests hangs its pieces here and BuiltIn
    // its leaf. Those are appended later and so draw over the face.
    f.crest = f.Add({"crest", f.head, {0, 132}, 0, {1, 1}, "", {}, {0.5f, 0.5f}, white});
    return f;
}

// The kind brings its own underscore: 3 and "_Idle" give "Character_3_Idle". Parse demands the
// names made here and BuiltIn uses them, so both kinds of mascot answer to the same names.
std::string AnimationName(int id, const char* kind) {
    return "Character_" + std::to_string(id) + kind;
}

// --- reading the mascot file; every problem throws std::runtime_error ---

double Number(const JsonNode& node, const std::string& what) {
    const double value = node.AsDouble();
    // NaN has to stop here: comparisons such as t < last are false for it, so it would pass the
    // checks on durations and key times.
    if (!node.IsNumber() || !std::isfinite(value)) {
        throw std::runtime_error(what + " is not a number");
    }
    return value;
}

// Both bounds are inclusive. The range is tested while the value is still a double, because
// casting one too large for an int is undefined: 3.0 gives 3, while 3.5 and 1e12 throw.
int WholeNumber(const JsonNode& node, const std::string& what, int low, int high) {
    const double value = Number(node, what);
    if (value != std::floor(value) || value < low || value > high) {
        throw std::runtime_error(what + " must be a whole number from " + std::to_string(low) +
                                 " to " + std::to_string(high));
    }
    return static_cast<int>(value);
}

Color HexColor(const JsonNode& node, const std::string& what) {
    const std::string& text = node.Value();
    // The length is tested before text[0] is read. What passes has exactly six hex digits, which
    // stoul can neither fail on nor overflow: "#4aa3f0" gives 0x4aa3f0.
    if (!node.IsString() || text.size() != 7 || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        throw std::runtime_error(what + " is not a colour #RRGGBB");
    }
    return Color::Hex(static_cast<unsigned>(std::stoul(text.substr(1), nullptr, 16)));
}

// The id is read first so that the later messages can name the look. Ids may come in any order and
// with gaps, but not twice, since Parse finds looks by id.
std::vector<Look> ReadLooks(const JsonNode& looks) {
    if (!looks.IsArray() || looks.Count() == 0) {
        throw std::runtime_error("\"looks\" is not a list of looks");
    }
    std::vector<Look> result;
    std::set<int> ids;
    for (const JsonNode& node : looks) {
        Look look;
        look.id = WholeNumber(node["id"], "a look's \"id\"", 0, 1 << 20);
        const std::string what = "look " + std::to_string(look.id);
        if (!ids.insert(look.id).second) {
            throw std::runtime_error(what + " is given twice");
        }
        look.body = HexColor(node["body"], what + ": \"body\"");
        look.belly = HexColor(node["belly"], what + ": \"belly\"");
        const JsonNode& crest = node["crest"];
        look.crestShape = crest["shape"].Value();
        bool known = false;
        for (const CrestShape& shape : CrestShapes) {
            known = known || look.crestShape == shape.name;
        }
        if (!crest["shape"].IsString() || !known) {
            throw std::runtime_error(what + ": the crest shape \"" + look.crestShape +
                                     "\" is unknown");
        }
        // A count from 1 to 4 also keeps the size factor in AddCrests between 1.0 and 0.7.
        look.crestCount = WholeNumber(crest["count"], what + ": the crest count", 1, MaxCrestCount);
        look.crest = HexColor(crest["color"], what + ": the crest colour");
        result.push_back(std::move(look));
    }
    return result;
}

// Every bone the file names must be one of the figure's: the art has no picture for others.
void CheckBones(const JsonNode& bones, const SkeletonData& data) {
    if (!bones.IsArray()) {
        throw std::runtime_error("\"bones\" is not a list");
    }
    for (const JsonNode& bone : bones) {
        try {
            // Called only for its exception, which becomes a message that names the bone.
            data.BoneIndex(bone["name"].Value());
        } catch (const std::invalid_argument&) {
            throw std::runtime_error("the figure has no bone \"" + bone["name"].Value() + "\"");
        }
    }
}

// The crest pieces of every shape and count that a look asks for, each under a bone of its
// own, unseen until an animation of that look colours them.
std::map<std::pair<std::string, int>, std::vector<int>> AddCrests(Figure& f,
                                                                  const std::vector<Look>& looks) {
    std::map<std::pair<std::string, int>, std::vector<int>> crests;
    for (const Look& look : looks) {
        // Looks with the same shape and count share their bones, as the colour comes with each
        // animation: two looks with three leaves add three bones, not six.
        const auto key = std::make_pair(look.crestShape, look.crestCount);
        if (crests.count(key) != 0) {
            continue;
        }
        // ReadLooks has refused unknown shapes, so the loop below finds a size for each look.
        Vector2 size;
        for (const CrestShape& shape : CrestShapes) {
            if (look.crestShape == shape.name) {
                size = shape.size;
            }
        }
        const int count = look.crestCount;
        // A fuller crest is made of smaller pieces, fanned out over the head.
        size = size * (1.0f - 0.1f * static_cast<float>(count - 1));
        std::vector<int>& pieces = crests[key];
        for (int i = 0; i < count; ++i) {
            // The place in the fan, even about 0: four pieces get -1.5, -0.5, 0.5 and 1.5. The
            // outer two then sit at x -45 and 45, 15 lower than the anchor, turned by 36 and -36,
            // at 0.7 of the full size. A single piece gets 0 and stands straight at full size.
            const float side = static_cast<float>(i) - static_cast<float>(count - 1) / 2;
            pieces.push_back(f.Add(
                {"crest_" + look.crestShape + "_" + std::to_string(count) + "_" + std::to_string(i),
                 f.crest,
                 {side * 30, -std::abs(side) * 10},
                 -side * 24,
                 {1, 1},
                 "mascot_crest_" + look.crestShape,
                 size,
                 {0.5f, 0.04f},
                 Color::Clear()}));
        }
    }
    return crests;
}

// Bone names are looked up in `data`, so the crest pieces must be in it already. The colours stay
// empty until Parse has found the look and calls Wear.
SkeletonData::Animation ReadAnimation(const JsonNode& node, const SkeletonData& data) {
    SkeletonData::Animation animation;
    animation.name = node["name"].Value();
    const std::string what = "animation \"" + animation.name + "\"";
    if (!node["name"].IsString() || animation.name.empty()) {
        throw std::runtime_error("an animation has no name");
    }
    animation.duration = static_cast<float>(Number(node["duration"], what + ": \"duration\""));
    // Tested after the cast, so a positive number so small that it becomes 0 as a float is refused
    // too.
    if (animation.duration <= 0 || animation.duration > 60) {
        throw std::runtime_error(what + ": the duration must be above 0 and at most 60 seconds");
    }
    if (!node["timelines"].IsArray()) {
        throw std::runtime_error(what + ": \"timelines\" is not a list");
    }
    for (const JsonNode& timeline : node["timelines"]) {
        const std::string boneName = timeline["bone"].Value();
        int bone = 0;
        try {
            bone = data.BoneIndex(boneName);
        } catch (const std::invalid_argument&) {
            throw std::runtime_error(what + ": the figure has no bone \"" + boneName + "\"");
        }
        // x and y move, rotate turns, the scales multiply; a channel left at rest is dropped.
        struct Field {
            const char* key;
            Channel channel;
            float rest;
        };
        // Splits one timeline of the file into one per channel. Keys {t 0, y 10} and {t 0.5} give
        // Y the values 10 and 0, while the other four channels hold nothing but rest values and
        // are dropped.
        for (const Field field :
             {Field{"x", Channel::X, 0}, Field{"y", Channel::Y, 0},
              Field{"rotate", Channel::Rotation, 0}, Field{"scaleX", Channel::ScaleX, 1},
              Field{"scaleY", Channel::ScaleY, 1}}) {
            SkeletonData::Timeline out{bone, field.channel, {}};
            bool moves = false;
            float last = 0;
            for (const JsonNode& key : timeline["keys"]) {
                const float t = static_cast<float>(Number(key["t"], what + ": a key's \"t\""));
                // As `last` starts at 0, negative times are refused along with steps back; two
                // keys at the same time pass.
                if (t < last || t > animation.duration) {
                    throw std::runtime_error(what + ": key times must rise within the duration");
                }
                last = t;
                // A field left out of a key means the rest value, not the value of the key before.
                const float value = key.HasKey(field.key)
                                        ? static_cast<float>(Number(
                                              key[field.key], what + ": \"" + field.key + "\""))
                                        : field.rest;
                // One value away from rest is enough, so a scale held at 0.5 throughout is kept.
                moves = moves || value != field.rest;
                out.keys.push_back(Key{t, value});
            }
            if (moves) {
                animation.timelines.push_back(std::move(out));
            }
        }
    }
    return animation;
}

// Gives colours to the skin, the belly and this look's crest pieces. The pieces of other crests
// get none here and keep the clear colour they were made with.
void Wear(SkeletonData::Animation& animation, const Figure& f, const Look& look,
          const std::vector<int>& crest) {
    animation.colors.clear();
    for (int bone : f.Skin()) {
        animation.colors.emplace_back(bone, look.body);
    }
    animation.colors.emplace_back(f.belly, look.belly);
    for (int piece : crest) {
        animation.colors.emplace_back(piece, look.crest);
    }
}

// The order of steps matters. "bones" is checked before the crests exist, so it may name only the
// figure's own bones; animations are read afterwards, so their timelines can also move pieces such
// as crest_leaf_2_0.
std::shared_ptr<const SkeletonData> Parse(const std::string& text, int categoryId) {
    const JsonNode root = JsonNode::Parse(text);
    if (!root.IsObject()) {
        throw std::runtime_error("the file is not a JSON object");
    }
    Figure f = MakeFigure();
    CheckBones(root["bones"], *f.data);
    const std::vector<Look> looks = ReadLooks(root["looks"]);
    const auto crests = AddCrests(f, looks);
    // Points into `looks`, which must not change while this map is in use.
    std::map<int, const Look*> byId;
    for (const Look& look : looks) {
        byId[look.id] = &look;
    }
    // The lookup cannot miss, as AddCrests made an entry for the shape and count of each look.
    auto crestOf = [&crests](const Look& look) -> const std::vector<int>& {
        return crests.at({look.crestShape, look.crestCount});
    };

    if (!root["animations"].IsArray()) {
        throw std::runtime_error("\"animations\" is not a list");
    }
    std::set<std::string> names;
    for (const JsonNode& node : root["animations"]) {
        SkeletonData::Animation animation = ReadAnimation(node, *f.data);
        const int lookId = WholeNumber(node["look"], animation.name + ": \"look\"", 0, 1 << 20);
        const auto look = byId.find(lookId);
        if (look == byId.end()) {
            throw std::runtime_error(animation.name + " shows look " + std::to_string(lookId) +
                                     ", which the file does not have");
        }
        if (!names.insert(animation.name).second) {
            throw std::runtime_error(animation.name + " is given twice");
        }
        Wear(animation, f, *look->second, crestOf(*look->second));
        f.data->animations.push_back(std::move(animation));
    }
    // Runs once all animations are in, so their order in the file is free. Each look needs both
    // kinds, even one that categoryId does not ask for.
    for (const Look& look : looks) {
        for (const char* kind : {"_Start", "_Idle"}) {
            if (f.data->FindAnimation(AnimationName(look.id, kind)) == nullptr) {
                throw std::runtime_error("look " + std::to_string(look.id) + " has no animation " +
                                         AnimationName(look.id, kind));
            }
        }
    }

    // A well-formed file may still describe only other categories; throwing here makes FromText
    // use the built-in mascot.
    if (byId.count(categoryId) == 0) {
        throw std::runtime_error("it has no look of category " + std::to_string(categoryId));
    }
    return f.data;
}

}  // namespace

// Ids beyond the palette wrap round. The sign goes first, because a negative int cast to size_t
// would become a huge number: 11 and -11 both give 11 % 8 = 3, the fourth colour.
Color MascotRig::BodyColor(int categoryId) {
    const auto index =
        static_cast<std::size_t>(categoryId < 0 ? -categoryId : categoryId) % Palette.size();
    return Color::Hex(Palette[index]);
}

namespace {

// The scene builds several mascots of the same category, and every popup that shows one
// builds it again: each category's file is parsed once per content and reused, as the data
// is never changed once made.
struct ParsedMascot {
    std::optional<std::string> text;  // nullopt: the file is missing
    // Null only until the category's first result is stored; a built-in mascot is kept here just
    // like a parsed one.
    std::shared_ptr<const SkeletonData> data;
};

// Made on the first call and kept until the program ends, so the data outlives the scenes and
// popups that show it.
std::map<int, ParsedMascot>& ParsedMascots() {
    static std::map<int, ParsedMascot> parsed;
    return parsed;
}

}  // namespace

std::string MascotRig::FileResource(int categoryId) {
    return std::string(FileFolder) + "/" + std::to_string(categoryId);
}

// The text is loaded on each call and only the parsing is saved, which is how a changed file gets
// noticed. Holders of the earlier data keep it through their shared_ptr.
std::shared_ptr<const SkeletonData> MascotRig::ForCategory(int categoryId) {
    std::optional<std::string> text = Resources::LoadText(FileResource(categoryId));
    // A new entry has no text, just like a missing file. Without the null test below, the first
    // call for a missing file would return null.
    ParsedMascot& last = ParsedMascots()[categoryId];
    // The same file, or the same missing one, says what it says once.
    if (last.data != nullptr && last.text == text) {
        return last.data;
    }
    // FromText has to read the text before it is moved into the entry.
    last.data = FromText(text, FileResource(categoryId) + ".json", categoryId);
    last.text = std::move(text);
    return last.data;
}

std::shared_ptr<const SkeletonData> MascotRig::FromText(const std::optional<std::string>& text,
                                                        const std::string& where, int categoryId) {
    if (!text) {
        Log::Error(where + " is missing; the mascot wears its built-in look");
        return BuiltIn(categoryId);
    }
    try {
        // Parse fills a figure of its own, so a throw halfway leaves nothing behind for BuiltIn to
        // undo.
        return Parse(*text, categoryId);
    } catch (const std::exception& e) {
        Log::Error(where + " cannot be used (" + e.what() +
                   "); the mascot wears its built-in look");
    }
    return BuiltIn(categoryId);
}

std::shared_ptr<const SkeletonData> MascotRig::BuiltIn(int categoryId) {
    Figure f = MakeFigure();
    const int leaf = f.Add({"leaf",
                            f.crest,
                            {14, 0},
                            8,
                            {1, 1},
                            "mascot_leaf",
                            {84, 96},
                            {0.2f, 0.0f},
                            Color::White()});
    const int id = categoryId;
    const Color c = BodyColor(id);
    // Worn by both animations. The belly is left out and stays clear; the leaf is white from the
    // start and needs no entry.
    std::vector<std::pair<int, Color>> colors;
    for (int bone : f.Skin()) {
        colors.emplace_back(bone, c);
    }
    // Falls from 260 above, lands at 0.35 and makes a hop of 30 that ends at 0.85. The scales go
    // opposite ways to keep the bulk about equal: 1.18 * 0.84 and 0.92 * 1.08 are both about 0.99.
    SkeletonData::Animation start;
    start.name = AnimationName(id, "_Start");
    start.duration = 1.0f;
    start.colors = colors;
    start.timelines = {
        {f.root,
         Channel::Y,
         {Key{0, 260}, Key{0.35f, 0}, Key{0.5f, 0}, Key{0.7f, 30}, Key{0.85f, 0}}},
        {f.root,
         Channel::ScaleX,
         {Key{0, 0.2f}, Key{0.35f, 1.18f}, Key{0.5f, 0.92f}, Key{0.85f, 1.02f}, Key{1.0f, 1}}},
        {f.root,
         Channel::ScaleY,
         {Key{0, 0.2f}, Key{0.35f, 0.84f}, Key{0.5f, 1.08f}, Key{0.85f, 0.98f}, Key{1.0f, 1}}},
        {f.armL, Channel::Rotation, {Key{0, 0}, Key{0.5f, -70}, Key{0.75f, -20}, Key{1.0f, 0}}},
        {f.armR, Channel::Rotation, {Key{0, 0}, Key{0.5f, 70}, Key{0.75f, 20}, Key{1.0f, 0}}},
    };
    // Each timeline ends at 2.4 on the value it starts with, so the loop closes without a jump; a
    // changed first key needs the same change in the last.
    SkeletonData::Animation idle;
    idle.name = AnimationName(id, "_Idle");
    idle.duration = 2.4f;
    idle.colors = colors;
    // Open until 1.85, nearly shut at 1.95 and open again at 2.05: one blink of 0.2 seconds per
    // loop, the same for both eyes.
    const std::vector<Key> blink = {Key{0, 1}, Key{1.85f, 1}, Key{1.95f, 0.1f}, Key{2.05f, 1},
                                    Key{2.4f, 1}};
    idle.timelines = {
        {f.bodyArt, Channel::ScaleY, {Key{0, 1}, Key{1.2f, 1.035f}, Key{2.4f, 1}}},
        {f.bodyArt, Channel::ScaleX, {Key{0, 1}, Key{1.2f, 0.985f}, Key{2.4f, 1}}},
        {f.eyeL, Channel::ScaleY, blink},
        {f.eyeR, Channel::ScaleY, blink},
        {f.armL, Channel::Rotation, {Key{0, 0}, Key{1.2f, -10}, Key{2.4f, 0}}},
        {f.armR, Channel::Rotation, {Key{0, 0}, Key{1.2f, 10}, Key{2.4f, 0}}},
        {leaf, Channel::Rotation, {Key{0, -6}, Key{1.2f, 6}, Key{2.4f, -6}}},
    };
    f.data->animations.push_back(std::move(start));
    f.data->animations.push_back(std::move(idle));
    return f.data;
}

}  // namespace ui
