// The save record against damaged, foreign and unusual but real encodings. Each case
// takes a well-formed file's graph, changes one thing and encodes it again.
#include "persistence/SaveSerializer.h"

#include "../support/SaveModelDump.h"
#include "RandomSave.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <random>
#include <string>

using namespace Verdalune;
using Core::SaveSerializer;
using Model::ForestResources;
using Model::ForestType;
using Nrbf::Document;
using Nrbf::Index;
using Nrbf::Value;

namespace {

// The record that both case tables start from, so each field they damage has to be filled here:
// two unlocked knowledge ids for the list sizes, two seen forests so that a second pair can repeat
// the first one's key, and one permanent generator for the negative key. The expected errors and
// values further down rest on these numbers.
Model::SaveModel Sample() {
    Model::SaveModel m;
    m.resources.emplace();
    m.resources->Set(ForestResources::Water, 5);
    // The kind is set to Local on purpose: it is kept in the top bits beside the ticks, and a case
    // below checks that both survive when the date is stored as a class.
    m.timeStamp = Engine::DateTime(638461164301234567, Engine::DateTimeKind::Local);
    m.unlockedKnowledge = std::vector<int>{4, 2};
    m.seenKnowledge = Utils::OrderedSet<int>{1};
    m.resetPoints = 3;
    m.CurrentForest = ForestType::Storm;
    m.seenForests.emplace();
    m.seenForests->Set(ForestType::Regular, true);
    m.seenForests->Set(ForestType::Storm, true);
    m.permamentGenerators.emplace();
    m.permamentGenerators->Set(ForestResources::Root, 5);
    return m;
}

// Goes through the real serializer and the format reader, so the graph is laid out as a save is.
// Each call builds a fresh graph, which lets a case change it freely without touching the next
// one.
Document SampleDocument() {
    const auto bytes = SaveSerializer::Serialize(Sample());
    auto r = Nrbf::Read(bytes);
    EXPECT_TRUE(r) << r.error.ToString();
    return std::move(*r.document);
}

const Nrbf::ClassInfo& InfoOf(const Document& d, Index object) {
    return d.Info(d.objects[object]);
}
// Looks the member up by name in the object's class info and gives the value slot at the same
// position, as a reference that can be assigned to. A misspelt name throws, so a case cannot pass
// by quietly changing nothing.
Value& MemberOf(Document& d, Index object, const char* name) {
    const int i = InfoOf(d, object).Find(name);
    if (i < 0) throw std::out_of_range(std::string("no member ") + name);
    return d.objects[object].Values()[static_cast<std::size_t>(i)];
}
// Follows a member that refers to another object. The result is an index into the document's
// objects, so calls can be nested to walk from the root downwards.
Index Target(Document& d, Index object, const char* name) {
    return MemberOf(d, object, name).object;
}
// The same for a slot of an array object, which has a position and no name; past the end it
// throws.
Value& At(Document& d, Index object, std::size_t i) {
    const auto values = d.objects[object].Values();
    if (i >= values.size()) throw std::out_of_range("no slot " + std::to_string(i));
    return values[i];
}
// The i-th pair object of a dictionary member of the root.
Index Pair(Document& d, const char* dict, std::size_t i) {
    // Walks from the root to the dictionary, from there to its KeyValuePairs array, and takes the
    // object that slot i refers to.
    return At(d, Target(d, Target(d, d.root, dict), "KeyValuePairs"), i).object;
}
// Gives one object a class info of its own, so editing it leaves the rest alone.
Nrbf::ClassInfo& OwnInfo(Document& d, Index object) {
    // Objects of one class can share an info, so the copy is registered as a new one and only this
    // object is pointed at it. The values stay as they are: a change to the names or types has to
    // be matched in the object's values by the caller.
    auto copy = std::make_shared<Nrbf::ClassInfo>(InfoOf(d, object));
    d.objects[object].classInfo = d.AddClassInfo(copy);
    return *copy;
}

// Encodes the changed graph and loads the bytes, so a case meets the whole path of a load and not
// just the decoder.
Core::SaveDecodeResult Decode(const Document& d) {
    return SaveSerializer::Deserialize(Nrbf::Write(d));
}

// The change is applied to a fresh sample document. The error is a piece of the expected message;
// cases that must load leave it null, and their test does not look at it.
struct Case {
    const char* what;
    std::function<void(Document&)> change;
    const char* error;
};

TEST(SaveSerializer, RejectsRecordsThatAreNotTheGamesOrOutOfRange) {
    const std::vector<Case> cases = {
        {"root of another class", [](Document& d) { OwnInfo(d, d.root).name = "Verdalune.Model.GameData"; },
         "the root is a Verdalune.Model.GameData, not a save record"},
        {"root from a foreign library",
         [](Document& d) {
             // The class name stays right and only the library differs, so this case fails on the
             // library alone.
             OwnInfo(d, d.root).library = "Cheats, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
         },
         "the save record comes from library"},
        {"forest out of range",
         [](Document& d) { d.objects[Target(d, d.root, "CurrentForest")].data[0] = Value::Int32(99); },
         "CurrentForest: enumeration value 99 out of range"},
        {"negative resource key",
         [](Document& d) {
             // An enumeration value is an object of its own with the number in its first slot,
             // hence the way from pair to key to data[0].
             d.objects[Target(d, Pair(d, "permamentGenerators", 0), "key")].data[0] = Value::Int32(-1);
         },
         "permamentGenerators: enumeration value -1 out of range"},
        {"repeated key",
         [](Document& d) {
             // The first pair already holds key 0, so giving the second pair the same key makes
             // the repetition.
             d.objects[Target(d, Pair(d, "seenForests", 1), "key")].data[0] = Value::Int32(0);
         },
         "seenForests: key 0 repeated"},
        {"list longer than its items",
         [](Document& d) { MemberOf(d, Target(d, d.root, "unlockedKnowledge"), "_size") = Value::Int32(5); },
         "unlockedKnowledge: list size 5 does not fit its items"},
        {"negative list size",
         [](Document& d) { MemberOf(d, Target(d, d.root, "unlockedKnowledge"), "_size") = Value::Int32(-1); },
         "unlockedKnowledge: list size -1"},
        {"points as a double",
         [](Document& d) {
             // The declared type and the value must change together, because the format stores a
             // primitive member without a tag and reads it by its declared type. The position may
             // be looked up in the old or the new info, as the copy keeps the member order.
             OwnInfo(d, d.root).memberTypes[static_cast<std::size_t>(InfoOf(d, d.root).Find("resetPoints"))] =
                 Nrbf::TypeInfo::Primitive(Nrbf::PrimitiveType::Double);
             // The number is still the sample's 3, so nothing but the type can be the cause of the
             // refusal.
             MemberOf(d, d.root, "resetPoints") = Value::Double(3);
         },
         "resetPoints: expected an Int32"},
        {"a string where a set belongs",
         [](Document& d) { MemberOf(d, d.root, "seenKnowledge") = Value::Ref(d.AddString("x")); },
         "seenKnowledge: expected a class instance"},
        {"a list where a dictionary belongs",
         [](Document& d) { MemberOf(d, d.root, "seenPanels") = MemberOf(d, d.root, "unlockedKnowledge"); },
         "seenPanels: expected a dictionary"},
    };
    // The checks in the loop do not stop the test, so one run shows every case that fails, each
    // under its own description.
    for (const Case& c : cases) {
        Document d = SampleDocument();
        c.change(d);
        const auto r = Decode(d);
        EXPECT_FALSE(r) << c.what;
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.what << ": got \"" << r.error << "\"";
    }
}

// These graphs differ from what the serializer writes but mean the same record, so after each
// change the date, the seen forests and the seen knowledge must still equal the sample's.
TEST(SaveSerializer, AcceptsWhatOtherRuntimesAndOlderFilesHold) {
    const Model::SaveModel want = Sample();
    const std::vector<Case> cases = {
        {"comparer of another runtime",
         [](Document& d) {
             // Only the comparer's class name changes. The dictionary has to load whatever
             // comparer it names.
             OwnInfo(d, Target(d, Target(d, d.root, "seenForests"), "Comparer")).name =
                 "System.Collections.Generic.ObjectEqualityComparer`1[[Verdalune.Model.ForestType, Code]]";
         },
         nullptr},
        {"date as a class with dateData",
         [](Document& d) {
             // The 64 bits are taken before the member is overwritten below. Their low 62 bits are
             // the ticks and the top two the kind: the mask 0x3FFFFFFFFFFFFFFF strips the kind for
             // the ticks member, while dateData gets the bits whole.
             const std::uint64_t raw = MemberOf(d, d.root, "timeStamp").bits;
             const Index info = d.AddClassInfo({"System.DateTime",
                                                "",
                                                {"ticks", "dateData"},
                                                {Nrbf::TypeInfo::Primitive(Nrbf::PrimitiveType::Int64),
                                                 Nrbf::TypeInfo::Primitive(Nrbf::PrimitiveType::UInt64)},
                                                true});
             auto& ci = OwnInfo(d, d.root);
             // The member was declared as a primitive date; it must now be declared as a class, or
             // the reference put into it would not match its declaration.
             ci.memberTypes[static_cast<std::size_t>(ci.Find("timeStamp"))] =
                 Nrbf::TypeInfo::SystemClass("System.DateTime");
             MemberOf(d, d.root, "timeStamp") =
                 Value::Ref(d.AddClass(info,
                                       {Value::Int64(static_cast<std::int64_t>(raw & 0x3FFFFFFFFFFFFFFFULL)),
                                        Value::Raw(Nrbf::PrimitiveType::UInt64, raw)},
                                       true));
         },
         nullptr},
        {"metadata repeated under one name",
         [](Document& d) {
             // Same type name, members in another order: must be read by name, not position.
             const Index set = Target(d, d.root, "seenKnowledge");
             // Names, types and values of members 0 and 2 are swapped alike, so the object still
             // says the same. A decoder that went by position would take one member for the other.
             auto& ci = OwnInfo(d, set);
             std::swap(ci.memberNames[0], ci.memberNames[2]);
             std::swap(ci.memberTypes[0], ci.memberTypes[2]);
             std::swap(d.objects[set].data[0], d.objects[set].data[2]);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        Document d = SampleDocument();
        c.change(d);
        const auto r = Decode(d);
        // Stops here on a refusal, since the lines after it use the record.
        ASSERT_TRUE(r) << c.what << ": " << r.error;
        EXPECT_EQ(r.record->timeStamp.Ticks(), want.timeStamp.Ticks()) << c.what;
        // The ticks alone would not show a lost kind: in the date case it is found only in the top
        // bits of dateData.
        EXPECT_EQ(r.record->timeStamp.Kind(), want.timeStamp.Kind()) << c.what;
        EXPECT_EQ(r.record->seenForests, want.seenForests) << c.what;
        EXPECT_EQ(r.record->seenKnowledge, want.seenKnowledge) << c.what;
    }
}

// First the two collections are told to have no buckets while their entries stay in the file; then
// single members are taken out of the class that owns them, one per document.
TEST(SaveSerializer, CollectionsClaimingNoBucketsReadEmptyAndAMissingMemberIsDamage) {
    Document d = SampleDocument();
    MemberOf(d, Target(d, d.root, "seenForests"), "HashSize") = Value::Int32(0);
    MemberOf(d, Target(d, d.root, "seenKnowledge"), "Capacity") = Value::Int32(0);
    const auto r = Decode(d);
    ASSERT_TRUE(r) << r.error;
    ASSERT_TRUE(r.record->seenForests);
    EXPECT_TRUE(r.record->seenForests->Empty());
    ASSERT_TRUE(r.record->seenKnowledge);
    EXPECT_TRUE(r.record->seenKnowledge->Empty());
    // A member outside the two collections shows that the rest of the record was still read.
    EXPECT_EQ(r.record->resetPoints, 3);

    // The runtime writes every member of a class: one missing (its name damaged)
    // is a damaged file, never a default read in its place. So for the record and
    // for the classes inside it.
    const std::pair<const char*, std::function<Index(Document&)>> owners[] = {
        {"unlockedKnowledge", [](Document& doc) { return doc.root; }},
        {"resources", [](Document& doc) { return doc.root; }},
        {"resourcesDictionary", [](Document& doc) { return Target(doc, doc.root, "resources"); }},
    };
    for (const auto& [name, owner] : owners) {
        SCOPED_TRACE(name);
        Document lacking = SampleDocument();
        const Index o = owner(lacking);
        auto& ci = OwnInfo(lacking, o);
        // One position serves the name, the type and the value. All three have to go, or the later
        // members would be read under the wrong name or type.
        const auto at = static_cast<std::size_t>(ci.Find(name));
        ci.memberNames.erase(ci.memberNames.begin() + static_cast<std::ptrdiff_t>(at));
        ci.memberTypes.erase(ci.memberTypes.begin() + static_cast<std::ptrdiff_t>(at));
        // The values are copied out, shortened and set back as a whole, so that the object ends up
        // with as many values as its class info has members.
        std::vector<Value> members(lacking.objects[o].Values().begin(), lacking.objects[o].Values().end());
        members.erase(members.begin() + static_cast<std::ptrdiff_t>(at));
        lacking.SetValues(o, members);
        const auto refused = Decode(lacking);
        ASSERT_FALSE(refused);
        EXPECT_NE(refused.error.find(std::string("lacks its member ") + name), std::string::npos) << refused.error;
    }
}

// Seed 0 stands for the default record, where nothing has been filled in; the other seeds give
// random states.
TEST(SaveSerializer, RandomStatesComeBackAndAreLaidOutAsTheGraphWriterLaysThemOut) {
    // The save writer writes bytes directly; the format's writer, which follows the
    // runtime's layout, must lay out the graph read from them into the same bytes.
    for (std::uint32_t seed = 0; seed < 400; ++seed) {
        SCOPED_TRACE(seed);
        const Model::SaveModel m = seed == 0 ? Model::SaveModel{} : RandomSave::State(seed);
        const auto bytes = SaveSerializer::Serialize(m);
        const auto graph = Nrbf::Read(bytes);
        ASSERT_TRUE(graph) << graph.error.ToString();
        // Compares whole files byte for byte, so a difference in the order of records or in object
        // numbering fails too, even where both would decode to the same record.
        ASSERT_EQ(Nrbf::Write(*graph.document), bytes);
        const auto back = SaveSerializer::Deserialize(bytes);
        ASSERT_TRUE(back) << back.error;
        // Compares text dumps of the two records, which also makes a failure readable.
        ASSERT_EQ(InteropDump::Dump(*back.record), InteropDump::Dump(m));
    }
}

TEST(SaveSerializer, DamagedBytesReportTheReadersError) {
    auto bytes = SaveSerializer::Serialize(Sample());
    // One byte after a complete save is enough: the data before it is intact, so the error can
    // only come from the reader's check for what follows the end.
    bytes.push_back(0);
    const auto r = SaveSerializer::Deserialize(bytes);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error.find("trailing bytes"), std::string::npos) << r.error;
}

} // namespace
