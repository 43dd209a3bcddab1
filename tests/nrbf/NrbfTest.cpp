/*
 * Checks a reader and a writer for a binary object-graph format from both ends: graphs built in
 * memory go through the writer and back, and hand-made byte sequences go straight into the reader.
 * Round trips compare re-encoded bytes first and single values after that. Damaged inputs must
 * fail with a given message at a given offset, so the record sizes made by the byte builder are
 * part of those expectations. Other tests read several inputs in a row, because shapes met earlier
 * may be reused and must not carry names or libraries over.
 */
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using namespace Verdalune::Nrbf;

namespace {

// Hand-assembled record bytes.
struct Bytes {
    // The methods append here and return the same object, so calls chain in stream order. On a
    // temporary the chain ends in a plain reference, so the result has to be copied or used up
    // before the statement ends.
    std::vector<std::uint8_t> b;
    Bytes& u8(std::uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Bytes& i32(std::int32_t v) {
        // Lowest byte first. The unsigned cast gives negative ids their two's complement bytes: -3
        // becomes FD FF FF FF.
        for (int k = 0; k < 4; ++k)
            b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * k)));
        return *this;
    }
    Bytes& str(const std::string& s) {
        auto n = static_cast<std::uint32_t>(s.size());
        // The length goes out seven bits at a time, low bits first, with the high bit set while
        // more follow: 200 becomes C8 01. Testing at the end of the loop gives an empty string its
        // single 0 byte.
        do {
            std::uint8_t x = n & 0x7F;
            n >>= 7;
            if (n) x |= 0x80;
            b.push_back(x);
        } while (n);
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& raw(std::initializer_list<std::uint8_t> v) {
        b.insert(b.end(), v);
        return *this;
    }
    // Takes 17 bytes, one for the record kind and four for each of the four integers, so the next
    // record starts at offset 17 and the root id sits at offset 1. Many expected offsets below
    // depend on this.
    Bytes& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    Bytes& library(std::int32_t id, const std::string& name = "Lib") { return u8(12).i32(id).str(name); }
    // ClassWithMembersAndTypes with one Int32 member "v".
    Bytes& intClass(std::int32_t id, std::int32_t lib, std::int32_t value, const std::string& name = "T") {
        // Type code 8 has to match the four-byte value written last. With the default name the
        // record is 23 bytes long.
        return u8(5).i32(id).str(name).i32(1).str("v").u8(0).u8(8).i32(lib).i32(value);
    }
    // ClassWithMembersAndTypes with one Object member "o"; the slot follows.
    Bytes& objClass(std::int32_t id, std::int32_t lib, const std::string& name = "N") {
        // The caller has to append one record as the member's value, such as a reference, a null
        // or a nested object. With the default name these bytes number 18.
        return u8(5).i32(id).str(name).i32(1).str("o").u8(2).i32(lib);
    }
    Bytes& end() { return u8(11); }
};

ReadResult ReadBytes(const Bytes& b) {
    return Read(std::span<const std::uint8_t>(b.b.data(), b.b.size()));
}
ReadResult ReadVec(const std::vector<std::uint8_t>& v) {
    return Read(std::span<const std::uint8_t>(v.data(), v.size()));
}

