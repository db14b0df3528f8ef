/*
 * Checks that XML text parses into a pugixml document and that malformed text throws with the
 * problem and its place.
 */
#include "platform/text/Xml.h"

#include <gtest/gtest.h>

TEST(XmlTest, ParsesATextTable) {
    const pugi::xml_document doc = Xml::Parse(
        "<?xml version=\"1.0\"?><lang><start>Başla</start><g><continue>Devam "
        "[1]</continue></g></lang>");
    EXPECT_STREQ(doc.child("lang").child("start").text().get(), "Başla");
    EXPECT_STREQ(doc.select_node("//continue").node().child_value(), "Devam [1]");
}

TEST(XmlTest, ErrorsNameTheProblemAndOffset) {
    try {
        // Bytes are counted, not letters: 6 for <lang>, 7 for <start>, 6 for Başla and 2 for </
        // make 21, where the wrong name starts.
        Xml::Parse("<lang><start>Başla</lang>");
        FAIL() << "no exception";
    } catch (const std::runtime_error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("Start-end tags mismatch"), std::string::npos) << what;
        EXPECT_NE(what.find("at byte 21"), std::string::npos) << what;
    }
    EXPECT_THROW(Xml::Parse(""), std::runtime_error);
    EXPECT_THROW(Xml::Parse("not xml"), std::runtime_error);
}
