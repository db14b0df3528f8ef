// libFuzzer target: JsonNode::Parse on any bytes must either give a tree whose reading
// properties hold or throw JsonError; nothing else (crash, other exception, unbounded time).
#include "platform/text/JsonNode.h"
#include "platform/text/Utf.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void Check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

void Walk(const JsonNode& node, int depth) {
    Check(depth <= JsonNode::MaxDepth + 1);
    Check(!node.IsNone());
    (void)node.AsInt();
    (void)node.AsBool();
    (void)node.AsDouble();
    if (node.IsString()) {
        Utf::ToUtf16(node.Value());  // decoded strings are valid UTF-8 (throws otherwise)
    }
    const std::vector<std::string> keys = node.Keys();
    if (node.IsObject()) {
        Check(keys.size() == node.Count());
        for (std::size_t i = 0; i < keys.size(); ++i) {
            Check(node.HasKey(keys[i]));
            Check(&node[keys[i]] == &node[i]);  // keys are unique, each finds its own value
        }
    } else {
        Check(keys.empty());
        Check(node.IsArray() || node.Count() == 0);
    }
    Check(node[node.Count()].IsNone());
    for (const JsonNode& child : node) {
        Walk(child, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const JsonNode root = JsonNode::Parse(text);
        Walk(root, 0);
    } catch (const JsonError& error) {
        Check(error.Offset() <= size);
    }
    return 0;
}