// A graph that uses every record kind the writer emits.
Document RichDocument() {
    Document d;
    const std::string lib = "Code, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    // An enum is modelled as a class with the single member value__. Its objects are added with a
    // final true further down, which marks them as values to be written inline instead of queued.
    const Index enumInfo =
        d.AddClassInfo({"Game.Kind", lib, {"value__"}, {TypeInfo::Primitive(PrimitiveType::Int32)}, true});
    const Index leafInfo = d.AddClassInfo({"Game.Leaf",
                                           lib,
                                           {"n", "label"},
                                           {TypeInfo::Primitive(PrimitiveType::Double), TypeInfo::String()},
                                           true});
    // Names and types run in parallel: the type at position i belongs to the name at position i,
    // and the values given to the root at the end follow the same order. A new member needs an
    // entry in all three places.
    const Index rootInfo = d.AddClassInfo(
        {"Game.Root",
         lib,
         {"flag", "count", "big", "ratio", "when", "ch", "money", "name", "again", "kind", "kind2", "leaf",
          "leafAgain", "ints", "objs", "kinds", "boxed", "none", "untyped"},
         {TypeInfo::Primitive(PrimitiveType::Boolean), TypeInfo::Primitive(PrimitiveType::Int32),
          TypeInfo::Primitive(PrimitiveType::Int64), TypeInfo::Primitive(PrimitiveType::Single),
          TypeInfo::Primitive(PrimitiveType::DateTime), TypeInfo::Primitive(PrimitiveType::Char),
          TypeInfo::Primitive(PrimitiveType::Decimal), TypeInfo::String(), TypeInfo::String(),
          TypeInfo::Class("Game.Kind", lib), TypeInfo::Class("Game.Kind", lib),
          TypeInfo::Class("Game.Leaf", lib), TypeInfo::Class("Game.Leaf", lib),
          TypeInfo::PrimitiveArray(PrimitiveType::Int32),
          TypeInfo{BinaryType::ObjectArray, PrimitiveType::None, {}, {}}, TypeInfo::Class("Game.Kind[]", lib),
          TypeInfo::Object(), TypeInfo::Object(), TypeInfo::Object()},
         true});
    // The final false records that this class has no member types; the round trip checks that this
    // survives through hasTypes.
    const Index untypedInfo =
        d.AddClassInfo({"System.Untyped", "", {"a", "b"}, {TypeInfo::Object(), TypeInfo::Object()}, false});

    const Index name = d.AddString("Zoë 🌲");
    const Index money = d.AddString("12.50");
    const Index k1 = d.AddClass(enumInfo, {Value::Int32(3)}, true);
    const Index k2 = d.AddClass(enumInfo, {Value::Int32(-7)}, true);
    const Index leaf =
        d.AddClass(leafInfo, {Value::Double(std::numeric_limits<double>::quiet_NaN()), Value::Ref(name)});
    const Index ints = d.AddArray(TypeInfo::Primitive(PrimitiveType::Int32),
                                  {Value::Int32(1), Value::Int32(INT32_MIN), Value::Int32(0)});
    // The filled slots 0, 2 and 6 leave gaps of 1, 3 and 303 nulls: a single null, a run whose
    // length fits in one byte, and a run above 255 that needs a wider count. Moving these slots
    // can drop one of those record kinds from the graph.
    std::vector<Value> objs(310, Value::Null());
    objs[0] = Value::Ref(leaf);
    objs[2] = Value::Int32(5);
    objs[6] = Value::Ref(name);
    const Index objArray = d.AddArray(TypeInfo::Object(), objs);
    const Index kinds =
        d.AddArray(TypeInfo::Class("Game.Kind", lib), {Value::Ref(k1), Value::Ref(k2), Value::Ref(k1)});
    const Index untyped = d.AddClass(untypedInfo, {Value::Double(-0.0), Value::Ref(leaf)});
    // A decimal carries its text as a separate string object, so the bits stay 0 and the object
    // index is set by hand.
    Value dec = Value::Raw(PrimitiveType::Decimal, 0);
    dec.object = money;
    d.root =
        d.AddClass(rootInfo, {Value::Bool(true), Value::Int32(-42), Value::Int64(INT64_MAX),
                              Value::Single(-std::numeric_limits<float>::infinity()),
                              Value::DateTime(0x88dc450bd50eb187ULL), Value::Raw(PrimitiveType::Char, 0x20AC),
                              dec, Value::Ref(name), Value::Ref(name), Value::Ref(k1), Value::Ref(k2),
                              Value::Ref(leaf), Value::Ref(leaf), Value::Ref(ints), Value::Ref(objArray),
                              Value::Ref(kinds), Value::Double(1e308), Value::Null(), Value::Ref(untyped)});
    return d;
}

