/*
 * Builds and reads the tree that a JSON text parses into. Parse hands the text to JsonPull, which
 * fills the leaf nodes itself and calls MakeArray or MakeObject once a container's children are
 * all read. These move the children into a Container behind a shared pointer to const. Lookups
 * that find nothing return one static absent node, so they can be chained without checks, and the
 * number and boolean readers interpret the stored text anew on each call.
 */
#include "platform/text/JsonNode.h"

#include "platform/text/JsonPull.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <utility>

// In an object keys[i] names children[i], so the two must stay equally long.
struct JsonNode::Container {
    std::vector<JsonNode> children;
    std::vector<std::string> keys;  // objects only: the name of each child
    // Objects with many members: child indexes ordered by key, for binary search.
    std::vector<std::uint32_t> sorted;
};

namespace {

// Objects with more members than this get a sorted index; fewer are searched in order.
constexpr std::size_t kLinearSearchMembers = 8;

// Sorts indexes and leaves the keys in document order: b, a, c gives 1, 0, 2. The sort must be
// stable, because MergeDuplicates takes the first and last of equal keys from it.
std::vector<std::uint32_t> SortedIndex(const std::vector<std::string>& keys) {
    std::vector<std::uint32_t> order(keys.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = static_cast<std::uint32_t>(i);
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return keys[a] < keys[b]; });
    return order;
}

// A key given twice keeps its first position and its last value. Sorting keeps this O(n log n)
// for objects with very many members; their sorted index is the answer when no key was given
// twice (empty otherwise, and for small objects).
std::vector<std::uint32_t> MergeDuplicates(std::vector<std::string>& keys,
                                           std::vector<JsonNode>& children) {
    const std::size_t count = keys.size();
    std::vector<bool> dropped(count, false);
    bool anyDropped = false;
    std::vector<std::uint32_t> order;
    if (count <= kLinearSearchMembers) {
        // For the keys a, b, a the third value moves into child 0 and index 2 is dropped. Skipping
        // dropped entries makes a further a overwrite child 0 again.
        for (std::size_t i = 1; i < count; ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                if (!dropped[j] && keys[j] == keys[i]) {
                    children[j] = std::move(children[i]);
                    dropped[i] = anyDropped = true;
                    break;
                }
            }
        }
    } else {
        order = SortedIndex(keys);
        // Each run covers equal keys. As the sort was stable, order[run] is the key's first place
        // in the document and order[next - 1] its last, so the last value moves into the first
        // place and the rest are dropped.
        for (std::size_t run = 0; run < count;) {
            std::size_t next = run + 1;
            while (next < count && keys[order[next]] == keys[order[run]]) {
                ++next;
            }
            if (next - run > 1) {
                children[order[run]] = std::move(children[order[next - 1]]);
                for (std::size_t k = run + 1; k < next; ++k) {
                    dropped[order[k]] = anyDropped = true;
                }
            }
            run = next;
        }
    }
    if (anyDropped) {
        // Closes the gaps in document order: with index 1 of three dropped, item 2 moves to slot
        // 1. The test against i avoids moving an element onto itself.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (!dropped[i]) {
                if (kept != i) {
                    keys[kept] = std::move(keys[i]);
                    children[kept] = std::move(children[i]);
                }
                ++kept;
            }
        }
        keys.resize(kept);
        children.resize(kept);
        // These indexes still count the dropped members, so they no longer fit; MakeObject sorts
        // again if it needs to.
        order.clear();
    }
    return order;
}

}  // namespace

JsonError::JsonError(const std::string& what, std::size_t offset)
    : std::runtime_error("JSON: " + what + " at byte " + std::to_string(offset)), offset_(offset) {}

JsonNode JsonNode::MakeArray(std::vector<JsonNode> children) {
    auto container = std::make_shared<Container>();
    container->children = std::move(children);
    JsonNode node;
    node.kind_ = Kind::Array;
    node.container_ = std::move(container);
    return node;
}

