// The one JSON writer: the protocol's answers and the analytics log's lines are
// both written by it, so what it escapes is tested here once.
#include "utils/Json.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using Verdalune::Utils::Json;

TEST(Json, NumbersReadBackExactlyAndTextIsAlwaysValid) {
    const struct {
        Json value;
        std::string text;
    } cases[] = {
        {Json(0.1), "0.1"},
        {Json(1e300), "1e+300"},
        {Json(static_cast<double>(0.01f)), "0.009999999776482582"},
        {Json(std::numeric_limits<double>::infinity()), "\"Infinity\""},
        {Json(-std::numeric_limits<double>::infinity()), "\"-Infinity\""},
        {Json(std::nan("")), "\"NaN\""},
        {Json(639087408000000000LL), "639087408000000000"},
        {Json("Bought_water"), R"("Bought_water")"},
        {Json("say \"hi\" \\ bye"), R"("say \"hi\" \\ bye")"},
        {Json(std::string("a\"b\\c\n\x01")), "\"a\\\"b\\\\c\\n\\u0001\""},
        // JSON's short forms where it has them, \u00XX for the other control
        // characters; DEL needs no escape.
        {Json(std::string("a\nb\tc\x01\x1f\x7f", 8)), R"("a\nb\tc\u0001\u001f)" "\x7f\""},
        {Json(std::string("\b\f\r")), R"("\b\f\r")"},
        {Json("Wald \xc3\xa9 \xf0\x9f\x8c\xb2"), "\"Wald \xc3\xa9 \xf0\x9f\x8c\xb2\""}, // UTF-8 kept as it is
        {Json(std::string("gr\xc3\xbcn \xff\xc3")), "\"gr\xc3\xbcn \\ufffd\\ufffd\""},
        {Json("\xff"), R"("\ufffd")"},                                  // not UTF-8
        {Json("x\xe2\x82"), R"("x\ufffd\ufffd")"},                      // cut short
        {Json("\xc0\xaf"), R"("\ufffd\ufffd")"},                        // overlong
        {Json("\xe0\x80\xaf"), R"("\ufffd\ufffd\ufffd")"},              // overlong in three bytes
        {Json(std::string("\xed\xa0\x80")), "\"\\ufffd\\ufffd\\ufffd\""}, // a lone surrogate is no text
        {Json("\xf4\x90\x80\x80"), R"("\ufffd\ufffd\ufffd\ufffd")"},    // past U+10FFFF
        {Json(""), R"("")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.Dump(), c.text);
        EXPECT_TRUE(nlohmann::json::accept(c.value.Dump())) << c.text;
    }
}

TEST(Json, ObjectsKeepTheirOrderAndASetFieldIsReplacedInPlace) {
    Json object = Json::MakeObject();
    object.Set("event", "e");
    object.Set("list", Json(Json::Array{Json(1), Json(false), Json()}));
    object.Set("time", "t");
    object.Set("event", "again");
    EXPECT_EQ(object.Dump(), R"({"event": "again", "list": [1, false, null], "time": "t"})");
    EXPECT_THROW(object.Push(1), std::logic_error);
    EXPECT_THROW(Json::MakeArray().Set("a", 1), std::logic_error);
}

} // namespace