TEST(NrbfRoundTrip, EveryRecordKindDecodesToTheSameGraphAndReencodesToTheSameBytes) {
    const Document d = RichDocument();
    const std::vector<std::uint8_t> bytes = Write(d);
    ReadResult r = ReadVec(bytes);
    ASSERT_TRUE(r) << r.error.ToString();
    // Comparing bytes covers the whole graph at once, including the NaN, which would not equal
    // itself if compared as a double.
    EXPECT_EQ(Write(*r.document), bytes);

    Document g = RichDocument(); // replaced whole: the moved-in objects keep their storage
    g = std::move(*r.document);
    // This reference, the one below and the lambda all look into g, so g must not be changed or
    // reassigned while they are in use.
    const Object& root = g.objects[g.root];
    const ClassInfo& ci = g.Info(root);
    // A member's position in the class's name list is also the position of its value, which makes
    // lookup by name possible. Pass only names that Game.Root declares.
    auto member = [&](const char* n) { return root.Values()[static_cast<std::size_t>(ci.Find(n))]; };
    EXPECT_EQ(ci.name, "Game.Root");
    EXPECT_TRUE(member("flag").AsBool());
    EXPECT_EQ(member("count").AsInt32(), -42);
    EXPECT_EQ(member("big").AsInt64(), INT64_MAX);
    EXPECT_EQ(member("ratio").AsSingle(), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(member("when").bits, 0x88dc450bd50eb187ULL);
    EXPECT_EQ(member("ch").bits, 0x20ACu);
    EXPECT_EQ(g.objects[member("money").object].Text(), "12.50");
    EXPECT_EQ(g.objects[member("name").object].Text(), "Zoë 🌲");
    // A string used twice is one object; a reference type referenced twice too; value types are copies.
    EXPECT_EQ(member("name").object, member("again").object);
    EXPECT_EQ(member("leaf").object, member("leafAgain").object);
    // The two enum values were added as separate objects holding 3 and -7, so they must not be
    // merged just because they share a class.
    EXPECT_NE(member("kind").object, member("kind2").object);
    EXPECT_EQ(g.objects[member("kind2").object].data[0].AsInt32(), -7);
    EXPECT_TRUE(std::isnan(g.objects[member("leaf").object].data[0].AsDouble()));
    EXPECT_EQ(member("boxed").type, PrimitiveType::Double);
    EXPECT_TRUE(member("none").IsNull());
    const Object& objs = g.objects[member("objs").object];
    // Fatal on mismatch, because the checks below index up to slot 309.
    ASSERT_EQ(objs.size, 310u);
    EXPECT_EQ(objs.data[0].object, member("leaf").object);
    EXPECT_TRUE(objs.data[1].IsNull());
    EXPECT_EQ(objs.data[2].AsInt32(), 5);
    EXPECT_EQ(objs.data[6].object, member("name").object);
    EXPECT_TRUE(objs.data[309].IsNull());
    const Object& kinds = g.objects[member("kinds").object];
    EXPECT_EQ(g.ElementType(kinds),
              TypeInfo::Class("Game.Kind", "Code, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"));
    ASSERT_EQ(kinds.size, 3u);
    // Slot 2 was built from the same k1 as slot 0 and the root's kind, so it must read back as 3
    // although the value is written out once for each use.
    EXPECT_EQ(g.objects[kinds.data[2].object].data[0].AsInt32(), 3);
    const Object& untyped = g.objects[member("untyped").object];
    EXPECT_FALSE(g.Info(untyped).hasTypes);
    // -0.0 compares equal to 0.0, so only the sign bit shows whether the negative zero survived.
    EXPECT_EQ(std::signbit(untyped.data[0].AsDouble()), true);
}

TEST(NrbfWriter, LaysOutTheGraphLikeTheRuntime) {
    // Root id 1, library 2, inline enum with negative id, referenced object queued after the
    // root, a repeated shape as ClassWithId pointing at the first record's id, and another
    // shape under a known type name written in full every time.
    Document d;
    const Index e =
        d.AddClassInfo({"K", "L", {"value__"}, {TypeInfo::Primitive(PrimitiveType::Int32)}, true});
    const Index c =
        d.AddClassInfo({"C",
                        "L",
                        {"k", "r", "s"},
                        {TypeInfo::Class("K", "L"), TypeInfo::Class("C", "L"), TypeInfo::String()},
                        true});
    // Same name and library as e but no members. A writer that looked shapes up by name alone
    // would wrongly point this one at the first K.
    const Index e1 = d.AddClassInfo({"K", "L", {}, {}, true});
    const Index s = d.AddString("x");
    // Objects are added child first and root last, but ids follow the order in which writing
    // reaches things: root 1, library 2, enum -3, child2 4, string 5, enum -6, child 7, enum -8.
    // Inline values draw on the same counter and take the negative of the number.
    const Index child =
        d.AddClass(c, {Value::Ref(d.AddClass(e, {Value::Int32(2)}, true)), Value::Null(), Value::Ref(s)});
    const Index child2 =
        d.AddClass(c, {Value::Ref(d.AddClass(e1, {}, true)), Value::Ref(child), Value::Null()});
    d.root = d.AddClass(
        c, {Value::Ref(d.AddClass(e, {Value::Int32(1)}, true)), Value::Ref(child2), Value::Ref(s)});
    Bytes want;
    want.header().library(2, "L");
    // The three member type codes come as one block, followed by the extra data of the two
    // class-typed members (name and library id); the string member adds none. The last 2 is the
    // library of C itself.
    want.u8(5)
        .i32(1)
        .str("C")
        .i32(3)
        .str("k")
        .str("r")
        .str("s")
        .raw({4, 4, 1})
        .str("K")
        .i32(2)
        .str("C")
        .i32(2)
        .i32(2);
    want.u8(5).i32(-3).str("K").i32(1).str("value__").u8(0).u8(8).i32(2).i32(1); // inline enum, id -3
    want.u8(9).i32(4);                                                           // child2: forward reference
    want.u8(6).i32(5).str("x");                                                  // first use of the string
    // The trailing 1 is the id of the record that described this shape. Names and types come from
    // there, so only the three member values follow.
    want.u8(1).i32(4).i32(1);                  // child2: same shape as the root
    want.u8(5).i32(-6).str("K").i32(0).i32(2); // other shape of K, in full
    want.u8(9).i32(7).u8(10);                  // child, queued
    want.u8(1).i32(7).i32(1);
    // The shape is looked up under -3, the id of the first inline K, so ids of inline values count
    // as shape ids too.
    want.u8(1).i32(-8).i32(-3).i32(2); // first shape of K again
    want.u8(10);
    want.u8(9).i32(5); // the same string again
    want.end();
    EXPECT_EQ(Write(d), want.b);
}

TEST(NrbfReader, AcceptsLibrariesBetweenRecordsCyclesAndForwardReferences) {
    Bytes b;
    // Object 3 is still unknown when this reference is read, so the reader has to accept the id
    // now and match it to a later record.
    b.header().library(2).objClass(1, 2).u8(9).i32(3);      // root.o -> 3 (forward)
    b.library(5, "Other").objClass(3, 5, "M").u8(9).i32(1); // 3.o -> root (cycle)
    b.end();
    ReadResult r = ReadBytes(b);
    ASSERT_TRUE(r) << r.error.ToString();
    const Document& d = *r.document;
    // Both links are followed by index: the root leads to the other object, and that one's member
    // leads back to the root.
    const Index other = d.objects[d.root].data[0].object;
    EXPECT_EQ(d.Info(d.objects[other]).library, "Other");
    EXPECT_EQ(d.objects[other].data[0].object, d.root);
}

struct Damaged {
    const char* what;
    Bytes bytes;
    // Only a part of the reader's message has to match this text, while the offset must match
    // exactly.
    const char* message;
    std::size_t offset;
};

// Offsets are sums of record sizes: the header is 17 bytes, the default library record 9, intClass
// 23 and objClass 18. After a header and a library the next record thus starts at 26, and the
// member slot of an objClass at 44. Changing a default name in the builder shifts these numbers.
std::vector<Damaged> DamagedCases() {
    std::vector<Damaged> v;
    // Taking the bytes by value copies them out of the temporary that each chained call works on,
    // and the copy is then moved into the list.
    auto add = [&](const char* what, Bytes b, const char* message, std::size_t offset) {
        v.push_back({what, std::move(b), message, offset});
    };
    add("empty", Bytes{}, "unexpected end of data", 0);
    add("no header", Bytes{}.u8(5).i32(1), "no header record", 0);
    add("bad version", Bytes{}.u8(0).i32(1).i32(-1).i32(2).i32(0).end(), "unsupported format version 2.0", 9);
    // The record byte is at 26 and the id at 27 has just two of its four bytes. The error names
    // the start of the field that could not be read, not the end of the data.
    add("truncated", Bytes{}.header().library(2).raw({5, 1, 0}), "unexpected end of data", 27);
    add("no message end", Bytes{}.header().library(2).intClass(1, 2, 7), "unexpected end of data", 49);
    add("unknown record", Bytes{}.header().u8(0x55), "unknown record type 0x55", 17);
    add("method call record", Bytes{}.header().u8(21), "unknown record type 0x15", 17);
    add("reference at top level", Bytes{}.header().u8(9).i32(1),
        "unexpected MemberReference record at top level", 17);
    add("header twice", Bytes{}.header().header(), "unexpected SerializedStreamHeader record at top level",
        17);
    add("message end in a member", Bytes{}.header().library(2).objClass(1, 2).end(),
        "unexpected MessageEnd record in a member", 44);
    add("null run in a member", Bytes{}.header().library(2).objClass(1, 2).u8(13).u8(2).end(),
        "unexpected ObjectNullMultiple256 record outside an array", 44);
    add("bad primitive code 4", Bytes{}.header().u8(15).i32(1).i32(1).u8(4).end(),
        "bad primitive type code 4", 26);
    add("primitive code string", Bytes{}.header().u8(15).i32(1).i32(1).u8(18).end(),
        "bad primitive type code 18", 26);
    add("typed primitive null", Bytes{}.header().library(2).objClass(1, 2).u8(8).u8(17).end(),
        "bad primitive type code 17", 45);
    add("bad member type", Bytes{}.header().library(2).u8(5).i32(1).str("T").i32(1).str("v").u8(8),
        "bad member type code 8", 39);
    add("duplicate id", Bytes{}.header().library(2).intClass(1, 2, 0).intClass(1, 2, 0).end(),
        "duplicate object id 1", 50);
    add("object id 0", Bytes{}.header().u8(6).i32(0).str("a").end(), "object id 0", 18);
    add("duplicate library", Bytes{}.header().library(2).library(2), "duplicate library id 2", 27);
    add("unknown library", Bytes{}.header().intClass(1, 9, 0).end(), "unknown library id 9", 32);
    add("metadata not defined", Bytes{}.header().u8(1).i32(1).i32(8).end(),
        "class metadata id 8 not defined before", 22);
    add("dangling reference", Bytes{}.header().library(2).objClass(1, 2).u8(9).i32(77).end(),
        "reference to undefined object id 77", 44);
    // The root's slot at 44 holds an 18-byte inline object with id -2, whose own slot at 62 refers
    // to -2. Such an object exists, but it can't be the target of a reference.
    add("reference to an inline value",
        Bytes{}.header().library(2).objClass(1, 2).objClass(-2, 2).u8(9).i32(-2).end(),
        "reference to inline value object id -2", 62);
    add("root missing", Bytes{}.header(3).library(2).intClass(1, 2, 0).end(),
        "root object id 3 not in the data", 1);
    add("overlong UTF-8", Bytes{}.header().u8(6).i32(1).raw({2, 0xC0, 0x80}).end(),
        "string is not valid UTF-8", 22);
    add("surrogate in UTF-8", Bytes{}.header().u8(6).i32(1).raw({3, 0xED, 0xA0, 0x80}).end(),
        "string is not valid UTF-8", 22);
    add("stray continuation byte", Bytes{}.header().library(2, "L\x80"), "library name is not valid UTF-8",
        22);
    // The prefix decodes to 127 + 127 * 128 + 3 * 16384 = 65535, a well-formed length that the few
    // remaining bytes can't fill.
    add("string longer than data", Bytes{}.header().u8(6).i32(1).raw({0xFF, 0xFF, 0x03}).end(),
        "string of 65535 bytes exceeds the data", 22);
    add("bad length prefix", Bytes{}.header().u8(6).i32(1).raw({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}),
        "bad length prefix of string", 22);
    add("trailing garbage", Bytes{}.header().library(2).intClass(1, 2, 0).end().u8(0),
        "1 trailing bytes after the end of the message", 50);
    add("negative member count", Bytes{}.header().library(2).u8(5).i32(1).str("T").i32(-1),
        "negative member count -1", 33);
    // Each member name takes at least its length byte, so a million members can't fit in what is
    // left and the count can be refused on its own.
    add("member count beyond data", Bytes{}.header().library(2).u8(5).i32(1).str("T").i32(1000000),
        "member count 1000000 exceeds the data", 33);
    add("primitive array beyond data", Bytes{}.header().u8(15).i32(1).i32(0x40000000).u8(8).end(),
        "array length 1073741824 exceeds the data", 18);
    // Unlike a primitive array, an object array can't be refused by its length alone, since a
    // short null run may fill many slots. The error therefore comes at 27, where the second
    // element should start.
    add("object array beyond data", Bytes{}.header().u8(16).i32(1).i32(0x7FFFFFFF).u8(10).end(),
        "unexpected MessageEnd record in an array", 27);
    add("negative array length", Bytes{}.header().u8(16).i32(1).i32(-5), "negative array length -5", 22);
    add("null run overruns", Bytes{}.header().u8(16).i32(1).i32(3).u8(13).u8(4).end(),
        "null run of 4 overruns the array", 26);
    // A run record of five bytes asks for over two billion slots, and it does fit the declared
    // array. Only a cap on null slots stops it, so the size of the input is no bound on memory
    // here.
    add("huge null run", Bytes{}.header().u8(16).i32(1).i32(0x7FFFFFFF).u8(14).i32(0x7FFFFFFF).end(),
        "too many null slots", 26);
    add("empty null run", Bytes{}.header().u8(16).i32(1).i32(3).u8(13).u8(0).end(), "empty null run", 26);
    add("rectangular array", Bytes{}.header().u8(7).i32(1).u8(2).i32(2).i32(1).i32(1).u8(0).u8(8),
        "unsupported array kind 2 of rank 2", 22);
    add("bad array kind", Bytes{}.header().u8(7).i32(1).u8(9).i32(1), "bad array kind 9", 22);
    add("bad UTF-8 char",
        Bytes{}.header().library(2).u8(5).i32(1).str("T").i32(1).str("c").u8(0).u8(3).i32(2).u8(0xFF).end(),
        "bad UTF-8 character", 45);
    {
        // Inline records nested far deeper than any real graph.
        Bytes deep;
        deep.header().library(2).objClass(1, 2);
        // The ids are negative and distinct, and each 9-byte record reuses the shape of record 1
        // and sits in the slot of the one before. The root is level 1 and the record for i is
        // level i + 2, so i = 63 is the first at level 65, at offset 44 + 9 * 63 = 611.
        for (int i = 0; i < 200; ++i)
            deep.u8(1).i32(-2 - i).i32(1);
        deep.u8(10).end();
        add("nesting too deep", deep, "records nested deeper than 64", 44 + 9 * 63);
    }
    return v;
}

TEST(NrbfReader, RejectsEveryKindOfDamageWithWhatAndWhere) {
    // Twice: the second time every well-formed shape in the cases has been read before.
    for (int pass = 0; pass < 2; ++pass)
        for (const Damaged& c : DamagedCases()) {
            ReadResult r = ReadBytes(c.bytes);
            EXPECT_FALSE(r) << c.what;
            // An unexpected success is already reported above and has no error to compare, so the
            // loop goes on to the next case.
            if (r) continue;
            EXPECT_EQ(r.error.message.find(c.message) != std::string::npos, true)
                << c.what << ": got \"" << r.error.message << "\"";
            EXPECT_EQ(r.error.offset, c.offset) << c.what << ": " << r.error.message;
        }
}

// A shape read before is reused only with the libraries of the file at hand.
TEST(NrbfReader, ShapesSeenBeforeTakeTheirLibrariesFromEachFile) {
    auto library = [](const Bytes& b) {
        ReadResult r = ReadBytes(b);
        EXPECT_TRUE(r) << r.error.ToString();
        // A failed read returns a dash instead of touching the absent document, so the caller's
        // comparison fails with a readable mismatch.
        return r ? r.document->Info(r.document->objects[r.document->root]).library : std::string("-");
    };
    const Bytes first = Bytes{}.header().library(2, "First").intClass(1, 2, 7).end();
    EXPECT_EQ(library(first), "First");
    EXPECT_EQ(library(Bytes{}.header().library(2, "Second").intClass(1, 2, 7).end()), "Second");
    // The class record is byte for byte the one read before, but here id 9 is First and id 2 is
    // Third. The id has to be looked up in this file's own table.
    EXPECT_EQ(library(Bytes{}.header().library(9, "First").library(2, "Third").intClass(1, 2, 7).end()),
              "Third");
    // Knowing the shape must not hide that this file defines no library 2. The offset is that of
    // the library id: 17 bytes of header plus 15 bytes of class record before it.
    ReadResult missing = ReadBytes(Bytes{}.header().intClass(1, 2, 7).end());
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error.message.find("unknown library id 2"), std::string::npos) << missing.error.message;
    EXPECT_EQ(missing.error.offset, 32u);
    // The failed read in between must leave the remembered shape usable.
    EXPECT_EQ(library(first), "First");
}