JsonNode JsonNode::MakeObject(std::vector<std::string> keys, std::vector<JsonNode> children) {
    auto container = std::make_shared<Container>();
    container->keys = std::move(keys);
    container->children = std::move(children);
    std::vector<std::uint32_t> order = MergeDuplicates(container->keys, container->children);
    // The count after merging decides: ten keys with three repeats leave seven, which are searched
    // in order. An empty sorted index is how operator[] recognises that case.
    if (container->keys.size() > kLinearSearchMembers) {
        container->sorted = order.empty() ? SortedIndex(container->keys) : std::move(order);
    }
    JsonNode node;
    node.kind_ = Kind::Object;
    node.container_ = std::move(container);
    return node;
}

JsonNode JsonNode::Parse(std::string_view text) {
    JsonPull pull(text);
    JsonNode root = pull.Read();
    // Read stops after one value, so without this the text "1 2" would parse as 1.
    pull.Finish();
    return root;
}

const JsonNode& JsonNode::Absent() {
    static const JsonNode absent;
    return absent;
}

// The result refers into the shared container, so it stays valid only while this node or a copy of
// it lives; the absent node lives as long as the program.
const JsonNode& JsonNode::operator[](std::string_view key) const {
    if (kind_ != Kind::Object) {
        return Absent();
    }
    const Container& object = *container_;
    if (object.sorted.empty()) {
        for (std::size_t i = 0; i < object.keys.size(); ++i) {
            if (object.keys[i] == key) {
                return object.children[i];
            }
        }
        return Absent();
    }
    const auto found = std::lower_bound(object.sorted.begin(), object.sorted.end(), key,
                                        [&](std::uint32_t index, std::string_view wanted) {
                                            return std::string_view(object.keys[index]) < wanted;
                                        });
    // lower_bound gives the first key not less than the wanted one, which may be a greater key, so
    // equality still has to be tested.
    if (found != object.sorted.end() && object.keys[*found] == key) {
        return object.children[*found];
    }
    return Absent();
}

const JsonNode& JsonNode::operator[](std::size_t index) const {
    const std::span<const JsonNode> children = Children();
    return index < children.size() ? children[index] : Absent();
}

std::size_t JsonNode::Count() const {
    return Children().size();
}

bool JsonNode::HasKey(std::string_view key) const {
    // A member whose value is null counts as present, since its kind is Null and not None.
    return !(*this)[key].IsNone();
}

std::vector<std::string> JsonNode::Keys() const {
    if (kind_ != Kind::Object) {
        return {};
    }
    return container_->keys;
}

std::span<const JsonNode> JsonNode::Children() const {
    if (!container_) {
        return {};
    }
    return container_->children;
}

int JsonNode::AsInt() const {
    std::string_view text = text_;
    while (!text.empty() && JsonPull::IsSpace(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && JsonPull::IsSpace(text.back())) {
        text.remove_suffix(1);
    }
    // from_chars refuses a leading plus, so it is removed here. The digit test keeps "+-5" from
    // then reading as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || !JsonPull::IsDigit(text.front())) {
            return 0;
        }
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "1.50", "1e3" and "12px" read 0, as does 2147483648,
    // which overflows an int.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return 0;
    }
    return value;
}

double JsonNode::AsDouble() const {
    const std::string_view text = text_;
    // from_chars alone would also take "inf", "nan" and hex digits.
    if (text.find_first_not_of("0123456789+-.eE") != std::string_view::npos) {
        return 0;
    }
    // Unlike AsInt, this trims no white space and strips no plus, so " 12" and "+12" read 0.
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        return 0;
    }
    return value;
}

// Goes by the text and not the kind, so the number 0 and the string "no" both read true.
bool JsonNode::AsBool() const {
    if (JsonPull::EqualsIgnoringCase(text_, "true")) {
        return true;
    }
    if (JsonPull::EqualsIgnoringCase(text_, "false")) {
        return false;
    }
    return !text_.empty();
}
