// The straight reading of the game's own saves against the format reader and the
// decoder: whatever it accepts, they must read as the very same record, and a
// save of ours it must accept. Damaged and foreign bytes are where the two could
// part: single-bit flips, cuts and overwritten bytes of real saves.
#include "persistence/SaveReader.h"

#include "../support/SaveModelDump.h"
#include "RandomSave.h"
#include "nrbf/Reader.h"
#include "persistence/SaveDecoder.h"
#include "persistence/SaveSerializer.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using namespace Verdalune;
using Core::SaveSerializer;
using Core::SaveFormat::ReadOwnLayout;

namespace {

// The record through the format's object graph, or its error.
struct Outcome {
    bool ok;
    std::string text; // the record's dump, or the error
};
Outcome ThroughTheGraph(std::span<const std::uint8_t> bytes) {
    const auto read = Nrbf::Read(bytes);
    if (!read) return {false, read.error.ToString()};
    try {
        return {true, InteropDump::Dump(Core::SaveFormat::DecodeSave(*read.document))};
    } catch (const Core::SaveFormat::DecodeError& e) {
        return {false, e.what};
    }
}

// A straight reading, when there is one, is the graph's record, and so is what a
// load gives (without one a load is the graph's reading itself).
::testing::AssertionResult ReadAlike(std::span<const std::uint8_t> bytes) {
    const Outcome graph = ThroughTheGraph(bytes);
    const auto own = ReadOwnLayout(bytes);
    if (own && (!graph.ok || InteropDump::Dump(*own) != graph.text))
        return ::testing::AssertionFailure() << "read straight as\n"
                                             << InteropDump::Dump(*own) << "\nbut the graph gives\n"
                                             << graph.text;
    if (own) { // a load then takes it
        const auto load = SaveSerializer::Deserialize(bytes);
        if (!load || InteropDump::Dump(*load.record) != graph.text)
            return ::testing::AssertionFailure() << "loads as\n"
                                                 << (load ? InteropDump::Dump(*load.record) : load.error)
                                                 << "\nbut the graph gives\n"
                                                 << graph.text;
    }
    return ::testing::AssertionSuccess();
}

Model::SaveModel WithTexts(std::uint32_t seed) {
    Model::SaveModel m = RandomSave::State(seed);
    // Shared, distinct, empty, absent and wide texts.
    m.SavedGeneratorOffer.CustomGraphicName = "Zo\xc3\xab \xf0\x9f\x8c\xb2 leaf";
    m.SavedBoostOffer.CustomGraphicName = m.SavedGeneratorOffer.CustomGraphicName;
    m.SavedDetailOffer.CustomGraphicName = seed % 2 ? std::optional<std::string>("") : std::nullopt;
    return m;
}

TEST(SaveReader, ReadsEverySaveOfOursAsTheGraphDoes) {
    for (std::uint32_t seed = 0; seed < 400; ++seed) {
        SCOPED_TRACE(seed);
        const Model::SaveModel m = seed == 0 ? Model::SaveModel{} : WithTexts(seed);
        const auto bytes = SaveSerializer::Serialize(m);
        const auto own = ReadOwnLayout(bytes);
        ASSERT_TRUE(own) << "a save of ours was not read straight";
        ASSERT_EQ(InteropDump::Dump(*own), InteropDump::Dump(m));
        ASSERT_TRUE(ReadAlike(bytes));
    }
}

TEST(SaveReader, DamagedSavesLoadAsTheGraphReadsThem) {
    // A seeded sample of single-bit flips, cuts and overwritten bytes of saves
    // small and large.
    std::mt19937 rng(3);
    for (std::uint32_t seed : {0u, 1u, 7u, 23u}) {
        SCOPED_TRACE(seed);
        const auto good = SaveSerializer::Serialize(seed == 0 ? Model::SaveModel{} : WithTexts(seed));
        const auto place = [&](std::size_t n, std::size_t) { return rng() % n; };
        const std::size_t bits = 1500, cuts = 150;
        for (std::size_t i = 0; i < bits; ++i) {
            const std::size_t bit = place(good.size() * 8, i);
            auto bytes = good;
            bytes[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
            ASSERT_TRUE(ReadAlike(bytes)) << "bit " << bit << " flipped";
        }
        for (std::size_t i = 0; i < cuts; ++i) {
            const std::size_t cut = place(good.size(), i);
            ASSERT_TRUE(ReadAlike(std::span(good).first(cut))) << "cut at " << cut;
        }
        for (std::size_t i = 0; i < cuts; ++i) {
            const std::size_t at = place(good.size(), i);
            for (std::uint8_t value : {0x00, 0x01, 0x07, 0x7F, 0x80, 0xFF}) {
                auto bytes = good;
                bytes[at] = value;
                ASSERT_TRUE(ReadAlike(bytes)) << "byte " << at << " set to " << int{value};
            }
        }
        auto longer = good;
        longer.push_back(0);
        EXPECT_TRUE(ReadAlike(longer));
        EXPECT_FALSE(ReadOwnLayout(longer));
    }
}

// Bytes laid out as ours that hold what the decoder refuses: a key given twice, an
// enumeration value past its names. Not read straight; the load says what is wrong.
TEST(SaveReader, WhatTheDecoderRefusesIsNotReadStraight) {
    Model::SaveModel m;
    m.resources.emplace();
    m.resources->Set(Model::ForestResources::Water, 5.0);
    m.resources->Set(Model::ForestResources::Root, 7.0);
    const auto good = SaveSerializer::Serialize(m);
    ASSERT_TRUE(ReadOwnLayout(good));
    // The Root pair's key: the four bytes before its value.
    const double seven = 7.0;
    std::uint8_t pattern[8];
    std::memcpy(pattern, &seven, 8);
    const auto at = std::search(good.begin(), good.end(), std::begin(pattern), std::end(pattern));
    ASSERT_NE(at, good.end());
    const auto key = static_cast<std::size_t>(at - good.begin()) - 4;
    ASSERT_EQ(good[key], static_cast<std::uint8_t>(Model::ForestResources::Root));
    for (const auto& [value, error] : {std::pair{std::uint8_t(Model::ForestResources::Water), "repeated"},
                                       std::pair{std::uint8_t(250), "out of range"}}) {
        auto bytes = good;
        bytes[key] = value;
        EXPECT_FALSE(ReadOwnLayout(bytes));
        const auto load = SaveSerializer::Deserialize(bytes);
        ASSERT_FALSE(load);
        EXPECT_NE(load.error.find(error), std::string::npos) << load.error;
        EXPECT_TRUE(ReadAlike(bytes));
    }
}

TEST(SaveReader, FilesOfTheRuntimeLoadAsTheGraphReadsThem) {
    const std::filesystem::path fixtures = std::filesystem::path(VERDALUNE_SOURCE_DIR) / "tests/interop/fixtures";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fixtures)) {
        if (entry.path().extension() != ".dat") continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        ASSERT_FALSE(bytes.empty());
        EXPECT_TRUE(ReadAlike(bytes));
        ++files;
    }
    EXPECT_GE(files, 5);
}

} // namespace