// Shapes and element types read before are reused only for the very same bytes
// naming the same libraries: a file differing in one byte, or giving an id
// another library, reads as it does on a thread that never read the first.
TEST(NrbfReader, ShapesSeenBeforeAreReusedOnlyForTheSameBytesAndLibraries) {
    struct Variant {
        const char* what;
        // The variants below are filled in by position, so the order of these fields matters, and
        // reaching a later one means repeating the defaults before it.
        std::string rootLibrary = "Code", elementLibrary = "Data", member = "v", element = "E";
        // The generator writes a four-byte 7 as this member's value, so a code put here must stand
        // for a primitive of four bytes; another width would shift all that follows.
        std::uint8_t code = 8;
    };
    // Root T {v: Int32, a: Object} holding an array of class E from another library.
    auto file = [](const Variant& v) {
        Bytes b;
        b.header().library(2, v.rootLibrary).library(3, v.elementLibrary);
        // Codes 0 and 2 mark a primitive and an object member, and only the primitive adds a
        // further type code. The object member's slot is left open for the array below.
        b.u8(5).i32(1).str("T").i32(2).str(v.member).str("a").raw({0, 2}).u8(v.code).i32(2).i32(7);
        // The array record sits directly in that slot as a nested object. Its element class names
        // library 3 while the root uses 2, so the two libraries can be varied apart; the last byte
        // is its single null element.
        b.u8(7).i32(4).u8(0).i32(1).i32(1).u8(4).str(v.element).i32(3).u8(10);
        return b.end();
    };
    auto fresh = [](const Bytes& b) {
        std::vector<std::uint8_t> out;
        // A new thread has read nothing before, which gives a result free of earlier shapes.
        // Joining at once keeps the captured references valid, and a failed read leaves the output
        // empty, which no successful write can equal.
        std::thread([&] {
            ReadResult r = ReadBytes(b);
            if (r) out = Write(*r.document);
        }).join();
        return out;
    };
    const Bytes base = file({"base"});
    const std::vector<Variant> variants = {
        {"root library renamed", "Other"},
        {"element library renamed", "Code", "Other"},
        {"member renamed by one byte", "Code", "Data", "w"},
        {"member type by one byte", "Code", "Data", "v", "E", 15},
        {"element class renamed by one byte", "Code", "Data", "v", "F"},
        {"the same again", "Code"},
    };
    for (const Variant& v : variants) {
        // Reading the base file right before each variant makes its shapes the most recent ones,
        // the likeliest to be reused by mistake.
        ASSERT_TRUE(ReadBytes(base)) << v.what;
        const Bytes b = file(v);
        ReadResult r = ReadBytes(b);
        ASSERT_TRUE(r) << v.what << ": " << r.error.ToString();
        // The whole output is compared first; the checks after it pin the fields that the variants
        // change, so a result wrong in both reads is caught too.
        EXPECT_EQ(Write(*r.document), fresh(b)) << v.what;
        const Document& d = *r.document;
        const ClassInfo& root = d.Info(d.objects[d.root]);
        EXPECT_EQ(root.library, v.rootLibrary) << v.what;
        EXPECT_EQ(root.memberNames[0], v.member) << v.what;
        // The cast works because the enumerators have the same numbers as the codes in the stream.
        EXPECT_EQ(root.memberTypes[0].primitive, static_cast<PrimitiveType>(v.code)) << v.what;
        const Object& array = d.objects[d.objects[d.root].data[1].object];
        EXPECT_EQ(d.ElementType(array), TypeInfo::Class(v.element, v.elementLibrary)) << v.what;
    }
}

