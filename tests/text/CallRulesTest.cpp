// Which lines of the game text call the player back, and what a notification shows of them.
#include <gtest/gtest.h>

#include "core/BoundText.h"
#include "text/CallRules.h"

namespace gr {
namespace {

TEST(CallRules, PagesTellsAndMentionsCallThePlayer) {
    struct Case {
        const char* Line;
        const char* Summary; // "" for no call
        const char* Body;
    };
    const Case cases[] = {
        {"Brynn pages you, \"come to the square\"", "Brynn pages you", "\"come to the square\""},
        {"Brynn tells you, the rat is back", "Brynn tells you", "the rat is back"},
        {"Corwen says, \"where is aldric?\"", "Corwen says", "\"where is aldric?\""},
        {"[Trade] Corwen: Aldric, rope for you", "[Trade] Corwen", "Aldric, rope for you"},
        {"Corwen says, \"Aldricson is late\"", "", ""}, // not the name as a word
        {"Corwen says, \"hello all\"", "", ""},         // no name
        {"Aldric says, \"I am Aldric\"", "", ""},       // the player's own words
        {"Aldric arrives from the north.", "", ""},     // not a chat line
        {"ALDRIC pages you, \"hi\"", "", ""},           // the player's own page, in any case
    };
    for (const Case& c : cases) {
        const auto call = CallFor(c.Line, "Aldric");
        EXPECT_EQ(c.Summary, call ? call->Summary : "") << c.Line;
        EXPECT_EQ(c.Body, call ? call->Body : "") << c.Line;
    }
}

TEST(CallRules, NotificationsAreBoundedPlainText) {
    const auto call = CallFor("Brynn pages you, " + std::string(5000, 'x'), "Aldric");
    ASSERT_TRUE(call);
    EXPECT_EQ(kMaxCallBodyBytes + kCutMark.size(), call->Body.size());
    EXPECT_EQ("&lt;b&gt;bold&lt;/b&gt; &amp; more", AsNotificationText("<b>bold</b> & more"));
}

} // namespace
} // namespace gr
