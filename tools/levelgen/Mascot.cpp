// The mascot files, assets/config/characters/N.json: for every category id N, its look and
// the two skeletal animations "Character_N_Start" and "Character_N_Idle". The game reads
// only the file of the category it shows.
// The mascot grows with the category theme: its crest goes from a seed to leaves,
// flowers, a tree crown, mountain peaks and a star, and on into the sky: clouds, the sun
// and the moon, comets, planets and galaxies, drawn with the same crest pieces. The format is in
// tools/README.md.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Generator.h"

namespace levelgen {
namespace {

// The pointers refer to string literals, which live as long as the program, so copying a Look is
// cheap and leaves nothing to free.
struct Look {
    const char* body;
    const char* belly;
    const char* crestShape;  // seed, leaf, bud, flower, crown, peak, star
    int crestCount;
    const char* crestColor;
};

// One look per category, in id order (the comments name the English category); ids past
// the table reuse its last rows in turn.
const std::vector<Look>& Looks() {
    static const std::vector<Look> looks{
        {"#C98B4F", "#F1D7B0", "seed", 1, "#7A4A21"},    // Seed
        {"#8CC152", "#E3F2C8", "leaf", 1, "#4E9A2A"},    // Sprout
        {"#9C6B3F", "#EED8BE", "seed", 2, "#5C3A1E"},    // Root
        {"#7DB845", "#DDEFC0", "leaf", 2, "#3F8A25"},    // Sapling
        {"#5FA83B", "#D4EBB8", "leaf", 3, "#2F7A1F"},    // Leaf
        {"#6FB25A", "#E0F0CF", "bud", 1, "#E86A92"},     // Bud
        {"#F08BB0", "#FCE1EB", "flower", 1, "#FFD23F"},  // Blossom
        {"#F4C542", "#FDF0C4", "flower", 2, "#FF9F1C"},  // Pollen
        {"#E8604C", "#FAD9D2", "bud", 2, "#4E9A2A"},     // Fruit
        {"#A0734A", "#EBD5BC", "leaf", 4, "#4E9A2A"},    // Branch
        {"#8C5E3C", "#E4CBB0", "crown", 1, "#5FA83B"},   // Trunk
        {"#4F9D45", "#D0E8C6", "crown", 2, "#2E7D32"},   // Tree
        {"#3E8E4A", "#CBE5CF", "crown", 3, "#1B5E20"},   // Grove
        {"#2E7D4F", "#C4E0CE", "crown", 4, "#14532D"},   // Forest
        {"#5E8C3A", "#D9E8C8", "leaf", 3, "#A4C639"},    // Moss
        {"#C8553D", "#F6DDD5", "crown", 1, "#FFF4E6"},   // Mushroom
        {"#5DA9C9", "#DCEFF6", "leaf", 2, "#2E86AB"},    // Brook
        {"#4B9CD3", "#D8EAF6", "bud", 3, "#E3F6FF"},     // Waterfall
        {"#3F88A6", "#D3E7EF", "seed", 2, "#BDE4F4"},    // Lake
        {"#6D9F71", "#DCEBDD", "flower", 3, "#F5B041"},  // Valley
        {"#9BC34A", "#E9F3D2", "flower", 2, "#FFFFFF"},  // Meadow
        {"#8FAF5A", "#E6EFD3", "peak", 1, "#6B8E23"},    // Hill
        {"#A3A86B", "#EBEDD8", "peak", 1, "#7D8B4A"},    // Slope
        {"#8D8579", "#E6E2DC", "peak", 2, "#5E5850"},    // Crag
        {"#6B5E58", "#DED8D4", "seed", 3, "#C9A66B"},    // Cave
        {"#7A8FA6", "#DCE4EC", "peak", 2, "#F4F6F8"},    // Mountain
        {"#8EC9E0", "#EAF6FA", "peak", 3, "#E8F8FF"},    // Glacier
        {"#5C7391", "#D5DEE9", "peak", 3, "#FFFFFF"},    // Summit
        {"#7B5B3A", "#EAD9C6", "leaf", 2, "#F2E8D5"},    // Eagle
        {"#8FA9C9", "#EEF3F9", "bud", 2, "#FFFFFF"},     // Cloud
        {"#6A8CAF", "#DCE5EF", "seed", 3, "#A8D8FF"},    // Rain
        {"#5A5F8C", "#DADCEB", "star", 1, "#FFE14D"},    // Lightning
        {"#7E8CE0", "#E4E7FA", "flower", 4, "#FF7EB0"},  // Rainbow
        {"#6FA8C7", "#DDEEF6", "leaf", 4, "#E8F4FA"},    // Wind
        {"#A9C7E8", "#F0F6FC", "star", 2, "#FFFFFF"},    // Snowflake
        {"#9AA9B8", "#EDF0F3", "bud", 2, "#F5F7FA"},     // Mist
        {"#4A90D9", "#D6E8F8", "bud", 3, "#FFFFFF"},     // Sky
        {"#6C5B9E", "#E0DBEE", "seed", 1, "#FFB38A"},    // Twilight
        {"#E39A6B", "#FBE3D3", "flower", 2, "#FFD23F"},  // Dawn
        {"#F2A93B", "#FDEBCB", "star", 1, "#FFE066"},    // Sun
        {"#E07A5F", "#F9DCD3", "star", 1, "#FFC15E"},    // Sunset
        {"#4C5A9E", "#D9DDF2", "seed", 1, "#F4F1DE"},    // Crescent
        {"#3F4D8F", "#D4D9F0", "crown", 1, "#F7F3E3"},   // Full Moon
        {"#2F3566", "#CDD0E6", "seed", 2, "#FFB347"},    // Eclipse
        {"#2E6B72", "#CFE7E9", "leaf", 3, "#6BF5C4"},    // Aurora
        {"#3B4A8C", "#D2D8F0", "star", 1, "#FFD54F"},    // Star
        {"#2C3A78", "#CFD5EE", "star", 3, "#FFE9A8"},    // Constellation
        {"#26346E", "#CBD1EC", "star", 2, "#FFF4C2"},    // Pole Star
        {"#5B4A8C", "#DDD6EF", "peak", 1, "#FF9E57"},    // Meteor
        {"#4A3F86", "#D8D4EE", "leaf", 2, "#9AD8FF"},    // Comet
        {"#7D6E63", "#E3DDD8", "seed", 3, "#B8A89A"},    // Asteroid
        {"#3D5A8A", "#D3DDEC", "crown", 2, "#A7C7F2"},   // Orbit
        {"#5F7C99", "#DAE3EC", "crown", 1, "#D9E4EE"},   // Satellite
        {"#8A5A3C", "#EBD9CB", "seed", 3, "#E2B07A"},    // Planet
        {"#6E5A8C", "#E0D9EC", "crown", 3, "#F2D49B"},   // Rings
        {"#B4662E", "#F5DDC8", "star", 4, "#FFD54F"},    // Solar System
        {"#C0392B", "#F3D3CF", "star", 2, "#FF8C42"},    // Red Giant
        {"#9FA8C7", "#EEF0F7", "seed", 1, "#FFFFFF"},    // White Dwarf
        {"#7A3F8C", "#E8D6EF", "flower", 3, "#F5A3FF"},  // Nebula
        {"#2F3C7E", "#CED3EC", "star", 4, "#FFE9A8"},    // Star Cluster
        {"#2B2F5E", "#CACCE4", "star", 4, "#E3E8FF"},    // Milky Way
        {"#3A2566", "#D2C9E6", "flower", 4, "#C6B3FF"},  // Galaxy
        {"#4A2C7A", "#DAD0EA", "leaf", 4, "#7DF9FF"},    // Pulsar
        {"#8C2F4A", "#EFD0D9", "star", 3, "#FF6B5B"},    // Supernova
        {"#3C3C6E", "#D3D3E6", "seed", 4, "#B8F2FF"},    // Neutron Star
        {"#1B1B2F", "#C4C4D6", "crown", 3, "#FF9E57"},   // Black Hole
        {"#5B2A86", "#DDD0EB", "star", 3, "#7DF9FF"},    // Quasar
        {"#2A2357", "#CCC9E3", "flower", 4, "#E3C6FF"},  // Galaxy Cluster
        {"#232B5E", "#C9CCE5", "bud", 4, "#C6B3FF"},     // Cosmos
        {"#2C5D8A", "#D0DFEC", "leaf", 3, "#FFF4C2"},    // Light Year
        {"#6E5A7E", "#E1DBE7", "seed", 4, "#E2B07A"},    // Cosmic Dust
        {"#4B3F72", "#D9D5E8", "flower", 2, "#FFE9A8"},  // Stardust
        {"#D1495B", "#F6D5DA", "star", 4, "#FFD23F"},    // Big Bang
        {"#151A3D", "#C3C6DE", "bud", 1, "#9AD8FF"},     // Deep Space
        {"#1F2450", "#C6C9E0", "crown", 4, "#FFD54F"},   // Universe
        {"#3B1F5E", "#D1C7E2", "crown", 4, "#F5A3FF"},   // Multiverse
        {"#26304F", "#CACFE0", "peak", 4, "#E3E8FF"},    // Timelessness
        {"#101436", "#C0C3DC", "flower", 1, "#FFFFFF"},  // Beyond
        {"#2B2D6E", "#CDCFEA", "star", 2, "#FFFDE7"},    // Endless Light
        {"#14183A", "#C2C5DE", "star", 4, "#FFFFFF"},    // Infinity
    };
    return looks;
}

// Two decimals with the trailing zeros cut: 1.20 becomes "1.2", and 80.00 becomes "80." and then
// "80". The point stops the loop, so the zero of 80 itself survives. A tiny negative value prints
// as "-0.00" and is cut to "-0", hence the last test.
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    std::string s = buf;
    while (s.back() == '0') {
        s.pop_back();
    }
    if (s.back() == '.') {
        s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

struct Key {
    double t, x, y, rotate, scaleX, scaleY;
};

// Writes the keys in the order given, without sorting, so callers list them by rising t.
std::string Keys(const std::vector<Key>& keys) {
    std::string out = "[";
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Key& k = keys[i];
        out += std::string(i > 0 ? ", " : "") + "{\"t\": " + Num(k.t) + ", \"x\": " + Num(k.x) +
               ", \"y\": " + Num(k.y) + ", \"rotate\": " + Num(k.rotate) +
               ", \"scaleX\": " + Num(k.scaleX) + ", \"scaleY\": " + Num(k.scaleY) + "}";
    }
    return out + "]";
}

// The bone has to be one of the names in the bones list of MakeCharacters. The last timeline goes
// without a comma, since JSON allows none after the final element of an array.
std::string Timeline(const char* bone, const std::vector<Key>& keys, bool last) {
    return std::string("        {\"bone\": \"") + bone + "\", \"keys\": " + Keys(keys) + "}" +
           (last ? "\n" : ",\n");
}

std::string Animation(int id, bool start, bool last) {
    // Later categories move a little livelier, up to category 40; every id gets its own tempo.
    const double energy = 1.0 + 0.04 * (std::min(id, 40) - 1);
    std::string out = "    {\"name\": \"Character_" + std::to_string(id) +
                      (start ? "_Start" : "_Idle") + "\", \"look\": " + std::to_string(id) +
                      ", \"loop\": " + (start ? "false" : "true") + ", ";
    if (start) {
        const double d = 1.2;
        out += "\"duration\": " + Num(d) + ", \"timelines\": [\n";
        out += Timeline("root",
                        {{0, 0, -80, 0, 0.3, 0.3},
                         {0.35, 0, 12 * energy, 0, 1.08, 0.94},
                         {0.55, 0, 0, 0, 0.96, 1.05},
                         {0.75, 0, 0, 0, 1, 1},
                         {d, 0, 0, 0, 1, 1}},
                        false);
        out += Timeline("head",
                        {{0, 0, 0, 0, 1, 1},
                         {0.55, 0, 0, -6 * energy, 1, 1},
                         {0.85, 0, 0, 6 * energy, 1, 1},
                         {d, 0, 0, 0, 1, 1}},
                        false);
        out += Timeline("crest",
                        {{0, 0, 0, 0, 0, 0},
                         {0.4, 0, 0, 0, 0, 0},
                         {0.65, 0, 0, 0, 1.25, 1.25},
                         {0.85, 0, 0, 0, 1, 1},
                         {d, 0, 0, 0, 1, 1}},
                        false);
        out += Timeline("armL", {{0, 0, 0, 0, 1, 1}, {d, 0, 0, 0, 1, 1}}, false);
        out += Timeline("armR",
                        {{0, 0, 0, 0, 1, 1},
                         {0.5, 0, 0, -50, 1, 1},
                         {0.7, 0, 0, -20, 1, 1},
                         {0.9, 0, 0, -50, 1, 1},
                         {d, 0, 0, 0, 1, 1}},
                        true);
    } else {
        const double d = 2.4 - 0.04 * ((id * 7) % 10);
        const double bob = 6 * energy;
        out += "\"duration\": " + Num(d) + ", \"timelines\": [\n";
        out += Timeline("root",
                        {{0, 0, 0, 0, 1, 1},
                         {d / 4, 0, bob, 0, 0.98, 1.03},
                         {d / 2, 0, 0, 0, 1.02, 0.98},
                         {3 * d / 4, 0, bob / 2, 0, 1, 1.01},
                         {d, 0, 0, 0, 1, 1}},
                        false);
        out += Timeline("head",
                        {{0, 0, 0, 0, 1, 1}, {d / 2, 0, 0, 4 * energy, 1, 1}, {d, 0, 0, 0, 1, 1}},
                        false);
        out += Timeline("crest",
                        {{0, 0, 0, -5 * energy, 1, 1},
                         {d / 2, 0, 0, 5 * energy, 1, 1},
                         {d, 0, 0, -5 * energy, 1, 1}},
                        false);
        out += Timeline("armL", {{0, 0, 0, 0, 1, 1}, {d / 2, 0, 0, 8, 1, 1}, {d, 0, 0, 0, 1, 1}},
                        false);
        out += Timeline("armR", {{0, 0, 0, 0, 1, 1}, {d / 2, 0, 0, -8, 1, 1}, {d, 0, 0, 0, 1, 1}},
                        true);
    }
    return out + "    ]}" + (last ? "\n" : ",\n");
}

}  // namespace

Files MakeCharacters(const std::vector<CategorySpec>& categories) {
    const auto& looks = Looks();
    Files files;
    for (std::size_t i = 0; i < categories.size(); ++i) {
        const Look& l = i < looks.size() ? looks[i] : looks[looks.size() - 4 + i % 4];
        const int id = categories[i].id;
        std::string out =
            "{\n  \"format\": \"tilecross-skeleton-1\",\n"
            "  \"bones\": [\n"
            "    {\"name\": \"root\", \"parent\": \"\", \"x\": 0, \"y\": 0},\n"
            "    {\"name\": \"body\", \"parent\": \"root\", \"x\": 0, \"y\": 60},\n"
            "    {\"name\": \"head\", \"parent\": \"body\", \"x\": 0, \"y\": 70},\n"
            "    {\"name\": \"crest\", \"parent\": \"head\", \"x\": 0, \"y\": 62},\n"
            "    {\"name\": \"armL\", \"parent\": \"body\", \"x\": -52, \"y\": 10},\n"
            "    {\"name\": \"armR\", \"parent\": \"body\", \"x\": 52, \"y\": 10}\n"
            "  ],\n  \"looks\": [\n";
        out += "    {\"id\": " + std::to_string(id) + ", \"name\": \"" + categories[i].nameEn +
               "\", \"body\": \"" + l.body + "\", \"belly\": \"" + l.belly +
               "\", \"crest\": {\"shape\": \"" + l.crestShape +
               "\", \"count\": " + std::to_string(l.crestCount) + ", \"color\": \"" + l.crestColor +
               "\"}}\n";
        out += "  ],\n  \"animations\": [\n";
        out += Animation(id, true, false);
        out += Animation(id, false, true);
        files[CharactersFile(id)] = out + "  ]\n}\n";
    }
    return files;
}

std::string CharactersFile(int categoryId) {
    return "config/characters/" + std::to_string(categoryId) + ".json";
}

}  // namespace levelgen
