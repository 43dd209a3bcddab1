#pragma once
// The values of a save record as text, in exactly the form the C# side prints
// (tests/interop/SaveInterop.cs, Dump): numbers as their bits, one member a line.

#include "persistence/SaveModel.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace InteropDump {

inline std::string Hex(std::uint64_t v, int digits) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%0*llx", digits, static_cast<unsigned long long>(v));
    return buf;
}
inline std::string F(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, 4);
    return "f:" + Hex(b, 8);
}
inline std::string D(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, 8);
    return "d:" + Hex(b, 16);
}
inline std::string B(bool b) {
    return b ? "true" : "false";
}
inline std::string I(int i) {
    return std::to_string(i);
}
inline std::string T(const Verdalune::Engine::DateTime& t) {
    return "t:" + std::to_string(t.Ticks()) + "/" + std::to_string(static_cast<int>(t.Kind()));
}
inline std::string S(const std::optional<std::string>& s) {
    return s ? "s" + std::to_string(s->size()) + ":" + *s : "null";
}
template <class C, class F> std::string Seq(const C& c, F f, char open, char close) {
    std::string o(1, open);
    bool first = true;
    for (const auto& e : c) {
        if (!first) o += ',';
        first = false;
        o += f(e);
    }
    return o + close;
}
inline std::string Set(const std::optional<Verdalune::Utils::OrderedSet<int>>& s) {
    return s ? Seq(*s, I, '{', '}') : "null";
}
template <class T, class F> std::string List(const std::optional<std::vector<T>>& l, F f) {
    return l ? Seq(
                   *l, [&](const T& e) { return f(e); }, '[', ']')
             : "null";
}
template <class K, class V, class F>
std::string Dict(const std::optional<Verdalune::Utils::OrderedMap<K, V>>& d, F f) {
    if (!d) return "null";
    return Seq(
        *d, [&](const auto& p) { return std::to_string(static_cast<int>(p.first)) + "=" + f(p.second); }, '{',
        '}');
}
inline std::string Offer(const Verdalune::Model::UpgradeOffer& o) {
    return "(" + I(static_cast<int>(o.Resource)) + "," + I(static_cast<int>(o.Type)) + "," + F(o.Count) +
           "," + I(o.Price) + "," + S(o.CustomGraphicName) + ")";
}

inline std::string Dump(const Verdalune::Model::SaveModel& m) {
    using Verdalune::Utils::OrderedSet;
    std::string o;
    auto line = [&](const char* n, const std::string& v) { o += std::string(n) + "=" + v + "\n"; };
    line("resources", Dict(m.resources, D));
    line("storyProgress", Dict(m.storyProgress, [](const OrderedSet<int>& s) { return Set(s); }));
    line("currentStory", Set(m.currentStory));
    line("timeStamp", T(m.timeStamp));
    line("currentForestBeginDate", T(m.currentForestBeginDate));
    line("unlockedKnowledge", List(m.unlockedKnowledge, I));
    line("seenKnowledge", Set(m.seenKnowledge));
    line("resetInProgress", B(m.resetInProgress));
    line("forestHealthProgressed", B(m.forestHealthProgressed));
    line("resetPoints", I(m.resetPoints));
    line("restetsCount", I(m.restetsCount));
    line("upgradedDetailLevel", I(m.upgradedDetailLevel));
    line("taskId", I(m.taskId));
    line("taskInitialValue", D(m.taskInitialValue));
    line("CurrentForest", I(static_cast<int>(m.CurrentForest)));
    line("ResetForest",
         List(m.ResetForest, [](Verdalune::Model::ForestType f) { return I(static_cast<int>(f)); }));
    line("SavedGeneratorOffer", Offer(m.SavedGeneratorOffer));
    line("SavedBoostOffer", Offer(m.SavedBoostOffer));
    line("SavedDetailOffer", Offer(m.SavedDetailOffer));
    line("SavedStoryQueue", List(m.SavedStoryQueue, I));
    line("SavedTravelReq", List(m.SavedTravelReq, [](bool b) { return B(b); }));
    line("seenForests", Dict(m.seenForests, B));
    line("seenPanels", Dict(m.seenPanels, B));
    line("upgradedProduction", Dict(m.upgradedProduction, F));
    line("permamentGenerators", Dict(m.permamentGenerators, I));
    line("savedGeneratorsState",
         Dict(m.savedGeneratorsState, [](const Verdalune::Model::GeneratorSaveModel& g) {
             return "(" + B(g.unlocked) + "," + I(g.state) + "," + F(g.timerCurrent) + ")";
         }));
    return o;
}

} // namespace InteropDump