TEST(NrbfReader, EveryTruncationOfAValidFileFailsCleanly) {
    const std::vector<std::uint8_t> bytes = Write(RichDocument());
    // Starts with the empty prefix and stops one byte short of the full file, where only the
    // closing record is missing; even that prefix has to be refused.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        ReadResult r = Read(std::span<const std::uint8_t>(bytes.data(), n));
        EXPECT_FALSE(r) << "prefix of " << n << " bytes";
    }
}

TEST(NrbfReader, RefusesInputOverTheSizeLimit) {
    const std::vector<std::uint8_t> bytes = Write(RichDocument());
    ReadLimits limits;
    // One byte below the real size: the data is well formed and differs from an accepted file only
    // in exceeding the limit.
    limits.maxInputBytes = bytes.size() - 1;
    ReadResult r = Read(std::span<const std::uint8_t>(bytes.data(), bytes.size()), limits);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error.message.find("larger than"), std::string::npos);
}

TEST(NrbfUtf8, ValidatesEncodings) {
    EXPECT_TRUE(IsValidUtf8("plain"));
    // Sequences of two, three and four bytes in a row.
    EXPECT_TRUE(IsValidUtf8("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8C\xB2"));
    // These bytes would decode to 0x110000, the first value past the end of the range, so the
    // limit is tested right at its edge.
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80")); // above U+10FFFF
    EXPECT_FALSE(IsValidUtf8("\xE0\x80\xAF"));     // overlong
    EXPECT_FALSE(IsValidUtf8("\xE2\x82"));         // cut short
}

} // namespace
